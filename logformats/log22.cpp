/*
 * Builds log images from frames and reads the frames back. Writer serialises each frame into its
 * payload as it is added; save then compresses that payload and puts the header in front. Log goes
 * the other way: the image is checked and unpacked once, on demand, and nextFrame then moves a
 * byte position through the payload. Both sides reach the signing functions through one shared
 * registry, so the hooks have to be in place before a tagged image is saved or decoded.
 */
#include "log22.h"

#include "logfileslog.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <lz4.h>
#include <lz4hc.h>
#include <memory>

namespace log22 {

namespace {

struct HookRegistry
{
    HmacSignFn sign = defaultSign;
    HmacVerifyFn verify = defaultVerify;
    bool installed = false;
};

// The function-local static is built on first use, so hooks can be installed during another file's
// static initialisation.
HookRegistry &hooks()
{
    static HookRegistry registry;
    return registry;
}

constexpr int CompressionLevel = 9;
// LZ4 emits at most one byte per 255 output bytes of a long match, plus a short tail.
constexpr std::uint64_t Lz4MaxExpansion = 255;
constexpr std::uint64_t Lz4ExpansionSlack = 16;

// Reversing bytes is its own inverse, so put and get both use this one function.
template<typename T> T toLittle(T v)
{
    if constexpr (std::endian::native == std::endian::big) {
        T out;
        auto *src = reinterpret_cast<const std::uint8_t *>(&v);
        auto *dst = reinterpret_cast<std::uint8_t *>(&out);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            dst[i] = src[sizeof(T) - 1 - i];
        return out;
    } else {
        return v;
    }
}

// Copies bytes because header and frame fields sit at unaligned offsets, such as the size at byte
// 5.
template<typename T> void put(std::uint8_t *at, T v)
{
    v = toLittle(v);
    std::memcpy(at, &v, sizeof v);
}

template<typename T> T get(const std::uint8_t *at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    return toLittle(v);
}

// NaN sorts after every number, so a stray NaN cannot break the ordering the sort relies on.
bool valueLess(double a, double b)
{
    // With b NaN, a sorts first unless it is NaN too; with only a NaN, the comparison below is
    // false. Two NaNs therefore count as equal, which keeps this a strict weak ordering.
    if (std::isnan(b))
        return !std::isnan(a);
    return a < b;
}

bool entryLess(const Entry &a, const Entry &b)
{
    if (a.id != b.id)
        return a.id < b.id;
    return valueLess(a.value, b.value);
}

void logFailure(std::uint8_t version)
{
    qCInfo(lcLogFiles) << "log22: decompression failure, bad version, or bad signature"
                       << unsigned(version);
}

} // namespace

void defaultSign(std::uint32_t, const std::uint8_t *, std::uint32_t,
                 std::uint8_t out[SignatureSize])
{
    std::memset(out, 0, SignatureSize);
}

// Until hooks are installed, this makes every version-3 image decode as invalid.
bool defaultVerify(std::uint32_t, const std::uint8_t *, std::uint32_t, const std::uint8_t *)
{
    return false;
}

void installHmacHooks(HmacSignFn sign, HmacVerifyFn verify)
{
    HookRegistry &r = hooks();
    r.sign = sign ? sign : defaultSign;
    r.verify = verify ? verify : defaultVerify;
    // Installing just one hook puts it in use but keeps tagged saves refused.
    r.installed = sign && verify;
}

bool hasMagic(const std::uint8_t *data, std::size_t length)
{
    return data && length > 3 && std::memcmp(data, Magic, sizeof Magic) == 0;
}

bool plausibleFile(const std::uint8_t *head, std::size_t headLength, std::uint64_t fileSize)
{
    if (!hasMagic(head, headLength) || headLength < HeaderSizeV2)
        return false;
    const std::uint8_t version = head[4];
    std::size_t headerSize = 0;
    std::uint32_t size = 0;
    if (version == 2) {
        headerSize = HeaderSizeV2;
        size = get<std::uint32_t>(head + 5);
    } else if (version == 3 && headLength >= HeaderSizeV3) {
        headerSize = HeaderSizeV3;
        size = get<std::uint32_t>(head + 9);
    } else {
        return false;
    }
    // Both tests guard the arithmetic below: the cap keeps the 32-bit sum from wrapping, and the
    // size test keeps the subtraction from going below zero. A version-2 payload of 1000 bytes
    // gives 3 + 1000 + 16 = 1019, so the file may have up to 1028 bytes.
    if (size > MaxPayloadSize || fileSize < headerSize)
        return false;
    // The writer's own block capacity: no block of this payload is longer.
    const std::uint64_t longestBlock = std::max<std::uint64_t>(100, size / 255 + size + 16);
    return fileSize - headerSize <= longestBlock;
}

Writer::Writer(std::uint32_t productTag)
    : m_productTag(productTag)
{
}

void Writer::addFrame(std::uint32_t time, std::vector<Entry> entries)
{
    // The data logger hands rows over already in id order; only sort what needs it.
    if (!std::is_sorted(entries.begin(), entries.end(), entryLess))
        std::stable_sort(entries.begin(), entries.end(), entryLess);
    // Cutting after the sort is what keeps the lowest ids; the limit is the largest count the
    // 16-bit field can hold.
    if (entries.size() > MaxFrameEntries) {
        qCWarning(lcLogFiles) << "log22::Writer: truncating frame with" << entries.size()
                              << "entries";
        entries.resize(MaxFrameEntries);
    }
    const std::size_t n = entries.size();
    const std::size_t at = m_payload.size();
    // Grow first and take the pointer afterwards, since resizing may move the buffer. Two entries
    // take 7 + 24 = 31 bytes, with ids at offsets 7 and 11 and values at 15 and 23.
    m_payload.resize(at + FrameHeaderSize + 12 * n);
    std::uint8_t *out = m_payload.data() + at;
    out[0] = FrameMarker;
    put<std::uint32_t>(out + 1, time);
    put<std::uint16_t>(out + 5, std::uint16_t(n));
    std::uint8_t *ids = out + FrameHeaderSize;
    std::uint8_t *values = ids + 4 * n;
    for (std::size_t i = 0; i < n; ++i) {
        put<std::uint32_t>(ids + 4 * i, entries[i].id);
        put<std::uint64_t>(values + 8 * i, std::bit_cast<std::uint64_t>(entries[i].value));
    }
}

std::vector<std::uint8_t> Writer::save() const
{
    const std::size_t n = m_payload.size();
    // A larger payload would make a file that no reader opens.
    if (n > MaxPayloadSize || n > std::size_t(LZ4_MAX_INPUT_SIZE)) {
        qCWarning(lcLogFiles) << "log22::Writer: payload too large:" << n;
        return {};
    }
    std::unique_ptr<std::uint8_t[]> block;
    int blockSize = 0;
    // An empty payload skips LZ4 and gives a bare header, which for version 2 is 9 bytes and
    // decodes as a valid log without frames.
    if (n > 0) {
        // Never below LZ4's worst-case bound, so incompressible data still fits. plausibleFile
        // uses the same formula; change the two together.
        const std::size_t capacity = std::max<std::size_t>(100, n / 255 + n + 16);
        block.reset(new std::uint8_t[capacity]);
        blockSize = LZ4_compress_HC(reinterpret_cast<const char *>(m_payload.data()),
                                    reinterpret_cast<char *>(block.get()), int(n), int(capacity),
                                    CompressionLevel);
        if (blockSize <= 0) {
            qCWarning(lcLogFiles) << "log22::Writer: LZ4 compress failed";
            return {};
        }
    }
    const HookRegistry &r = hooks();
    if (m_productTag != 0 && !r.installed) {
        qCWarning(lcLogFiles)
            << "log22::Writer: product-tagged save requested but HMAC hooks not installed (link "
               "log2_auth_lattimerworks and call installLattimerworksLogAuth)";
        return {};
    }
    const std::size_t headerSize = m_productTag != 0 ? HeaderSizeV3 : HeaderSizeV2;
    std::vector<std::uint8_t> image(headerSize + std::size_t(blockSize));
    std::memcpy(image.data(), Magic, sizeof Magic);
    if (m_productTag != 0) {
        image[4] = 3;
        put<std::uint32_t>(image.data() + 5, m_productTag);
        put<std::uint32_t>(image.data() + 9, std::uint32_t(n));
        // The signature covers the uncompressed payload and fills bytes 13 to 44, right after the
        // size field.
        r.sign(m_productTag, n ? m_payload.data() : nullptr, std::uint32_t(n), image.data() + 13);
    } else {
        image[4] = 2;
        put<std::uint32_t>(image.data() + 5, std::uint32_t(n));
    }
    if (blockSize > 0)
        std::memcpy(image.data() + headerSize, block.get(), std::size_t(blockSize));
    return image;
}

Log::Log(std::vector<std::uint8_t> image)
    : m_image(std::move(image))
{
}

bool Log::isValid()
{
    decode();
    return m_valid;
}

// The position is not checked here; nextFrame returns null for one outside the payload. Pass a
// value taken from position(), because a 0xAA byte inside a frame's data would pass for a frame
// marker.
void Log::seek(std::int32_t position)
{
    decode();
    m_position = position;
}

void Log::setIdAlias(std::uint32_t from, std::uint32_t to)
{
    m_aliases[from] = to;
}

void Log::decode()
{
    if (m_decoded)
        return;
    // Set before decoding, so a failed image stays invalid and is not unpacked again on the next
    // call.
    m_decoded = true;
    m_valid = decodeImage();
}

bool Log::decodeImage()
{
    // At least 9 bytes are needed before the version and the version-2 size field can be read.
    if (m_image.size() <= 8 || !hasMagic(m_image.data(), m_image.size()))
        return false;
    m_version = m_image[4];
    std::size_t headerSize = 0;
    std::uint32_t size = 0;
    if (m_version == 2) {
        headerSize = HeaderSizeV2;
        size = get<std::uint32_t>(m_image.data() + 5);
    } else if (m_version == 3 && m_image.size() >= HeaderSizeV3) {
        headerSize = HeaderSizeV3;
        m_productTag = get<std::uint32_t>(m_image.data() + 5);
        size = get<std::uint32_t>(m_image.data() + 9);
    } else {
        logFailure(m_version);
        return false;
    }
    // The checks above ensure the header fits, so this cannot wrap. A 10-byte block may claim at
    // most 255 * 10 + 16 = 2566 bytes.
    const std::size_t blockSize = m_image.size() - headerSize;
    // Refuse before sizing the buffer: neither a huge claim nor one the block cannot expand to.
    if (size > MaxPayloadSize
        || (size > 0 && size > Lz4MaxExpansion * blockSize + Lz4ExpansionSlack)) {
        qCInfo(lcLogFiles) << "log22: decompressed size too large:" << size;
        logFailure(m_version);
        return false;
    }
    // LZ4 takes its lengths as int; the payload size already fits through MaxPayloadSize.
    if (size > 0 && blockSize > std::size_t(INT_MAX)) {
        logFailure(m_version);
        return false;
    }
    m_payload.assign(size, 0);
    if (size > 0) {
        const int got = LZ4_decompress_safe(
            reinterpret_cast<const char *>(m_image.data() + headerSize),
            reinterpret_cast<char *>(m_payload.data()), int(blockSize), int(size));
        // A block that unpacks to fewer bytes than claimed is refused as well, since the rest of
        // the buffer would be zero filler.
        if (got < 0 || std::uint32_t(got) != size) {
            m_payload.clear();
            logFailure(m_version);
            return false;
        }
    }
    if (m_version == 2)
        return true;
    // Has to follow decompression because the signature is over the unpacked bytes. On failure the
    // payload is dropped along with the result.
    if (!hooks().verify(m_productTag, size ? m_payload.data() : nullptr, size,
                        m_image.data() + 13)) {
        qCInfo(lcLogFiles) << "log22: v3 HMAC verification failed";
        m_payload.clear();
        logFailure(m_version);
        return false;
    }
    return true;
}

// A null return leaves the position where it was, so calling again gives null again. A cut-off or
// damaged frame ends the walk just as the end of the payload does.
const Frame *Log::nextFrame()
{
    decode();
    if (!m_valid || m_position < 0)
        return nullptr;
    const std::size_t size = m_payload.size();
    const std::size_t at = std::size_t(m_position);
    // Testing at against size first keeps size - at from wrapping; the marker is read only once a
    // whole frame header is known to fit.
    if (at >= size || size - at < FrameHeaderSize || m_payload[at] != FrameMarker)
        return nullptr;
    const std::uint8_t *p = m_payload.data() + at;
    const std::uint32_t time = get<std::uint32_t>(p + 1);
    const std::size_t n = get<std::uint16_t>(p + 5);
    const std::size_t frameSize = FrameHeaderSize + 12 * n;
    // The count comes from the file, so the full frame length is checked before any id or value is
    // read.
    if (size - at < frameSize)
        return nullptr;
    m_frame.time = time;
    m_frame.entries.resize(n);
    const std::uint8_t *ids = p + FrameHeaderSize;
    const std::uint8_t *values = ids + 4 * n;
    for (std::size_t i = 0; i < n; ++i) {
        Entry &e = m_frame.entries[i];
        e.id = get<std::uint32_t>(ids + 4 * i);
        e.value = std::bit_cast<double>(get<std::uint64_t>(values + 8 * i));
    }
    // Each id is looked up once, so aliases do not chain: with 1 to 2 and 2 to 3 set, a stored 1
    // is reported as 2. Entries keep their stored order and may no longer be sorted by id.
    if (!m_aliases.empty()) {
        for (Entry &e : m_frame.entries) {
            const auto it = m_aliases.find(e.id);
            if (it != m_aliases.end())
                e.id = it->second;
        }
    }
    // Fits in 32 signed bits because the payload is at most MaxPayloadSize.
    m_position = std::int32_t(at + frameSize);
    return &m_frame;
}

} // namespace log22
