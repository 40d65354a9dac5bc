/*
 * Packs bytes into a sealed blob and unpacks it again, in buffers the caller owns. Sealing
 * compresses straight into the output behind the header, enciphers the result where it lies and
 * then appends a tag over header and ciphertext. To open, call verifyBlob first, blobOriginalSize
 * to size the output, and openBlob last: it deciphers in place, so afterwards the blob no longer
 * matches its tag.
 */
#include "packagecodec.h"

#include "aes128.h"
#include "hmac.h"

#include <QRandomGenerator>
#include <climits>
#include <cstring>
#include <lz4.h>

// The key strings come from the build (the ZK_BLOB_CIPHER_KEY and ZK_BLOB_MAC_KEY cache variables).
#if !defined(ZK_BLOB_CIPHER_KEY) || !defined(ZK_BLOB_MAC_KEY)
#error "ZK_BLOB_CIPHER_KEY and ZK_BLOB_MAC_KEY must be defined by the build"
#endif

namespace {

constexpr char cipherKeyString[] = ZK_BLOB_CIPHER_KEY;
constexpr char macKeyString[] = ZK_BLOB_MAC_KEY;
static_assert(sizeof(cipherKeyString) == 33, "the cipher key string must be 32 characters");
// sizeof counts the terminating zero, so 33 means 32 characters, the length tagOf passes as a
// literal.
static_assert(sizeof(macKeyString) == 33, "the MAC key string must be 32 characters");

constexpr std::uint8_t Magic[PackageCodec::MagicSize] = { 0x5a, 0x4b, 0x01, 0x00 };
constexpr int VectorOffset = 8;

// Each LZ4 input byte expands to at most 255 output bytes.
constexpr std::uint64_t Lz4MaxExpansion = 255;

const std::uint8_t *cipherKey()
{
    return reinterpret_cast<const std::uint8_t *>(cipherKeyString);
}

void tagOf(const std::uint8_t *data, int length, std::uint8_t *tag)
{
    hmacSha256(macKeyString, 32, data, std::uint32_t(length), tag, PackageCodec::TagSize);
}

void writeLe32(std::uint8_t *p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

std::uint32_t readLe32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}

} // namespace

namespace PackageCodec {

// LZ4_compressBound gives 0 for a length it cannot take; the result is then 56, a capacity
// sealBlob refuses.
int sealedBlobBound(int length)
{
    return LZ4_compressBound(length) + Overhead;
}

int sealBlob(const std::uint8_t *input, int length, std::uint8_t *output, std::uint32_t capacity)
{
    if (capacity <= std::uint32_t(Overhead) || length < 0)
        return -1;

    std::memcpy(output, Magic, MagicSize);
    writeLe32(output + MagicSize, std::uint32_t(length));
    // CTR under the same key and vector repeats its keystream, so each blob needs a fresh vector.
    QRandomGenerator *random = QRandomGenerator::system();
    for (int i = 0; i < 16; ++i)
        output[VectorOffset + i] = std::uint8_t(random->generate() >> 24);

    // The check at the top leaves at least 1 here, so the subtraction cannot wrap. LZ4 takes its
    // capacity as int, hence the clamp.
    const std::uint32_t room = capacity - std::uint32_t(Overhead);
    const int destCapacity = room > std::uint32_t(INT_MAX) ? INT_MAX : int(room);
    const int n
        = LZ4_compress_default(reinterpret_cast<const char *>(input),
                               reinterpret_cast<char *>(output + HeaderSize), length, destCapacity);
    // LZ4 gives 0 when the data does not fit; a blob without its data would open to nothing.
    if (n <= 0)
        return -1;

    Aes128 aes;
    aes.init(cipherKey(), output + VectorOffset);
    aes.ctrTransform(output + HeaderSize, std::size_t(n));

    tagOf(output, HeaderSize + n, output + HeaderSize + n);
    return n + Overhead;
}

bool verifyBlob(const std::uint8_t *blob, int length)
{
    // Without this, length - TagSize could go negative and turn into a huge unsigned length in
    // tagOf.
    if (length < Overhead)
        return false;
    std::uint8_t tag[TagSize];
    tagOf(blob, length - TagSize, tag);
    return macEqual(tag, blob + length - TagSize, TagSize);
}

int blobOriginalSize(const std::uint8_t *blob, std::uint32_t length)
{
    if (length <= std::uint32_t(Overhead) || std::memcmp(blob, Magic, MagicSize) != 0)
        return -1;
    const std::uint32_t stored = readLe32(blob + MagicSize);
    // 64 bits keep the product below from wrapping. A 57-byte blob has 1 payload byte and may
    // claim up to 255 bytes; a claim of 256 gives -1.
    const std::uint64_t payload = length - std::uint32_t(Overhead);
    if (stored > MaxOriginalSize || stored > payload * Lz4MaxExpansion)
        return -1;
    return int(stored);
}

int openBlob(std::uint8_t *blob, int length, std::uint8_t *output, int capacity)
{
    if (length < Overhead || std::memcmp(blob, Magic, MagicSize) != 0)
        return -1;
    const int n = length - Overhead;
    Aes128 aes;
    aes.init(cipherKey(), blob + VectorOffset);
    // CTR deciphers with the same transform that enciphered; a second call on this buffer would
    // scramble it again.
    aes.ctrTransform(blob + HeaderSize, std::size_t(n));
    return LZ4_decompress_safe(reinterpret_cast<const char *>(blob + HeaderSize),
                               reinterpret_cast<char *>(output), n, capacity);
}

} // namespace PackageCodec
