/*
 * Composes Cap'n Proto messages from 64-bit words. Small functions encode one pointer or tag each,
 * dataLogSegment() lays out a complete log segment with them, frame() joins segments into a stream
 * and pack() compresses the result. A test can change any word between these steps, since segments
 * are plain vectors. Fields are not range-checked: a value too wide for its bits spills into its
 * neighbour. The float and header copies assume a little-endian host.
 */
#pragma once

// Builds Cap'n Proto messages word by word for the DLF reader's tests: far pointers, landing
// pads, several segments and damaged pointers, which `capnp encode` never writes.

#include <cstdint>
#include <cstring>
#include <vector>

namespace capnpwords {

using Words = std::vector<std::uint64_t>;

// Keeps the low 30 bits of a signed offset and leaves bits 0 and 1 free for the pointer kind. The
// shift is done in 32 bits so that the sign cannot reach the upper half: -1 gives 0xFFFFFFFC.
inline std::uint64_t offsetBits(std::int32_t offset)
{
    return std::uint64_t(std::uint32_t(offset) << 2);
}

// Kind 0. The offset counts words from the one after the pointer, so 0 means the struct follows
// directly.
inline std::uint64_t structPointer(std::int32_t offset, std::uint16_t dataWords,
                                   std::uint16_t pointers)
{
    return offsetBits(offset) | std::uint64_t(dataWords) << 32 | std::uint64_t(pointers) << 48;
}

// Kind 1. The count is in elements, except for size code 7 (composite), where it is the number of
// words without the tag.
inline std::uint64_t listPointer(std::int32_t offset, unsigned sizeCode, std::uint32_t count)
{
    return 1 | offsetBits(offset) | std::uint64_t(sizeCode) << 32 | std::uint64_t(count) << 35;
}

// Kind 2. Bit 2 marks a double-far pointer, and pad is the word index of the landing pad in the
// segment: farPointer(1, 2) is 0x100000012.
inline std::uint64_t farPointer(std::uint32_t segment, std::uint32_t pad, bool doubleFar = false)
{
    return 2 | (doubleFar ? 4 : 0) | std::uint64_t(pad) << 3 | std::uint64_t(segment) << 32;
}

// Shaped like a struct pointer, with the element count in place of the offset.
inline std::uint64_t compositeTag(std::uint32_t count, std::uint16_t dataWords,
                                  std::uint16_t pointers)
{
    return std::uint64_t(count) << 2 | std::uint64_t(dataWords) << 32
        | std::uint64_t(pointers) << 48;
}

inline std::uint64_t floatPair(float a, float b)
{
    std::uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return x | std::uint64_t(y) << 32;
}

struct Channel
{
    std::uint32_t id;
    std::vector<float> values;
};

// One segment whose word 0 is the root pointer: root struct (no data, 4 pointers), timestamps,
// the composite channel list (1 data word, 1 pointer each), then each channel's values.
inline Words dataLogSegment(const std::vector<std::uint64_t> &timestamps,
                            const std::vector<Channel> &channels)
{
    const auto t = std::uint32_t(timestamps.size());
    const auto c = std::uint32_t(channels.size());
    // Words 1 and 2 are null pointers. Word 3 skips word 4 and reaches the timestamps at word 5;
    // word 4 skips the t timestamps and reaches the tag at word 5 + t.
    Words w = { structPointer(0, 0, 4), 0, 0, listPointer(1, 5, t),
                listPointer(std::int32_t(t), 7, 2 * c) };
    w.insert(w.end(), timestamps.begin(), timestamps.end());
    w.push_back(compositeTag(c, 1, 1));
    const std::size_t elements = w.size();
    w.resize(w.size() + 2 * c);
    for (std::uint32_t i = 0; i < c; ++i) {
        // An element is its id word followed by its pointer word. With two timestamps and one
        // channel, the elements start at word 8 and the pointer is word 9.
        const std::size_t pointer = elements + 2 * i + 1;
        w[elements + 2 * i] = channels[i].id;
        const auto n = std::uint32_t(channels[i].values.size());
        // The values are appended next, so the target is the current end: with 10 words and the
        // pointer at 9, the offset is 0. A channel without values gets a null pointer.
        w[pointer] = n ? listPointer(std::int32_t(w.size() - pointer - 1), 4, n) : 0;
        // Two floats share a word; an odd last one is paired with 0.
        for (std::uint32_t k = 0; k < n; k += 2)
            w.push_back(
                floatPair(channels[i].values[k], k + 1 < n ? channels[i].values[k + 1] : 0));
    }
    return w;
}

// Stream framing: segment count minus one, the sizes, padding, then the segments.
inline Words frame(const std::vector<Words> &segments)
{
    // Needs at least one segment, or the count would wrap around.
    std::vector<std::uint32_t> header = { std::uint32_t(segments.size() - 1) };
    for (const Words &s : segments)
        header.push_back(std::uint32_t(s.size()));
    // The header must fill whole words: two segments make three entries, padded to four.
    if (header.size() % 2)
        header.push_back(0);
    Words out(header.size() / 2);
    std::memcpy(out.data(), header.data(), header.size() * 4);
    for (const Words &s : segments)
        out.insert(out.end(), s.begin(), s.end());
    return out;
}

// Packed encoding: runs of zero words and of words without zero bytes are folded.
inline std::vector<std::uint8_t> pack(const Words &words)
{
    std::vector<std::uint8_t> out;
    const auto bytesOf = [](std::uint64_t w, int i) { return std::uint8_t(w >> (8 * i)); };
    for (std::size_t i = 0; i < words.size();) {
        const std::uint64_t w = words[i];
        // Bit b is set when byte b is non-zero: the word 0xFF0001 gives tag 0x05, followed by the
        // bytes 01 FF.
        std::uint8_t tag = 0;
        for (int b = 0; b < 8; ++b)
            tag |= bytesOf(w, b) ? std::uint8_t(1u << b) : 0;
        out.push_back(tag);
        ++i;
        if (tag == 0) {
            // Counts the further zero words, up to the 255 one byte can hold: three zero words
            // become 00 02.
            std::size_t run = 0;
            while (run < 255 && i < words.size() && words[i] == 0)
                ++run, ++i;
            out.push_back(std::uint8_t(run));
            continue;
        }
        for (int b = 0; b < 8; ++b)
            if (bytesOf(w, b))
                out.push_back(bytesOf(w, b));
        if (tag == 0xFF) {
            std::size_t run = 0;
            const auto dense = [&](std::uint64_t x) {
                for (int b = 0; b < 8; ++b)
                    if (!bytesOf(x, b))
                        return false;
                return true;
            };
            // Looks ahead without moving i, because the run length must be written before the
            // words themselves, which then follow unpacked.
            while (run < 255 && i + run < words.size() && dense(words[i + run]))
                ++run;
            out.push_back(std::uint8_t(run));
            for (std::size_t k = 0; k < run; ++k, ++i)
                for (int b = 0; b < 8; ++b)
                    out.push_back(bytesOf(words[i], b));
        }
    }
    return out;
}

} // namespace capnpwords
