/*
 * Builds a DBC text in one string, with every choice computed from the message index m and the
 * signal index s, so equal arguments give equal text. Messages and their signals are written
 * first; later passes over the same indices add attributes, comments, value descriptions, groups
 * and float types. Those passes recompute identifiers and signal names instead of storing them, so
 * their formulas and step widths must agree with the first pass.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Large, deterministic DBC texts for benchmarks and round-trip tests: `messages` messages of
// `signalsPerMessage` signals each, with message and signal comments, value descriptions, float
// value types, value tables, a signal group per tenth message, multiplexed messages and an
// attribute block that the reader skips. Half the messages are extended. Plain C++, header only.

namespace zk::dbc {

inline std::string generateDbcText(std::size_t messages, std::size_t signalsPerMessage)
{
    std::string out;
    // An estimate of the final size, which spares most regrowth; a text that outgrows it still
    // comes out whole.
    out.reserve(messages * (160 + signalsPerMessage * 190));
    const auto num = [&](std::uint64_t v) { out += std::to_string(v); };

    out += "VERSION \"generated 1.0\"\n\nNS_ :\n    NS_DESC_\n    CM_\n    BA_DEF_\n    BA_\n"
           "    VAL_\n    SIG_VALTYPE_\n\nBS_:\n\nBU_: ECU1 ECU2 LOGGER\n"
           "VAL_TABLE_ OnOff 0 \"Off\" 1 \"On\";\n"
           "VAL_TABLE_ Gear -1 \"Reverse\" 0 \"Neutral\" 1 \"First\" 2 \"Second\";\n\n";

    static const char *const units[] = { "", "rpm", "degC", "km/h", "bar", "%" };
    static const char *const factors[] = { "1", "0.1", "0.25", "0.0625", "2", "0.001" };
    static const char *const offsets[] = { "0", "-40", "0", "-273.15", "0.5", "0" };
    // Even messages get odd identifiers from 1 to 1999, which fit the 11 bits of a standard frame.
    // For example, m = 2 gives 3, and m = 1 gives 0x98F00001.
    const auto id = [](std::size_t m) -> std::uint64_t {
        // Odd messages are extended and carry the 0x80000000 mark, as DBC files write them.
        return m % 2 == 0 ? 1 + m % 2000 : 0x80000000u | (0x18F00000u + m);
    };

    for (std::size_t m = 0; m < messages; ++m) {
        // These indices are odd, so the multiplexed messages are also extended ones.
        const bool multiplexed = m % 4 == 3;
        out += "BO_ ";
        num(id(m));
        out += " Message_";
        num(m);
        out += ": 8 ECU";
        num(1 + m % 2);
        out += '\n';
        for (std::size_t s = 0; s < signalsPerMessage; ++s) {
            // One index picks factor, offset and unit together, so the three tables must keep
            // equal length and order. With m = 1 and s = 0, k is 1: factor 0.1, offset -40, unit
            // rpm.
            const std::size_t k = (m + s) % 6;
            const bool bigEndian = s % 3 == 1;
            const bool isFloat = s % 10 == 9;
            // Integer signals are 1 to 16 bits long; a float takes the 32 bits that its
            // SIG_VALTYPE_ line below implies.
            const std::uint64_t length = isFloat ? 32 : 1 + (s * 7 + m) % 16;
            out += " SG_ Signal_";
            num(m);
            out += '_';
            num(s);
            // Signal 0 is the selector of a multiplexed message; the others are spread over
            // selector values 0 to 3, so signal 5 is marked m1.
            if (multiplexed && s == 0) {
                out += " M";
            } else if (multiplexed) {
                out += " m";
                num(s % 4);
            }
            out += " : ";
            // A big-endian start names the most significant bit, here the top bit of bytes 0 to 3
            // (7, 15, 23 or 31). A little-endian start names the least significant bit and is at
            // most 45, so an integer of 16 bits ends by bit 60.
            num(bigEndian ? 7 + 8 * (s % 4) : (s * 3) % 48);
            out += '|';
            num(length);
            out += bigEndian ? "@0" : "@1";
            out += s % 2 ? "-" : "+";
            out += " (";
            out += factors[k];
            out += ',';
            out += offsets[k];
            out += ") [";
            // Follows the sign written above: odd signals are signed and get a negative minimum.
            out += s % 2 ? "-1000" : "0";
            out += '|';
            num(1000 + s * 13);
            out += ".5] \"";
            out += units[k];
            out += s % 5 == 0 ? "\" ECU2,LOGGER\n" : "\" LOGGER\n";
        }
        out += '\n';
    }

    out += "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\nBA_DEF_DEF_ \"GenMsgCycleTime\" 100;\n";
    for (std::size_t m = 0; m < messages; ++m) {
        out += "BA_ \"GenMsgCycleTime\" BO_ ";
        num(id(m));
        out += ' ';
        num(10 * (1 + m % 10));
        out += ";\n";
    }
    for (std::size_t m = 0; m < messages; ++m) {
        out += "CM_ BO_ ";
        num(id(m));
        out += " \"Message number ";
        num(m);
        out += ", sent by the engine controller\";\n";
        for (std::size_t s = 0; s < signalsPerMessage; s += 2) {
            out += "CM_ SG_ ";
            num(id(m));
            out += " Signal_";
            num(m);
            out += '_';
            num(s);
            out += " \"Signal ";
            num(s);
            out += " of message ";
            num(m);
            out += ": measured at the sensor, filtered once\";\n";
        }
    }
    for (std::size_t m = 0; m < messages; ++m) {
        for (std::size_t s = 0; s < signalsPerMessage; s += 5) {
            out += "VAL_ ";
            num(id(m));
            out += " Signal_";
            num(m);
            out += '_';
            num(s);
            out += " 0 \"Off\" 1 \"Idle\" 2 \"Running\" 3 \"Fault\" -1 \"Not available\";\n";
        }
    }
    for (std::size_t m = 0; m < messages; m += 10) {
        out += "SIG_GROUP_ ";
        // The mask keeps the low 29 bits and so strips the extended mark. Here m is a multiple of
        // ten, hence even, and m = 10 passes through as 11.
        num(id(m) & 0x1FFFFFFFu);
        out += " Group_";
        num(m);
        out += " 1 :";
        for (std::size_t s = 0; s < signalsPerMessage && s < 4; ++s) {
            out += " Signal_";
            num(m);
            out += '_';
            num(s);
        }
        out += ";\n";
    }
    for (std::size_t m = 0; m < messages; ++m) {
        // Visits signals 9, 19 and so on, the same ones isFloat picks above; change both together,
        // or a short integer would be declared a float.
        for (std::size_t s = 9; s < signalsPerMessage; s += 10) {
            out += "SIG_VALTYPE_ ";
            num(id(m));
            out += " Signal_";
            num(m);
            out += '_';
            num(s);
            out += " : 1;\n";
        }
    }
    return out;
}

} // namespace zk::dbc
