// Sealed packages as they arrive from files and the clipboard. Damaged ones must be refused;
// the checks behind the seal (length, LZ4 block) are fuzzed as well by opening without the tag.
#include "configpackage.h"
#include "packagecodec.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray blob(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)ConfigPackage::unpackFromString(blob);

    // Behind the seal: what a package with a valid tag but a bad body would reach.
    std::vector<std::uint8_t> bytes(data, data + size);
    const int original = PackageCodec::blobOriginalSize(bytes.data(), std::uint32_t(bytes.size()));
    if (original >= 0 && original <= 1 << 20) {
        std::vector<std::uint8_t> out(std::size_t(original) + 1);
        (void)PackageCodec::openBlob(bytes.data(), int(bytes.size()), out.data(), original);
    }
    return 0;
}
