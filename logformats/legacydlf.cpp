/*
 * Reads a packed Cap'n Proto message into timestamps and channels of float values. legacyDlfParse
 * unpacks the bytes to 64-bit words, splits them into segments, follows the root pointer and
 * copies out the two lists, then checks that every channel has one value per timestamp. Message
 * only points at the unpacked words, so that vector must outlive it unchanged. All pointers go
 * through resolvePointer, and a range check comes before list contents are read. plausibleFile
 * stands apart and judges a file by its first bytes.
 */
#include "legacydlf.h"

#include "logfileslog.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace legacydlf {

namespace {

constexpr std::uint64_t MaxUnpackedWords = MaxUnpackedBytes / 8;
constexpr int MaxFarHops = 3;

// The two lowest bits tell the kind of pointer. The value 3 has no name here and is refused by
// resolvePointer.
constexpr std::uint64_t PointerKind(std::uint64_t word)
{
    return word & 3;
}
constexpr std::uint64_t StructKind = 0;
constexpr std::uint64_t ListKind = 1;
constexpr std::uint64_t FarKind = 2;

// In a list pointer, bits 32 to 34 hold the element size code and the 29 bits above hold the
// count. An upper half of 0x1D is 3 * 8 + 5: three elements of code 5.
constexpr std::uint64_t ListElementSize(std::uint64_t word)
{
    return (word >> 32) & 7;
}
constexpr std::uint64_t ListCount(std::uint64_t word)
{
    return word >> 35;
}
// Size codes, not byte counts. For Composite, the pointer's count is in words rather than
// elements.
constexpr std::uint64_t EightBytes = 5;
constexpr std::uint64_t FourBytes = 4;
constexpr std::uint64_t Composite = 7;

// Words are kept in the byte order of the input and converted on reading; this reverses the bytes
// on big-endian machines only.
std::uint64_t fromLittle(std::uint64_t v)
{
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t out = 0;
        for (int i = 0; i < 8; ++i)
            out = (out << 8) | ((v >> (8 * i)) & 0xFF);
        return out;
    } else {
        return v;
    }
}

// Returns false so that readers can log and fail in one statement.
bool overBudget()
{
    qCInfo(lcLogFiles) << "legacy dlf: message expands to more than" << quint64(MaxExpandedBytes)
                       << "bytes";
    return false;
}

} // namespace

// Does no bounds check: the index must already be known to lie inside the words.
std::uint64_t Message::word(std::uint64_t index) const
{
    return fromLittle(words[index]);
}

int Message::segmentOf(std::uint64_t index) const
{
    // Segments lie back to back, so their ends never decrease.
    const auto it = std::upper_bound(segments.begin(), segments.end(), index,
                                     [](std::uint64_t i, const Segment &s) { return i < s.end; });
    // Finds the first segment that ends after the index, which also skips empty segments. An index
    // in the segment table comes before the first segment and gives -1.
    if (it == segments.end() || it->begin > index)
        return -1;
    return int(it - segments.begin());
}

namespace {

enum class Unpacked {
    Done, // every byte used
    Truncated, // a tag's bytes are missing at the end
    TooLarge, // above maxWords
};

// The packed encoding to words, until the input ends or maxWords words are out.
Unpacked unpackWords(const std::uint8_t *data, std::size_t length,
                     std::vector<std::uint64_t> &words, std::uint64_t maxWords)
{
    words.clear();
    // An estimate only, capped by the limit; long runs of zeros can still make the vector grow.
    words.reserve(std::min<std::uint64_t>(std::uint64_t(length) * 2 / 8 + 1, maxWords));
    std::size_t i = 0;
    // The subtraction cannot wrap, because each growth is checked here first and the size never
    // passes maxWords.
    const auto room = [&](std::uint64_t add) { return add <= maxWords - words.size(); };
    while (i < length) {
        const std::uint8_t tag = data[i++];
        if (tag == 0x00) {
            if (i >= length)
                return Unpacked::Truncated;
            // The byte after a zero tag counts further zero words, so 00 03 stands for four of
            // them.
            const std::uint64_t zeros = std::uint64_t(data[i++]) + 1;
            if (!room(zeros))
                return Unpacked::TooLarge;
            words.resize(words.size() + zeros, 0);
        } else if (tag == 0xFF) {
            // Tag FF is followed by one full word, then a count byte, then that many words copied
            // as they are.
            if (length - i < 8)
                return Unpacked::Truncated;
            if (!room(1))
                return Unpacked::TooLarge;
            std::uint64_t w;
            std::memcpy(&w, data + i, 8);
            i += 8;
            words.push_back(w);
            if (i >= length)
                return Unpacked::Truncated;
            const std::uint64_t raw = data[i++];
            // raw is at most 255, so the product stays small, and i never passes length, so the
            // difference cannot wrap.
            if (std::uint64_t(length - i) < raw * 8)
                return Unpacked::Truncated;
            if (!room(raw))
                return Unpacked::TooLarge;
            const std::size_t at = words.size();
            words.resize(at + raw);
            std::memcpy(words.data() + at, data + i, raw * 8);
            i += raw * 8;
        } else {
            // Each set bit of the tag stands for a byte that is present; the others are zero. Tag
            // 05 followed by 11 22 puts 11 in byte 0 and 22 in byte 2.
            const int present = std::popcount(tag);
            if (length - i < std::size_t(present))
                return Unpacked::Truncated;
            if (!room(1))
                return Unpacked::TooLarge;
            std::uint8_t bytes[8] = {};
            for (int bit = 0; bit < 8; ++bit) {
                if (tag & (1u << bit))
                    bytes[bit] = data[i++];
            }
            std::uint64_t w;
            std::memcpy(&w, bytes, 8);
            words.push_back(w);
        }
    }
    return Unpacked::Done;
}

// The most bytes one word takes in the packed encoding: a lone 0xFF tag, its eight bytes and an
// empty run count.
constexpr std::uint64_t MaxPackedBytesPerWord = 10;

} // namespace

bool unpackPacked(const std::uint8_t *data, std::size_t length, std::vector<std::uint64_t> &words)
{
    // On failure, words keeps what was unpacked so far.
    return unpackWords(data, length, words, MaxUnpackedWords) == Unpacked::Done;
}

bool plausibleFile(const std::uint8_t *head, std::size_t headLength, std::uint64_t fileSize)
{
    if (!head || headLength == 0)
        return false;
    // The segment table: one uint32 count and up to 1024 sizes, at most 513 words. The unpacking
    // stops at the end of the bytes given or of that many words, whichever comes first.
    std::vector<std::uint64_t> words;
    const std::uint64_t tableWords = (MaxSegments + 2) / 2;
    // The result is ignored on purpose: the head is usually cut short or longer than the table,
    // and the words unpacked until then are enough.
    unpackWords(head, std::min<std::size_t>(headLength, tableWords * MaxPackedBytesPerWord), words,
                tableWords);
    if (words.empty())
        return false;
    const auto u32 = [&](std::uint64_t j) {
        // Two 32-bit values share a word: an even j takes the low half, an odd one the high half.
        return std::uint32_t(fromLittle(words[j / 2]) >> (32 * (j % 2)));
    };
    // The stored count is one less than the number of segments.
    const std::uint64_t count = u32(0);
    if (count > MaxSegments - 1)
        return false;
    // Count field plus one size per segment, padded to whole words: count 0 takes 1 word, counts 1
    // and 2 take 2, count 3 takes 3.
    const std::uint64_t headerWords = (count + 2 + (count & 1)) / 2;
    if (words.size() < headerWords)
        return false;
    std::uint64_t total = headerWords;
    for (std::uint64_t s = 0; s <= count; ++s)
        total += u32(1 + s);
    // The root pointer is the first word after the table, which must lie in some segment.
    if (total == headerWords || total > MaxUnpackedWords)
        return false;
    // An upper limit only: 100 words allow a file of up to 1000 bytes, and a shorter file is not
    // refused here.
    return fileSize <= total * MaxPackedBytesPerWord;
}

bool parseSegmentTable(const std::vector<std::uint64_t> &words, Message &message)
{
    // Stores a pointer into the vector, which any later growth could invalidate.
    message.words = words.data();
    message.wordCount = words.size();
    message.segments.clear();
    if (words.empty())
        return false;
    const auto u32
        = [&](std::uint64_t j) { return std::uint32_t(message.word(j / 2) >> (32 * (j % 2))); };
    const std::uint64_t count = u32(0);
    if (count > MaxSegments - 1)
        return false;
    const std::uint64_t headerWords = (count + 2 + (count & 1)) / 2;
    if (message.wordCount < headerWords)
        return false;
    message.segments.resize(count + 1);
    // Segments follow the table without gaps. With two segments of 4 and 6 words the table takes 2
    // words, giving the ranges 2 to 6 and 6 to 12, ends excluded.
    std::uint64_t at = headerWords;
    for (std::uint64_t s = 0; s <= count; ++s) {
        message.segments[s].begin = at;
        at += u32(1 + s);
        message.segments[s].end = at;
    }
    // This last check puts every segment inside the buffer, which later reads depend on. Extra
    // words after the last segment are allowed.
    return at <= message.wordCount;
}

// Gives the word that describes the object and the absolute word index of its content. A null
// pointer succeeds with target -1, so callers must test the target before using it. The size of
// the object is not checked here.
bool resolvePointer(const Message &message, std::uint64_t index, Pointer &out)
{
    int segment = message.segmentOf(index);
    if (segment < 0)
        return false;
    const auto segmentCount = std::uint64_t(message.segments.size());
    for (int hops = 0;;) {
        const std::uint64_t w = message.word(index);
        if (w == 0) {
            out = { 0, -1 };
            return true;
        }
        // After MaxFarHops hops only a null word is still accepted, so far pointers that lead to
        // each other end in failure instead of looping.
        if (hops >= MaxFarHops)
            return false;
        const std::uint64_t kind = PointerKind(w);
        if (kind == FarKind) {
            // A far pointer names a segment in its upper half and, in bits 3 to 31, a word offset
            // from the start of that segment. Bit 2 marks the double form.
            const std::uint64_t id = w >> 32;
            if (id >= segmentCount)
                return false;
            const Segment &s = message.segments[id];
            const std::uint64_t pad = s.begin + ((w >> 3) & 0x1FFFFFFF);
            if (pad >= s.end)
                return false;
            ++hops;
            if (!(w & 4)) {
                // The landing word is an ordinary pointer whose offset counts from its own place,
                // so both index and segment must move there.
                index = pad;
                segment = int(id);
                continue;
            }
            // Double far: the pad holds a far pointer to the content and the content's tag.
            if (s.end - pad < 2)
                return false;
            const std::uint64_t first = message.word(pad);
            // The first word of the pad must itself be a far pointer of the single form.
            if (PointerKind(first) != FarKind || (first & 4))
                return false;
            const std::uint64_t targetId = first >> 32;
            if (targetId >= segmentCount)
                return false;
            const Segment &t = message.segments[targetId];
            const std::uint64_t target = t.begin + ((first >> 3) & 0x1FFFFFFF);
            if (target > t.end)
                return false;
            // The position comes from the far pointer; the offset bits in the tag are not used.
            out = { message.word(pad + 1), std::int64_t(target) };
            return true;
        }
        if (kind != StructKind && kind != ListKind)
            return false;
        // The offset is signed and sits above the two kind bits, so the arithmetic shift keeps its
        // sign. It counts from the word after the pointer: a low half of 9 is a list with offset
        // 2, and at index 10 it leads to 13.
        const std::int64_t offset = std::int32_t(std::uint32_t(w)) >> 2;
        const std::int64_t target = std::int64_t(index) + 1 + offset;
        const Segment &s = message.segments[std::size_t(segment)];
        // A target equal to the segment's end is allowed, since an empty object may lie there.
        if (target < std::int64_t(s.begin) || target > std::int64_t(s.end))
            return false;
        out = { w, target };
        return true;
    }
}

bool rangeInSegment(const Message &message, std::uint64_t first, std::uint64_t count)
{
    const int s = message.segmentOf(first);
    if (s < 0)
        return count == 0;
    // Comparing the words left avoids an overflow of first + count. A start outside the segments
    // passes only for an empty range.
    return message.segments[std::size_t(s)].end - first >= count;
}

namespace {

// Resolves a list pointer of the given element size; false for anything else. A null pointer
// gives count 0.
bool listAt(const Message &message, std::uint64_t pointerIndex, std::uint64_t elementSize,
            std::uint64_t &target, std::uint64_t &count)
{
    Pointer p;
    if (!resolvePointer(message, pointerIndex, p))
        return false;
    // For a null pointer target is not set, so callers look at count first.
    count = 0;
    if (p.target < 0)
        return true;
    if (PointerKind(p.word) != ListKind || ListElementSize(p.word) != elementSize)
        return false;
    target = std::uint64_t(p.target);
    count = ListCount(p.word);
    return true;
}

} // namespace

bool readTimestampList(const Message &message, std::uint64_t pointerIndex,
                       std::vector<std::uint64_t> &out)
{
    out.clear();
    std::uint64_t target = 0;
    std::uint64_t count = 0;
    if (!listAt(message, pointerIndex, EightBytes, target, count))
        return false;
    if (count == 0)
        return true;
    // Must come before the resize: it limits the allocation to what the buffer really holds.
    if (!rangeInSegment(message, target, count))
        return false;
    out.resize(count);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.data(), message.words + target, count * 8);
    } else {
        for (std::uint64_t i = 0; i < count; ++i)
            out[i] = message.word(target + i);
    }
    return true;
}

bool readFloat32List(const Message &message, std::uint64_t pointerIndex, std::vector<float> &out,
                     std::uint64_t maxCount)
{
    out.clear();
    std::uint64_t target = 0;
    std::uint64_t count = 0;
    if (!listAt(message, pointerIndex, FourBytes, target, count))
        return false;
    if (count == 0)
        return true;
    // Tested before anything is allocated, so the caller's remaining budget holds.
    if (count > maxCount)
        return overBudget();
    // Two floats share a word and the last word may be half used: 3 floats need (12 + 7) / 8 = 2
    // words.
    if (!rangeInSegment(message, target, (4 * count + 7) / 8))
        return false;
    out.resize(count);
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(message.words + target);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.data(), bytes, count * 4);
    } else {
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint8_t *b = bytes + 4 * i;
            out[i] = std::bit_cast<float>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8
                                          | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
        }
    }
    return true;
}

bool readChannelList(const Message &message, std::uint64_t pointerIndex,
                     std::vector<DataLogChannel> &out, std::uint64_t budgetBytes)
{
    out.clear();
    std::uint64_t target = 0;
    std::uint64_t wordCount = 0;
    Pointer p;
    if (!resolvePointer(message, pointerIndex, p))
        return false;
    if (p.target < 0)
        return true;
    if (PointerKind(p.word) != ListKind || ListElementSize(p.word) != Composite)
        return false;
    target = std::uint64_t(p.target);
    wordCount = ListCount(p.word);
    // The pointer's count leaves out the tag word in front of the records, hence the extra one.
    if (!rangeInSegment(message, target, wordCount + 1))
        return false;
    const std::uint64_t tag = message.word(target);
    if (PointerKind(tag) != StructKind)
        return false;
    // In the tag, the bits that hold an offset in a struct pointer hold the number of records.
    const std::uint64_t count = (tag >> 2) & 0x3FFFFFFF;
    const std::uint64_t dataWords = (tag >> 32) & 0xFFFF;
    const std::uint64_t pointerWords = tag >> 48;
    const std::uint64_t stride = dataWords + pointerWords;
    // The records must fill the list exactly: 3 records of 1 data and 1 pointer word need a count
    // of 6. The factors have at most 30 and 17 bits, so the product fits. A stride of zero would
    // let any count through without backing words.
    if (count != 0 && (stride == 0 || count * stride != wordCount))
        return false;
    // The count is bounded by the list's words, which lie inside the buffer; what each record
    // and each value list takes is charged to the budget before it is allocated.
    if (count > budgetBytes / sizeof(DataLogChannel))
        return overBudget();
    // Several pointers may lead to the same words, so the output can outgrow the message; the
    // budget limits that, not the range checks.
    budgetBytes -= count * sizeof(DataLogChannel);
    out.resize(count);
    if (count == 0)
        return true;
    // Each record needs a data word for the id and a pointer word for the values.
    if (dataWords < 1 || pointerWords < 1)
        return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        // Records start after the tag. Within one, the data words come first, so its first pointer
        // is at first + dataWords.
        const std::uint64_t first = target + 1 + i * stride;
        out[i].id = std::uint32_t(message.word(first));
        std::vector<float> &values = out[i].values;
        if (!readFloat32List(message, first + dataWords, values, budgetBytes / sizeof(float)))
            return false;
        // Cannot wrap, as the list was limited to what the budget still allowed.
        budgetBytes -= values.size() * sizeof(float);
    }
    return true;
}

bool readDataLogRoot(const Message &message, DataLog &out, std::uint64_t &rootWord)
{
    rootWord = 0;
    if (message.segments.empty())
        return false;
    Pointer root;
    if (!resolvePointer(message, message.segments[0].begin, root))
        return false;
    rootWord = root.word;
    if (root.target < 0 || PointerKind(root.word) != StructKind)
        return false;
    const std::uint64_t pointerCount = root.word >> 48;
    // Pointers 2 and 3 are used below, so four must be present.
    if (pointerCount < 4)
        return false;
    // The pointer section follows the data words, whose number is in bits 32 to 47 of the root
    // word.
    const std::uint64_t pointers = std::uint64_t(root.target) + ((root.word >> 32) & 0xFFFF);
    if (!rangeInSegment(message, pointers, pointerCount))
        return false;
    if (!readTimestampList(message, pointers + 2, out.timestamps)) {
        qCInfo(lcLogFiles) << "legacy dlf: timestamps list parse failed";
        return false;
    }
    // Timestamps are charged first and the channels get the rest; min keeps the difference from
    // wrapping.
    const std::uint64_t budget
        = MaxExpandedBytes - std::min<std::uint64_t>(MaxExpandedBytes, out.timestamps.size() * 8);
    if (!readChannelList(message, pointers + 3, out.channels, budget)) {
        qCInfo(lcLogFiles) << "legacy dlf: channels list parse failed";
        return false;
    }
    // A log without channels is accepted, one without timestamps is not.
    return !out.timestamps.empty();
}

} // namespace legacydlf

// On false, out may hold part of the data, since the lists are filled before the last checks.
bool legacyDlfParse(const std::uint8_t *data, std::size_t length, DataLog &out)
{
    using namespace legacydlf;
    out.timestamps.clear();
    out.channels.clear();
    if (!data || length == 0)
        return false;
    std::vector<std::uint64_t> words;
    if (!unpackPacked(data, length, words)) {
        qCInfo(lcLogFiles) << "legacy dlf: pack unpack failed, packedSize" << length;
        return false;
    }
    Message message;
    if (!parseSegmentTable(words, message)) {
        const std::uint64_t first = words.empty() ? 0 : message.word(0);
        qCInfo(lcLogFiles) << "legacy dlf: bad capnp segment header"
                           << "unpackedBytes" << quint64(words.size() * 8) << "u32[0]"
                           << std::uint32_t(first) << "u32[1]" << std::uint32_t(first >> 32);
        return false;
    }
    std::uint64_t rootWord = 0;
    if (!readDataLogRoot(message, out, rootWord)) {
        qCInfo(lcLogFiles) << "legacy dlf: DataLog parse failed"
                           << "segments" << quint64(message.segments.size()) << "rootWord"
                           << QByteArray::number(quint64(rootWord), 16).constData() << "timestamps"
                           << quint64(out.timestamps.size()) << "channels"
                           << quint64(out.channels.size());
        return false;
    }
    for (const DataLogChannel &channel : out.channels) {
        // Lets users of the result index timestamps and values together. As there is at least one
        // timestamp, a channel with no values fails here.
        if (channel.values.size() != out.timestamps.size()) {
            qCInfo(lcLogFiles) << "legacy dlf: channel series length mismatch for id" << channel.id
                               << "got" << quint64(channel.values.size()) << "expected"
                               << quint64(out.timestamps.size());
            return false;
        }
    }
    return true;
}
