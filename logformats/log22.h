#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// log22 log files. Image layout (little-endian):
//   version 2: magic BE EF CA FE, uint8 2, uint32 payload size, raw LZ4 block
//   version 3: magic, uint8 3, uint32 product tag, uint32 payload size, 32-byte signature, block
// The payload is a run of frames: 0xAA, uint32 time, uint16 count n, n uint32 ids, n float64
// values. Works on byte vectors only; reading and writing files is the caller's business.
namespace log22 {

constexpr std::uint8_t Magic[4] = { 0xBE, 0xEF, 0xCA, 0xFE };
constexpr std::size_t HeaderSizeV2 = 9;
constexpr std::size_t HeaderSizeV3 = 45;
constexpr std::size_t SignatureSize = 32;
constexpr std::uint8_t FrameMarker = 0xAA;
constexpr std::size_t FrameHeaderSize = 7;
constexpr std::size_t MaxFrameEntries = 65535;
// Largest payload a reader accepts (and so the largest a writer produces).
constexpr std::uint32_t MaxPayloadSize = 0x20000000;

struct Entry
{
    std::uint32_t id = 0;
    double value = 0.0;
};

struct Frame
{
    std::uint32_t time = 0;
    std::vector<Entry> entries;
};

// payload is null exactly when size is 0.
using HmacSignFn = void (*)(std::uint32_t productTag, const std::uint8_t *payload,
                            std::uint32_t size, std::uint8_t out[SignatureSize]);
using HmacVerifyFn = bool (*)(std::uint32_t productTag, const std::uint8_t *payload,
                              std::uint32_t size, const std::uint8_t *signature);

// The defaults in force until hooks are installed: an all-zero signature that never verifies.
void defaultSign(std::uint32_t productTag, const std::uint8_t *payload, std::uint32_t size,
                 std::uint8_t out[SignatureSize]);
bool defaultVerify(std::uint32_t productTag, const std::uint8_t *payload, std::uint32_t size,
                   const std::uint8_t *signature);

// Replaces the process-wide hooks; a null argument puts that default back. Tagged (version-3)
// saves are allowed only while both hooks are installed. Call once at start-up, before any log is
// written or read.
void installHmacHooks(HmacSignFn sign, HmacVerifyFn verify);

bool hasMagic(const std::uint8_t *data, std::size_t length);

// From a file's first bytes (the whole file when it is shorter than HeaderSizeV3) and its size:
// false when the header names a version this reader does not know, a payload above
// MaxPayloadSize, or a block longer than a payload of that size compresses to, so that such a
// file is refused before the rest of it is read.
bool plausibleFile(const std::uint8_t *head, std::size_t headLength, std::uint64_t fileSize);

class Writer
{
public:
    // Tag 0 writes version 2; any other tag writes a signed version-3 image carrying it.
    explicit Writer(std::uint32_t productTag = 0);

    // Appends one frame, its entries ordered by id (equal ids by value). Frames above 65535
    // entries keep the 65535 lowest ids.
    void addFrame(std::uint32_t time, std::vector<Entry> entries);

    // The whole file image, or an empty vector on failure (logged as a warning). The payload stays
    // in place.
    std::vector<std::uint8_t> save() const;

private:
    std::uint32_t m_productTag;
    std::vector<std::uint8_t> m_payload;
};

// Decodes the image once, on the first isValid, seek or nextFrame, then walks the payload in
// place.
class Log
{
public:
    explicit Log(std::vector<std::uint8_t> image);

    bool isValid();
    void seek(std::int32_t position);
    // The frame at the read position, or null at the end of the payload (or an invalid log). The
    // frame belongs to the log and is overwritten by the next call.
    const Frame *nextFrame();

    std::int32_t position() const { return m_position; }
    // Meaningful after decoding.
    std::uint8_t version() const { return m_version; }
    std::uint32_t productTag() const { return m_productTag; }

    // Frames read from now on report `to` in place of `from`.
    void setIdAlias(std::uint32_t from, std::uint32_t to);

private:
    void decode();
    bool decodeImage();

    std::vector<std::uint8_t> m_image;
    std::vector<std::uint8_t> m_payload;
    std::int32_t m_position = 0;
    bool m_decoded = false;
    bool m_valid = false;
    std::uint8_t m_version = 0;
    std::uint32_t m_productTag = 0;
    Frame m_frame;
    std::map<std::uint32_t, std::uint32_t> m_aliases;
};

} // namespace log22
