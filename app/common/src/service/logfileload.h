#pragma once

#include "logring.h"
#include "zelkorid.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class ChannelLookup;
class LogFileProgress;
struct DataLog;

namespace log22 {
class Log;
} // namespace log22

// Reads a log22 or legacy DLF file into the rows a data logger shows, without the logger: the
// file is opened, its first bytes checked (a file that is no log of ours costs one small read),
// read whole, decoded and indexed (prepare), then filtered by the channels' low-pass constants
// into the ring's columns (buildRing). A file that cannot be read gives the reason in words for
// the user; sizes are bounded before anything is allocated. Every step but the constants' lookup
// may run on any thread, and stops at its next step when `cancel` turns true.
class LogFileLoad
{
public:
    // Two floats per cell: above this many cells a load would need more than 2 GiB.
    static constexpr std::int64_t MaxLoadedCells = std::int64_t(1) << 28;
    // The largest log22 image is LZ4's bound of its 512 MiB payload plus the header; a DLF
    // unpacks to at most 512 MiB and packs smaller. Anything above this is no log of ours.
    static constexpr qint64 MaxLogFileSize = qint64(1) << 30;

    struct Log22Index
    {
        std::vector<ZelkorId::Raw> ids; // ascending
        std::int64_t frames = 0;
        std::int64_t cells = 0;
    };

    // The rows of a file as the ring holds them, built away from the logger.
    struct Ring
    {
        LogRing::Contents rows;
        std::vector<double> constants; // the low-pass constant each column was filtered with
        bool log22 = false;
    };

    struct Prepared
    {
        enum Kind {
            Unreadable, // cannot be opened, or empty
            Foreign, // neither log22 nor DLF, or too large to be either
            Invalid, // log22 that does not decode, or too large to hold
            Log22,
            Dlf,
        };
        Kind kind = Unreadable;
        QString error; // why it cannot be loaded, in words for the user
        const char *detail = ""; // for the log line of a refusal
        QString path;
        qint64 size = 0;
        std::shared_ptr<log22::Log> log;
        Log22Index index;
        std::shared_ptr<DataLog> dlf;
        // The ring built from the file, once buildRing ran; the file's image is gone then.
        std::shared_ptr<Ring> ring;
    };

    // Whether the file opens for reading, and else why not, as a load would say it.
    static bool canOpen(const QString &path, QString *error = nullptr);
    // Reads, decodes and checks the file. Abandoned (Unreadable, "cancelled") when `cancel`
    // turns true.
    static Prepared prepare(const QString &path, LogFileProgress *progress = nullptr,
                            const std::atomic<bool> *cancel = nullptr);
    // Which channels a log holds and how many rows: the index a load is checked against.
    static Log22Index indexLog22(log22::Log &log, const std::atomic<bool> *cancel = nullptr);
    // The channels of a decodable load's columns, in column order.
    static std::vector<ZelkorId::Raw> columnIds(const Prepared &load);
    // The low-pass constant of each channel, asked of the catalogue (its thread only); zeros
    // without a catalogue.
    static std::vector<double> lowpassConstants(const ChannelLookup *catalogue,
                                                const std::vector<ZelkorId::Raw> &ids);
    // The rows, filtered values and ranges of a decodable load. Nothing is built when `cancel`
    // turns true.
    static void buildRing(Prepared &load, const std::vector<double> &constants,
                          LogFileProgress *progress = nullptr,
                          const std::atomic<bool> *cancel = nullptr);
};
