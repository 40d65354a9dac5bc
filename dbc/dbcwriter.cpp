/*
 * Turns a DbcDatabase held in memory into DBC text by appending section after section to one
 * string. formatDbc walks the message list several times, because comments, value descriptions and
 * float markers stand in sections of their own below the message blocks and refer back by
 * identifier and signal name. The append helpers write into the caller's string, and the public
 * functions for a single signal line or identifier go through the same helpers, so a piece
 * formatted alone reads as it does in the full text. Nothing is kept between calls.
 */
#include "dbcwriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace zk::dbc {

namespace {

// The buffer holds a 64-bit integer with its sign, which needs at most 20 characters, so ec is not
// looked at.
template<typename Int> void appendInt(std::string &out, Int value)
{
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// An empty text still yields a pair of quotes, so the field keeps its place in the line.
void appendQuoted(std::string &out, std::string_view text)
{
    out += '"';
    out += text;
    out += '"';
}

// Each pair brings its own leading blank, so the list can follow a name directly: 0 "P" and 1 "R"
// give ` 0 "P" 1 "R"`. The closing semicolon is left to the caller, and an empty list adds
// nothing.
void appendValues(std::string &out, const std::vector<DbcValueDescription> &values)
{
    for (const DbcValueDescription &v : values) {
        out += ' ';
        appendInt(out, v.value);
        out += ' ';
        appendQuoted(out, v.text);
    }
}

// Bit 31 is what tells an extended identifier from a standard one in the text: 0x123 is written as
// 291 when standard and as 2147483939 when extended.
std::uint32_t idNumber(const DbcMessage &message)
{
    return message.extended ? message.id | 0x80000000u : message.id;
}

// Builds a line such as ` SG_ Speed : 8|16@1+ (0.1,0) [0|250] "km/h" Vector__XXX` and leaves the
// line feed to the caller. The multiplexing mark carries its own leading blank, so a plain signal
// gets no double blank before the colon.
void appendSignalLine(std::string &out, const DbcSignal &s)
{
    out += " SG_ ";
    out += s.name;
    out += formatDbcMuxIndicator(s);
    out += " : ";
    appendInt(out, s.startBit);
    out += '|';
    appendInt(out, s.length);
    out += '@';
    out += s.byteOrder == DbcByteOrder::LittleEndian ? '1' : '0';
    out += s.isSigned ? '-' : '+';
    out += " (";
    out += formatDbcNumber(s.factor);
    out += ',';
    out += formatDbcNumber(s.offset);
    out += ") [";
    out += formatDbcNumber(s.minimum);
    out += '|';
    out += formatDbcNumber(s.maximum);
    out += "] ";
    appendQuoted(out, s.unit);
    // The receiver field is never left blank: without receivers a placeholder name fills it.
    if (s.receivers.empty()) {
        out += " Vector__XXX";
    } else {
        for (std::size_t i = 0; i < s.receivers.size(); ++i) {
            // Only the first receiver is set off by a blank; the others follow a comma without
            // one, as in ` A,B`.
            out += i == 0 ? ' ' : ',';
            out += s.receivers[i];
        }
    }
}

// Written in full whatever the document holds, including keywords for which no section follows.
// Keep the array size equal to the number of entries: a larger size would add empty views, which
// print as lines of four blanks.
constexpr std::array<std::string_view, 28> newSymbols = {
    "NS_DESC_",     "CM_",
    "BA_DEF_",      "BA_",
    "VAL_",         "CAT_DEF_",
    "CAT_",         "FILTER",
    "BA_DEF_DEF_",  "EV_DATA_",
    "ENVVAR_DATA_", "SGTYPE_",
    "SGTYPE_VAL_",  "BA_DEF_SGTYPE_",
    "BA_SGTYPE_",   "SIG_TYPE_REF_",
    "VAL_TABLE_",   "SIG_GROUP_",
    "SIG_VALTYPE_", "SIGTYPE_VALTYPE_",
    "BO_TX_BU_",    "BA_DEF_REL_",
    "BA_REL_",      "BA_DEF_DEF_REL_",
    "BU_SG_REL_",   "BU_EV_REL_",
    "BU_BO_REL_",   "SG_MUL_VAL_",
};

} // namespace

// Tries two cheap exact forms first and leaves the rest to the general format. 250.0 gives 250,
// 0.1 gives 0.1, one third has too many digits and is rounded to 0.333333333333, and 0.00001 lies
// below the fixed range and gives 1e-05. NaN and the infinities fail both range tests and reach
// the general format too.
std::string formatDbcNumber(double value)
{
    char buffer[64];
    // Fast paths for what DBC files mostly hold. An integer below 10^12 prints as itself in
    // %.12g (this also turns -0 into 0).
    if (std::fabs(value) < 1e12 && value == std::trunc(value)) {
        // The bound of 10^12 tested above also keeps this cast within the range of the 64-bit
        // integer.
        const auto [end, ec]
            = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
        return std::string(buffer, end);
    }
    // In the fixed range of %.12g, a value whose shortest exact text has at most 12 significant
    // digits prints as that text: rounding to 12 digits cannot move it.
    if (std::fabs(value) >= 1e-4 && std::fabs(value) < 1e12) {
        const auto [end, ec]
            = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        // Counts digits from the first nonzero one on, skipping sign and point: 0.05 has one,
        // 100.25 has five. 999999999999.7 has thirteen, so it is left to the general format, which
        // rounds it to 1e+12.
        int significant = 0;
        bool leading = true;
        for (const char *p = buffer; p != end; ++p) {
            if (*p < '0' || *p > '9')
                continue;
            if (leading && *p == '0')
                continue;
            leading = false;
            ++significant;
        }
        if (ec == std::errc() && significant <= 12)
            return std::string(buffer, end);
    }
    // std::to_chars is the locale-independent form of printf's %.12g.
    const auto [end, ec]
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12);
    std::string text(buffer, end);
    const std::size_t point = text.find('.');
    // The trim stays between the point and any exponent, so the zero that ends 1.5e+20 is not
    // touched.
    if (point != std::string::npos) {
        std::size_t mantissaEnd = text.find_first_of("eE", point);
        if (mantissaEnd == std::string::npos)
            mantissaEnd = text.size();
        std::size_t cut = mantissaEnd;
        while (cut > point + 1 && text[cut - 1] == '0')
            --cut;
        if (cut == point + 1)
            --cut;
        text.erase(cut, mantissaEnd - cut);
    }
    if (text == "-0")
        text = "0";
    return text;
}

std::string formatDbcMessageId(const DbcMessage &message)
{
    std::string out;
    appendInt(out, idNumber(message));
    return out;
}

// The leading blank belongs to the result, so it can be appended straight to the signal name;
// multiplexer value 3 gives ` m3`.
std::string formatDbcMuxIndicator(const DbcSignal &signal)
{
    switch (signal.multiplexing) {
    case DbcMultiplexing::None:
        return {};
    case DbcMultiplexing::Multiplexor:
        return " M";
    case DbcMultiplexing::Multiplexed: {
        std::string out = " m";
        appendInt(out, signal.multiplexerValue);
        return out;
    }
    }
    // Reached only for a value outside the enumerators; it is treated like a signal without
    // multiplexing.
    return {};
}

std::string formatDbcSignalLine(const DbcSignal &signal)
{
    std::string out;
    appendSignalLine(out, signal);
    return out;
}

// The order of the sections is fixed here, while entries within a section keep the order of the
// document's vectors.
std::string formatDbc(const DbcDatabase &db)
{
    // A generous estimate of the text's size saves regrowing (and copying) a large string.
    std::size_t estimate = 1024;
    for (const DbcMessage &m : db.messages) {
        estimate += 96 + 2 * m.name.size() + m.transmitter.size() + m.comment.size();
        for (const DbcSignal &s : m.signals) {
            // A signal name can appear in its SG_, CM_, VAL_ and SIG_VALTYPE_ lines, hence the
            // factor four. The sum is only a hint: the string still grows if the text turns out
            // longer.
            estimate += 160 + 4 * s.name.size() + s.unit.size() + s.comment.size();
            for (const std::string &r : s.receivers)
                estimate += r.size() + 1;
            for (const DbcValueDescription &v : s.valueDescriptions)
                estimate += 24 + v.text.size();
        }
    }
    std::string out;
    out.reserve(estimate);
    out += "VERSION ";
    appendQuoted(out, db.version);
    out += "\n\nNS_ :\n";
    for (std::string_view keyword : newSymbols) {
        out += "    ";
        out += keyword;
        out += '\n';
    }
    out += "\nBS_:\n\nBU_:";
    if (db.nodes.empty()) {
        out += " Vector__XXX";
    } else {
        for (const std::string &node : db.nodes) {
            out += ' ';
            out += node;
        }
    }
    out += '\n';

    for (const DbcValueTable &table : db.valueTables) {
        out += "VAL_TABLE_ ";
        out += table.name;
        appendValues(out, table.values);
        out += ";\n";
    }
    if (!db.valueTables.empty())
        out += '\n';

    for (const DbcMessage &m : db.messages) {
        out += "BO_ ";
        appendInt(out, idNumber(m));
        out += ' ';
        out += m.name;
        out += ": ";
        appendInt(out, static_cast<unsigned>(m.dlc));
        out += ' ';
        out += m.transmitter;
        out += '\n';
        // Signal lines carry no message identifier, so they must directly follow the BO_ line they
        // belong to.
        for (const DbcSignal &s : m.signals) {
            appendSignalLine(out, s);
            out += '\n';
        }
        out += '\n';
    }

    // Remembers whether any of the three comment loops below wrote a line, so that the separating
    // blank line appears only after a section that is not empty.
    bool anyComment = false;
    if (!db.comment.empty()) {
        out += "CM_ ";
        appendQuoted(out, db.comment);
        out += ";\n";
        anyComment = true;
    }
    for (const DbcMessage &m : db.messages) {
        if (m.comment.empty())
            continue;
        out += "CM_ BO_ ";
        appendInt(out, idNumber(m));
        out += ' ';
        appendQuoted(out, m.comment);
        out += ";\n";
        anyComment = true;
    }
    // A second walk keeps the signal comments together after the message comments. Each line
    // repeats the message identifier because a signal name alone need not be unique in the
    // document.
    for (const DbcMessage &m : db.messages) {
        for (const DbcSignal &s : m.signals) {
            if (s.comment.empty())
                continue;
            out += "CM_ SG_ ";
            appendInt(out, idNumber(m));
            out += ' ';
            out += s.name;
            out += ' ';
            appendQuoted(out, s.comment);
            out += ";\n";
            anyComment = true;
        }
    }
    if (anyComment)
        out += '\n';

    for (const DbcMessage &m : db.messages) {
        for (const DbcSignal &s : m.signals) {
            if (s.valueDescriptions.empty())
                continue;
            out += "VAL_ ";
            appendInt(out, idNumber(m));
            out += ' ';
            out += s.name;
            appendValues(out, s.valueDescriptions);
            out += ";\n";
        }
    }

    // Gives lines such as `SIG_GROUP_ 291 Wheels 1 : FL FR;`, with the signal names separated by
    // blanks.
    for (const DbcSignalGroup &g : db.signalGroups) {
        out += "SIG_GROUP_ ";
        appendInt(out, g.messageId);
        out += ' ';
        out += g.name;
        out += ' ';
        appendInt(out, g.repetitions);
        out += " :";
        for (const std::string &name : g.signalNames) {
            out += ' ';
            out += name;
        }
        out += ";\n";
    }
    if (!db.signalGroups.empty())
        out += '\n';

    // The SG_ line shows only signed or unsigned, so a float signal needs this extra line; other
    // signals get none.
    for (const DbcMessage &m : db.messages) {
        for (const DbcSignal &s : m.signals) {
            if (!s.isFloat)
                continue;
            out += "SIG_VALTYPE_ ";
            appendInt(out, idNumber(m));
            out += ' ';
            out += s.name;
            out += " : 1;\n";
        }
    }
    return out;
}

} // namespace zk::dbc
