#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reader of legacy DLF recordings: one packed Cap'n Proto message whose root struct holds the
// timestamps (pointer 2, list of UInt64) and the channels (pointer 3, list of structs with the id
// in data word 0 and the Float32 values at pointer 0). Read only; there is no writer.

struct DataLogChannel
{
    std::uint32_t id = 0; // raw ZelkorId
    std::vector<float> values;
};

struct DataLog
{
    std::vector<std::uint64_t> timestamps;
    std::vector<DataLogChannel> channels;
};

// Clears `out`, then fills it. True when the whole record was read and every channel has one
// value per timestamp; failures are logged at info level and leave `out` partly filled.
bool legacyDlfParse(const std::uint8_t *data, std::size_t length, DataLog &out);

// The steps of the parse, each on its own so that damaged files can be tested step by step.
namespace legacydlf {

// Largest unpacked message accepted.
constexpr std::size_t MaxUnpackedBytes = 512u * 1024u * 1024u;
// Largest DataLog a message may expand to (timestamps, channel records and values together).
// Channels may point at one shared value list, so a message of a few kilobytes could otherwise
// name gigabytes of copies.
constexpr std::uint64_t MaxExpandedBytes = MaxUnpackedBytes;
constexpr std::uint32_t MaxSegments = 1024;

// Packed encoding to words (little-endian as stored). False for a truncated input or an output
// above MaxUnpackedBytes.
bool unpackPacked(const std::uint8_t *data, std::size_t length, std::vector<std::uint64_t> &words);

// From a file's first bytes (HeadBytes of them, or the whole file when it is shorter) and its
// size: false when they hold no segment table of a message within MaxUnpackedBytes with a root,
// or when the file is longer than such a message can pack to. A large file that is no DLF is so
// refused before the rest of it is read.
constexpr std::size_t HeadBytes = 8192;
bool plausibleFile(const std::uint8_t *head, std::size_t headLength, std::uint64_t fileSize);

struct Segment
{
    std::uint64_t begin = 0; // absolute word index of the first word
    std::uint64_t end = 0; // one past the last word
};

struct Message
{
    const std::uint64_t *words = nullptr; // the unpacked buffer
    std::uint64_t wordCount = 0;
    std::vector<Segment> segments;

    std::uint64_t word(std::uint64_t index) const;
    // Index of the segment holding the word, or -1.
    int segmentOf(std::uint64_t index) const;
};

// Reads the stream framing at the start of the words into `message`; false for a bad table.
bool parseSegmentTable(const std::vector<std::uint64_t> &words, Message &message);

struct Pointer
{
    std::uint64_t word = 0; // the struct or list pointer (or a double-far landing pad's tag)
    std::int64_t target = -1; // word index of the content; -1 for a null pointer
};

// Follows the pointer stored at `index` through at most three far hops.
bool resolvePointer(const Message &message, std::uint64_t index, Pointer &out);

// True when one segment holds the words [first, first + count); count 0 needs no segment.
bool rangeInSegment(const Message &message, std::uint64_t first, std::uint64_t count);

bool readTimestampList(const Message &message, std::uint64_t pointerIndex,
                       std::vector<std::uint64_t> &out);
// A list of more than maxCount elements fails before anything is allocated.
bool readFloat32List(const Message &message, std::uint64_t pointerIndex, std::vector<float> &out,
                     std::uint64_t maxCount = UINT64_MAX);
// Fails when the channel records and their values would take more than budgetBytes.
bool readChannelList(const Message &message, std::uint64_t pointerIndex,
                     std::vector<DataLogChannel> &out,
                     std::uint64_t budgetBytes = MaxExpandedBytes);
// rootWord receives the resolved root pointer word (0 when it does not resolve).
bool readDataLogRoot(const Message &message, DataLog &out, std::uint64_t &rootWord);

} // namespace legacydlf
