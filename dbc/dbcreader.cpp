#include "dbcreader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <unordered_map>

namespace zk::dbc {

namespace {

// The six ASCII whitespace characters; bytes of 128 and above never count.
// Tab, line feed, vertical tab, form feed and carriage return are the codes 9 to 13.
bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline std::string_view trimmed(std::string_view s)
{
    std::size_t begin = 0;
    while (begin < s.size() && isSpace(s[begin]))
        ++begin;
    std::size_t end = s.size();
    while (end > begin && isSpace(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// Calls `visit` with each run of non-whitespace of `s`, in order.
template<typename Visit> void forEachPiece(std::string_view s, Visit visit)
{
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i]))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && !isSpace(s[i]))
            ++i;
        if (i > start)
            visit(s.substr(start, i - start));
    }
}

std::vector<std::string_view> splitOnSpace(std::string_view s)
{
    std::vector<std::string_view> pieces;
    forEachPiece(s, [&](std::string_view piece) { pieces.push_back(piece); });
    return pieces;
}

// Inlined: the line loop tests many short keywords on every line.
inline bool startsWith(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (s[i] != prefix[i])
            return false;
    }
    return true;
}

// Up to N pieces of `s` split on whitespace; returns how many there are in all (which may be
// more than N). Saves the allocation of a list where a line kind needs only its first pieces.
template<std::size_t N>
std::size_t firstPieces(std::string_view s, std::array<std::string_view, N> &pieces)
{
    std::size_t count = 0;
    forEachPiece(s, [&](std::string_view piece) {
        if (count < N)
            pieces[count] = piece;
        ++count;
    });
    return count;
}

bool endsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Lines hold few quotes: jumping from one to the next beats looking at every byte.
std::size_t countQuotes(std::string_view s)
{
    std::size_t count = 0;
    for (std::size_t i = s.find('"'); i != std::string_view::npos; i = s.find('"', i + 1))
        ++count;
    return count;
}

// Optional leading whitespace, an optional sign, decimal digits; the conversion stops at the
// first other character. The magnitude must not exceed `max` (a number that does not fit its
// field is an error, never wrapped); a minus sign negates modulo `max` + 1, a power of two.
template<std::uint64_t max> std::optional<std::uint64_t> toUnsigned(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    if (i >= s.size() || !isDigit(s[i]))
        return std::nullopt;
    // With a limit of 32 bits, ten times a value within it plus a digit still fits 64 bits:
    // the check can follow each step.
    static_assert(max <= std::numeric_limits<std::uint32_t>::max());
    std::uint64_t value = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        value = value * 10 + static_cast<unsigned>(s[i] - '0');
        if (value > max)
            return std::nullopt;
    }
    if (negative)
        value = (max - value + 1) & max; // max is 2^n - 1
    return value;
}

std::optional<std::uint32_t> toUnsigned32(std::string_view s)
{
    const auto v = toUnsigned<std::numeric_limits<std::uint32_t>::max()>(s);
    if (!v)
        return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}

// A message identifier as written carries flag bits above its low 29 (the extended-frame flag is
// bit 31); a standard identifier, below 2048, has none and passes unchanged.
std::uint32_t withoutFlagBits(std::uint32_t raw)
{
    return raw & 0x1FFFFFFFu;
}

// As toUnsigned, signed and range-checked.
template<std::int64_t min, std::int64_t max>
std::optional<std::int64_t> toSigned(std::string_view s, std::size_t *consumed = nullptr)
{
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    if (i >= s.size() || !isDigit(s[i]))
        return std::nullopt;
    // Accumulate the magnitude; the negative limit is one larger than the positive one.
    constexpr std::uint64_t negativeLimit = static_cast<std::uint64_t>(-(min + 1)) + 1;
    constexpr std::uint64_t positiveLimit = static_cast<std::uint64_t>(max);
    std::uint64_t magnitude = 0;
    const std::uint64_t limitTenth = negative ? negativeLimit / 10 : positiveLimit / 10;
    const unsigned limitLastDigit
        = static_cast<unsigned>(negative ? negativeLimit % 10 : positiveLimit % 10);
    for (; i < s.size() && isDigit(s[i]); ++i) {
        const unsigned digit = static_cast<unsigned>(s[i] - '0');
        if (magnitude > limitTenth || (magnitude == limitTenth && digit > limitLastDigit))
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (consumed)
        *consumed = i;
    if (!negative)
        return static_cast<std::int64_t>(magnitude);
    return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
}

// A whole token: sign and digits only, nothing left over.
std::optional<std::int64_t> toWholeSigned64(std::string_view s)
{
    s = trimmed(s);
    if (s.empty() || isSpace(s[0]))
        return std::nullopt;
    std::size_t consumed = 0;
    const auto v = toSigned<std::numeric_limits<std::int64_t>::min(),
                            std::numeric_limits<std::int64_t>::max()>(s, &consumed);
    if (!v || consumed != s.size())
        return std::nullopt;
    return v;
}

// Decimal floating point as the C library reads it, but independent of the locale: optional
// leading whitespace and sign, digits with fraction and exponent, inf, infinity and nan in any
// case, and hexadecimal forms after a 0x prefix (which std::from_chars refuses, like the '+').
// `consumed` gets the end of the number.
std::optional<double> toDouble(std::string_view s, std::size_t &consumed)
{
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const char *first = s.data() + i;
    const char *last = s.data() + s.size();
    if (first == last || *first == '+' || *first == '-')
        return std::nullopt;
    double value = 0.0;
    if (last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
        const auto [ptr, ec] = std::from_chars(first + 2, last, value, std::chars_format::hex);
        if (ec == std::errc::result_out_of_range)
            return std::nullopt;
        if (ec != std::errc() || first[2] == '+' || first[2] == '-') {
            // "0x" without hexadecimal digits reads as the 0 before the x.
            consumed = i + 1;
            return negative ? -0.0 : 0.0;
        }
        consumed = static_cast<std::size_t>(ptr - s.data());
    } else {
        // Most numbers of a DBC file are short integers, which convert exactly without the
        // general routine.
        const char *p = first;
        std::uint64_t whole = 0;
        while (p != last && isDigit(*p) && p - first < 15)
            whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
        if (p != first && (p == last || (!isDigit(*p) && *p != '.' && *p != 'e' && *p != 'E'))) {
            consumed = static_cast<std::size_t>(p - s.data());
            value = static_cast<double>(whole);
            return negative ? -value : value;
        }
        // A short decimal fraction ("0.25", "-273.15"): with at most 15 digits the digits and
        // the power of ten are exact doubles, and one division of exact operands rounds
        // correctly, which is what the general routine returns.
        if (p != last && *p == '.' && p - first < 15) {
            const char *q = p + 1;
            std::size_t fractionDigits = 0;
            while (q != last && isDigit(*q) && (p - first) + fractionDigits < 15) {
                whole = whole * 10 + static_cast<unsigned>(*q++ - '0');
                ++fractionDigits;
            }
            if (p != first || fractionDigits != 0) {
                if (q == last || (!isDigit(*q) && *q != 'e' && *q != 'E')) {
                    static constexpr double powersOfTen[]
                        = { 1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
                    consumed = static_cast<std::size_t>(q - s.data());
                    value = static_cast<double>(whole) / powersOfTen[fractionDigits];
                    return negative ? -value : value;
                }
            }
        }
        const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
        if (ec != std::errc())
            return std::nullopt;
        consumed = static_cast<std::size_t>(ptr - s.data());
    }
    return negative ? -value : value;
}

std::optional<double> toWholeDouble(std::string_view s)
{
    std::size_t consumed = 0;
    const auto v = toDouble(s, consumed);
    if (!v || consumed != s.size())
        return std::nullopt;
    return v;
}

// A value that does not convert reads as 0.
std::optional<double> toLeadingDouble(std::string_view s)
{
    std::size_t consumed = 0;
    return toDouble(s, consumed).value_or(0.0);
}

// Lines that attach data to a message find it by identifier. The reader keeps this index of
// the messages read so far; the public line helpers, without one, search the list.
class MessageIndex
{
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void add(std::uint32_t id, std::size_t index)
    {
        signalStart_.push_back(nameHashes_.size());
        next_.push_back(npos);
        if (cachedId_ == id)
            cachedIndex_ = npos;
        const auto [it, inserted] = first_.try_emplace(id, index);
        if (!inserted)
            next_[last_[id]] = index;
        last_[id] = index;
    }
    std::size_t first(std::uint32_t id) const
    {
        // Lines for one message usually follow each other.
        if (cachedId_ == id && cachedIndex_ != npos)
            return cachedIndex_;
        const auto it = first_.find(id);
        cachedId_ = id;
        cachedIndex_ = it == first_.end() ? npos : it->second;
        return cachedIndex_;
    }
    std::size_t next(std::size_t index) const { return next_[index]; }

    // Signals are only ever appended to the last message. Their name hashes and names sit in
    // flat lists, so that finding a signal by name reads a few cache lines of them instead of
    // the signals of a message that has long gone cold.
    void addSignal(std::string_view name)
    {
        nameHashes_.push_back(hashName(name));
        nameStarts_.push_back(names_.size());
        names_.append(name);
    }
    DbcSignal *findSignal(DbcMessage &message, std::size_t index, std::string_view name) const
    {
        const std::uint64_t hash = hashName(name);
        const std::size_t begin = signalStart_[index];
        const std::size_t end
            = index + 1 < signalStart_.size() ? signalStart_[index + 1] : nameHashes_.size();
        for (std::size_t i = begin; i < end; ++i) {
            if (nameHashes_[i] == hash && storedName(i) == name)
                return &message.signals[i - begin];
        }
        return nullptr;
    }

private:
    std::unordered_map<std::uint32_t, std::size_t> first_;
    std::unordered_map<std::uint32_t, std::size_t> last_;
    // FNV-1a: names are short, and only equal hashes get a full comparison.
    static std::uint64_t hashName(std::string_view name)
    {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        return hash;
    }

    std::string_view storedName(std::size_t signal) const
    {
        const std::size_t start = nameStarts_[signal];
        const std::size_t end
            = signal + 1 < nameStarts_.size() ? nameStarts_[signal + 1] : names_.size();
        return std::string_view(names_).substr(start, end - start);
    }

    std::vector<std::size_t> next_;
    std::vector<std::size_t> signalStart_;
    std::vector<std::uint64_t> nameHashes_;
    std::vector<std::size_t> nameStarts_;
    std::string names_;
    mutable std::uint32_t cachedId_ = 0;
    mutable std::size_t cachedIndex_ = npos;
};

// Calls `visit` with each message with the identifier and its position, in file order, until
// it returns true.
template<typename Visit>
void forEachMessageWithId(DbcDatabase &db, const MessageIndex *index, std::uint32_t id, Visit visit)
{
    if (index) {
        for (std::size_t i = index->first(id); i != MessageIndex::npos; i = index->next(i)) {
            if (visit(db.messages[i], i))
                return;
        }
        return;
    }
    for (std::size_t i = 0; i < db.messages.size(); ++i) {
        if (db.messages[i].id == id && visit(db.messages[i], i))
            return;
    }
}

DbcMessage *firstMessageWithId(DbcDatabase &db, const MessageIndex *index, std::uint32_t id,
                               std::size_t &position)
{
    DbcMessage *found = nullptr;
    forEachMessageWithId(db, index, id, [&](DbcMessage &m, std::size_t i) {
        found = &m;
        position = i;
        return true;
    });
    return found;
}

DbcSignal *findSignal(DbcMessage &m, std::size_t position, const MessageIndex *index,
                      std::string_view name)
{
    return index ? index->findSignal(m, position, name) : m.findSignal(name);
}

// The text between a keyword and the line's final ';', or no value when the trimmed line does
// not have that shape.
std::optional<std::string_view> keywordBody(std::string_view line, std::string_view keyword)
{
    const std::string_view t = trimmed(line);
    if (!startsWith(t, keyword) || !endsWith(t, ";") || t.size() < keyword.size() + 1)
        return std::nullopt;
    return trimmed(t.substr(keyword.size(), t.size() - keyword.size() - 1));
}

void parseComment(std::string_view line, DbcDatabase &db, const MessageIndex *index)
{
    const std::string_view t = trimmed(line);
    if (!startsWith(t, "CM_"))
        return;
    const std::size_t quote = t.find('"');
    const std::size_t semicolon = t.rfind(';');
    if (quote == std::string_view::npos || semicolon == std::string_view::npos || semicolon < quote)
        return;
    // The closing quote stands directly before the ';' in a well-formed line.
    const std::size_t textEnd = std::max(quote + 1, semicolon - 1);
    std::string text(t.substr(quote + 1, textEnd - (quote + 1)));
    const std::string_view target = trimmed(t.substr(3, quote - 3));
    if (target.empty()) {
        db.comment = std::move(text);
        return;
    }
    std::array<std::string_view, 3> pieces;
    const std::size_t count = firstPieces(target, pieces);
    if (pieces[0] == "BO_" && count >= 2) {
        const auto id = parseDbcMessageId(pieces[1]);
        if (!id)
            return;
        std::size_t position = 0;
        if (DbcMessage *m = firstMessageWithId(db, index, *id, position))
            m->comment = std::move(text);
    } else if (pieces[0] == "SG_" && count >= 3) {
        const auto id = parseDbcMessageId(pieces[1]);
        if (!id)
            return;
        std::size_t position = 0;
        if (DbcMessage *m = firstMessageWithId(db, index, *id, position)) {
            if (DbcSignal *s = findSignal(*m, position, index, pieces[2]))
                s->comment = std::move(text);
        }
    }
}

void parseValueDescriptions(std::string_view line, DbcDatabase &db, const MessageIndex *index)
{
    const auto body = keywordBody(line, "VAL_");
    if (!body)
        return;
    const std::size_t first = body->find(' ');
    if (first == std::string_view::npos)
        return;
    const std::size_t second = body->find(' ', first + 1);
    if (second == std::string_view::npos)
        return;
    const auto id = parseDbcMessageId(trimmed(body->substr(0, first)));
    if (!id)
        return;
    std::size_t position = 0;
    DbcMessage *m = firstMessageWithId(db, index, *id, position);
    if (!m)
        return;
    DbcSignal *s
        = findSignal(*m, position, index, trimmed(body->substr(first + 1, second - first - 1)));
    if (!s)
        return;
    parseDbcValueList(trimmed(body->substr(second + 1)), s->valueDescriptions);
}

// SIG_VALTYPE_ and SIG_TYPE_REF_ share their shape: identifier, signal name, an optional ":",
// then the value. The first message with the identifier that has the signal gets it.
template<typename Apply>
void parseSignalAssignment(std::string_view line, std::string_view keyword, DbcDatabase &db,
                           const MessageIndex *index, Apply apply)
{
    const auto body = keywordBody(line, keyword);
    if (!body)
        return;
    std::array<std::string_view, 4> pieces;
    const std::size_t count = firstPieces(*body, pieces);
    if (count < 3)
        return;
    const auto id = parseDbcMessageId(pieces[0]);
    if (!id)
        return;
    const std::string_view value = count >= 4 && pieces[2] == ":" ? pieces[3] : pieces[2];
    forEachMessageWithId(db, index, *id, [&](DbcMessage &m, std::size_t position) {
        DbcSignal *s = findSignal(m, position, index, pieces[1]);
        if (!s)
            return false;
        apply(*s, value);
        return true;
    });
}

void parseSignalValueType(std::string_view line, DbcDatabase &db, const MessageIndex *index)
{
    // A type that does not convert leaves the signal as it was: the line is ignored.
    parseSignalAssignment(line, "SIG_VALTYPE_", db, index, [](DbcSignal &s, std::string_view text) {
        const auto type = toSigned<std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()>(text);
        if (type)
            s.isFloat = *type == 1 || *type == 2;
    });
}

void parseSignalTypeRef(std::string_view line, DbcDatabase &db, const MessageIndex *index)
{
    parseSignalAssignment(line, "SIG_TYPE_REF_", db, index,
                          [](DbcSignal &s, std::string_view type) { s.signalType = type; });
}

// The 24 skipped keywords, longer ones before the shorter ones they begin with, grouped by first
// letter (isSkippedDbcKeyword looks only at the group of the line's first letter).
constexpr std::array<std::string_view, 24> skippedKeywords = {
    "NS_",
    "BS_:",
    "BA_DEF_DEF_REL_",
    "BA_DEF_REL_",
    "BA_DEF_DEF_",
    "BA_DEF_SGTYPE_",
    "BA_DEF_",
    "BA_REL_",
    "BA_SGTYPE_",
    "BA_",
    "BO_TX_BU_",
    "BU_BO_REL_",
    "BU_EV_REL_",
    "BU_SG_REL_",
    "CAT_DEF_",
    "CAT_",
    "ENVVAR_DATA_",
    "EV_DATA_",
    "EV_",
    "FILTER",
    "SGTYPE_VAL_",
    "SGTYPE_",
    "SIGTYPE_VALTYPE_",
    "SG_MUL_VAL_",
};

bool fail(DbcParseError *error, std::int32_t line, std::string message)
{
    if (error) {
        error->line = line;
        error->message = std::move(message);
    }
    return false;
}

} // namespace

std::optional<std::uint32_t> parseDbcMessageId(std::string_view text)
{
    const auto value = toUnsigned32(text);
    if (!value)
        return std::nullopt;
    return withoutFlagBits(*value);
}

bool isDbcMessageLine(std::string_view trimmedLine)
{
    if (!startsWith(trimmedLine, "BO_"))
        return false;
    const std::string_view rest = trimmed(trimmedLine.substr(3));
    return !rest.empty() && (isDigit(rest[0]) || rest[0] == '-');
}

bool isDbcSignalLine(std::string_view trimmedLine)
{
    return trimmedLine.size() > 2 && startsWith(trimmedLine, "SG_")
        && trimmedLine.find('|') != std::string_view::npos
        && trimmedLine.find('@') != std::string_view::npos;
}

bool isSkippedDbcKeyword(std::string_view trimmedLine)
{
    // Every line meets this test; only the keywords with the line's first letter can match,
    // and the list keeps those next to each other: [begin, end) of the list.
    if (trimmedLine.empty())
        return false;
    std::size_t begin = 0;
    std::size_t end = 0;
    switch (trimmedLine[0]) {
    case 'N':
        end = 1;
        break;
    case 'B':
        begin = 1;
        end = 14;
        break;
    case 'C':
        begin = 14;
        end = 16;
        break;
    case 'E':
        begin = 16;
        end = 19;
        break;
    case 'F':
        begin = 19;
        end = 20;
        break;
    case 'S':
        // Signal lines, the most common kind, begin "SG_" and a space: no keyword does.
        if (trimmedLine.size() > 3 && trimmedLine[1] == 'G' && trimmedLine[2] == '_'
            && trimmedLine[3] != 'M')
            return false;
        begin = 20;
        end = 24;
        break;
    default:
        return false;
    }
    for (std::size_t i = begin; i < end; ++i) {
        if (startsWith(trimmedLine, skippedKeywords[i]))
            return true;
    }
    return false;
}

bool parseDbcMessageLine(std::string_view line, DbcMessage &message)
{
    const std::string_view t = trimmed(line);
    if (!startsWith(t, "BO_"))
        return false;
    const std::size_t colon = t.find(':');
    if (colon == std::string_view::npos)
        return false;
    // The name is everything between the identifier and the colon: a name with a blank, or
    // none at all, reads back as the export wrote it instead of being cut or refused.
    const std::string_view head = trimmed(t.substr(3, colon - 3));
    std::size_t idEnd = 0;
    while (idEnd < head.size() && !isSpace(head[idEnd]))
        ++idEnd;
    std::array<std::string_view, 2> tail;
    const std::size_t tailCount = firstPieces(t.substr(colon + 1), tail);
    if (idEnd == 0 || tailCount < 1)
        return false;
    const auto raw = toUnsigned32(head.substr(0, idEnd));
    const auto dlc = toUnsigned32(tail[0]);
    if (!raw || !dlc || *dlc > 255)
        return false;
    message.id = withoutFlagBits(*raw);
    message.extended = *raw >= 2048;
    message.name = trimmed(head.substr(idEnd));
    message.dlc = static_cast<std::uint8_t>(*dlc);
    if (tailCount >= 2)
        message.transmitter = tail[1];
    return true;
}

namespace {

// "A<separator>B", each side as `convert` reads it (untrimmed: the converter decides what
// whitespace means). `first` and `second` change only when both sides convert.
template<typename T, typename Convert>
bool readPair(std::string_view s, char separator, Convert convert, T &first, T &second)
{
    const std::size_t at = s.find(separator);
    if (at == std::string_view::npos)
        return false;
    const auto a = convert(s.substr(0, at));
    const auto b = convert(s.substr(at + 1));
    if (!a || !b)
        return false;
    first = *a;
    second = *b;
    return true;
}

// Fills a signal in place (the reader appends it to its message first, saving two moves of a
// large value per signal). `signal` holds the defaults on entry.
bool parseSignalInto(std::string_view line, DbcSignal &signal)
{
    std::string_view body = trimmed(line);
    if (!startsWith(body, "SG_"))
        return false;
    body = trimmed(body.substr(3));

    const std::size_t colon = body.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view head = trimmed(body.substr(0, colon));
    std::string_view name = head;
    if (const std::size_t space = head.rfind(' '); space != std::string_view::npos) {
        const std::string_view mark = trimmed(head.substr(space + 1));
        if (mark == "M") {
            signal.multiplexing = DbcMultiplexing::Multiplexor;
            name = trimmed(head.substr(0, space));
        } else if (mark.size() >= 2 && mark[0] == 'm') {
            const auto value = toUnsigned32(mark.substr(1));
            if (!value)
                return false;
            signal.multiplexing = DbcMultiplexing::Multiplexed;
            signal.multiplexerValue = *value;
            name = trimmed(head.substr(0, space));
        }
    }
    signal.name = name;

    const std::size_t at = body.find('@', colon + 1);
    if (at == std::string_view::npos)
        return false;
    const std::size_t open = body.find('(', at + 1);
    if (open == std::string_view::npos)
        return false;

    if (!readPair(trimmed(body.substr(colon + 1, at - colon - 1)), '|', toUnsigned32,
                  signal.startBit, signal.length))
        return false;

    const std::string_view format = trimmed(body.substr(at + 1, open - at - 1));
    if (format.size() < 2)
        return false;
    signal.byteOrder = format[0] == '0' ? DbcByteOrder::BigEndian : DbcByteOrder::LittleEndian;
    signal.isSigned = format[1] == '-';

    const std::size_t close = body.find(')', open + 1);
    if (close == std::string_view::npos)
        return false;
    if (!readPair(trimmed(body.substr(open + 1, close - open - 1)), ',', toWholeDouble,
                  signal.factor, signal.offset))
        return false;

    if (const std::size_t lb = body.find('[', close + 1); lb != std::string_view::npos) {
        if (const std::size_t rb = body.find(']', lb + 1); rb != std::string_view::npos) {
            // Without the '|' the range keeps its defaults.
            readPair(trimmed(body.substr(lb + 1, rb - lb - 1)), '|', toLeadingDouble,
                     signal.minimum, signal.maximum);
        }
    }

    if (const std::size_t q1 = body.find('"', close + 1); q1 != std::string_view::npos) {
        if (const std::size_t q2 = body.find('"', q1 + 1); q2 != std::string_view::npos) {
            signal.unit = body.substr(q1 + 1, q2 - q1 - 1);
            std::string_view rest = body.substr(q2 + 1);
            while (!rest.empty()) {
                const std::size_t c = rest.find(',');
                // Whitespace does not separate names: it is dropped, so "A B" reads as "AB".
                const std::string_view piece = trimmed(rest.substr(0, c));
                if (!piece.empty()) {
                    std::string &receiver = signal.receivers.emplace_back(piece);
                    receiver.erase(std::remove_if(receiver.begin(), receiver.end(), isSpace),
                                   receiver.end());
                }
                if (c == std::string_view::npos)
                    break;
                rest = rest.substr(c + 1);
            }
        }
    }

    return !signal.name.empty() && signal.length != 0;
}

} // namespace

std::optional<DbcSignal> parseDbcSignalLine(std::string_view line)
{
    DbcSignal signal;
    if (!parseSignalInto(line, signal))
        return std::nullopt;
    return signal;
}

bool parseDbcValueList(std::string_view text, std::vector<DbcValueDescription> &values)
{
    // Each pair has two quotes: room for them at once instead of regrowing pair by pair, within
    // a bound, as a line of nothing but quotes holds no pair at all.
    values.reserve(values.size() + std::min<std::size_t>((countQuotes(text) + 1) / 2, 256));
    std::size_t i = 0;
    for (;;) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (i >= text.size())
            return true;
        const std::size_t tokenStart = i;
        while (i < text.size() && !isSpace(text[i]) && text[i] != '"')
            ++i;
        const auto value = toWholeSigned64(text.substr(tokenStart, i - tokenStart));
        if (!value)
            return false;
        const std::size_t open = text.find('"', i);
        if (open == std::string_view::npos)
            return false;
        const std::size_t close = text.find('"', open + 1);
        const std::size_t end = close == std::string_view::npos ? text.size() : close;
        values.push_back({ *value, std::string(text.substr(open + 1, end - open - 1)) });
        i = close == std::string_view::npos ? text.size() : close + 1;
    }
}

void parseDbcComment(std::string_view line, DbcDatabase &database)
{
    parseComment(line, database, nullptr);
}

void parseDbcValueTable(std::string_view line, DbcDatabase &database)
{
    const auto body = keywordBody(line, "VAL_TABLE_");
    if (!body)
        return;
    const std::size_t space = body->find(' ');
    if (space == std::string_view::npos)
        return;
    DbcValueTable table;
    table.name = trimmed(body->substr(0, space));
    parseDbcValueList(trimmed(body->substr(space + 1)), table.values);
    database.valueTables.push_back(std::move(table));
}

void parseDbcValueDescriptions(std::string_view line, DbcDatabase &database)
{
    parseValueDescriptions(line, database, nullptr);
}

void parseDbcSignalValueType(std::string_view line, DbcDatabase &database)
{
    parseSignalValueType(line, database, nullptr);
}

void parseDbcSignalGroup(std::string_view line, DbcDatabase &database)
{
    const auto body = keywordBody(line, "SIG_GROUP_");
    if (!body)
        return;
    const std::size_t colon = body->find(':');
    if (colon == std::string_view::npos)
        return;
    const auto head = splitOnSpace(body->substr(0, colon));
    if (head.size() < 3)
        return;
    const auto id = parseDbcMessageId(head[0]);
    const auto repetitions = toUnsigned32(head[2]);
    if (!id || !repetitions)
        return;
    DbcSignalGroup group;
    group.messageId = *id;
    group.name = head[1];
    group.repetitions = *repetitions;
    for (std::string_view name : splitOnSpace(body->substr(colon + 1)))
        group.signalNames.emplace_back(name);
    database.signalGroups.push_back(std::move(group));
}

void parseDbcSignalTypeRef(std::string_view line, DbcDatabase &database)
{
    parseSignalTypeRef(line, database, nullptr);
}

std::optional<DbcDatabase> parseDbc(std::string_view text, bool strict, DbcParseError *error)
{
    DbcDatabase db;
    MessageIndex index;
    DbcMessage *current = nullptr;
    bool inQuotedText = false;
    std::int32_t lineNumber = 0;

    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // A text of more than 2^31 lines would be over any file cap long before.
        if (lineNumber < std::numeric_limits<std::int32_t>::max())
            ++lineNumber;
        const std::string_view t = trimmed(raw);

        if (t.empty() || startsWith(t, "//"))
            continue;
        if (inQuotedText) {
            if (countQuotes(raw) % 2 == 1)
                inQuotedText = false;
            continue;
        }
        const bool signalLine = isDbcSignalLine(t);
        if (isSpace(raw[0]) && !signalLine && !isDbcMessageLine(t))
            continue;
        if (isSkippedDbcKeyword(t)) {
            if (countQuotes(raw) % 2 == 1)
                inQuotedText = true;
            continue;
        }
        if (startsWith(t, "VERSION")) {
            std::string_view v = trimmed(t.substr(7));
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                v = v.substr(1, v.size() - 2);
            db.version = v;
        } else if (startsWith(t, "BU_:") || startsWith(t, "BU_ :")) {
            for (std::string_view node : splitOnSpace(t.substr(t.find(':') + 1)))
                db.nodes.emplace_back(node);
        } else if (startsWith(t, "BO_")) {
            if (isDbcMessageLine(t)) {
                DbcMessage message;
                if (!parseDbcMessageLine(t, message))
                    return fail(error, lineNumber, "failed to parse message line"), std::nullopt;
                // Messages of one file tend to have alike signal counts: room for as many as
                // the message before saves most regrowth, and whatever stays unused is given
                // back once the next message begins.
                std::size_t expected = 0;
                if (current) {
                    expected = std::min<std::size_t>(current->signals.size(), 256);
                    if (current->signals.capacity() > current->signals.size())
                        current->signals.shrink_to_fit();
                }
                index.add(message.id, db.messages.size());
                db.messages.push_back(std::move(message));
                current = &db.messages.back();
                current->signals.reserve(expected);
            } else if (strict) {
                return fail(error, lineNumber, "unrecognized BO_ line"), std::nullopt;
            }
        } else if (startsWith(t, "SG_")) {
            if (signalLine) {
                if (!current)
                    return fail(error, lineNumber, "signal defined before any message"),
                           std::nullopt;
                // A failure discards the whole document, so the half-filled signal goes too.
                if (!parseSignalInto(t, current->signals.emplace_back()))
                    return fail(error, lineNumber, "failed to parse signal line"), std::nullopt;
                index.addSignal(current->signals.back().name);
            } else if (strict) {
                return fail(error, lineNumber, "unrecognized SG_ line"), std::nullopt;
            }
        } else if (startsWith(t, "VAL_TABLE_")) {
            parseDbcValueTable(t, db);
        } else if (startsWith(t, "VAL_")) {
            parseValueDescriptions(t, db, &index);
        } else if (startsWith(t, "CM_")) {
            parseComment(t, db, &index);
            if (countQuotes(raw) % 2 == 1)
                inQuotedText = true;
        } else if (startsWith(t, "SIG_VALTYPE_")) {
            parseSignalValueType(t, db, &index);
        } else if (startsWith(t, "SIG_GROUP_")) {
            parseDbcSignalGroup(t, db);
        } else if (startsWith(t, "SIG_TYPE_REF_")) {
            parseSignalTypeRef(t, db, &index);
        } else if (strict) {
            return fail(error, lineNumber, "unrecognized DBC line"), std::nullopt;
        }
    }

    if (current && current->signals.capacity() > current->signals.size())
        current->signals.shrink_to_fit();
    if (db.messages.empty() && db.nodes.empty() && db.version.empty() && db.valueTables.empty())
        return fail(error, lineNumber, "no DBC content found"), std::nullopt;
    return db;
}

std::optional<DbcDatabase> parseDbc(std::string_view text, DbcParseError *error)
{
    return parseDbc(text, false, error);
}

std::optional<DbcDatabase> loadDbcFile(const std::string &path, bool strict, DbcParseError *error)
{
    struct Closer
    {
        void operator()(std::FILE *f) const { std::fclose(f); }
    };
    // Binary mode: carriage returns of CR LF line ends reach the reader, which trims them.
    // A folder opens on some systems but cannot be read.
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(path, ec);
    const std::unique_ptr<std::FILE, Closer> file(folder ? nullptr
                                                         : std::fopen(path.c_str(), "rb"));
    if (!file)
        return fail(error, 0, "failed to open file: " + path), std::nullopt;

    // The size is checked before anything is allocated, and the read itself stops past the cap
    // in case the file grows meanwhile.
    long size = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0)
        size = std::ftell(file.get());
    if (size > 0 && static_cast<std::uint64_t>(size) > maxDbcFileSize)
        return fail(error, 0, "file too large: " + path), std::nullopt;
    std::rewind(file.get());

    std::string text;
    if (size > 0)
        text.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        text.append(buffer, n);
        if (text.size() > maxDbcFileSize)
            return fail(error, 0, "file too large: " + path), std::nullopt;
        if (n < sizeof buffer)
            break;
    }
    if (std::ferror(file.get()))
        return fail(error, 0, "failed to open file: " + path), std::nullopt;
    return parseDbc(text, strict, error);
}

std::optional<DbcDatabase> loadDbcFile(const std::string &path, DbcParseError *error)
{
    return loadDbcFile(path, false, error);
}

} // namespace zk::dbc
