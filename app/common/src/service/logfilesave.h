#pragma once

#include "datalogger.h"
#include "logfileprogress.h"
#include "timestampms.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <vector>

// Writes the rows a data logger's save selected as log22 files. What one file cannot hold is
// written as consecutive files, each a complete log of its own: a new part starts where the
// payload would pass the format's cap, and where a row's time cannot be stored against the part's
// origin (a clock that stepped back in a loaded file, rows 2^32 ms or more apart). Size-split
// parts keep the save's origin, so their times continue from part to part. One part is written
// to the chosen path; several are named <stem>-part<k>of<n><suffix>, which sorts in order.
//
// Every file goes through a temporary and replaces its old file only after all parts are
// written, so a failure, a cancel or a killed process leaves every old file whole.
//
// Rows are read back in chunks under the logger's read lock; encoding and compression run
// without it. Safe to run on a worker thread while the logger lives.
class LogFileSave
{
public:
    struct Result
    {
        bool ok = false;
        QStringList files; // written, in order
        QString error; // why not, for the user
    };

    struct Part
    {
        int from = 0; // row offset into the selection
        int count = 0;
        std::int64_t payloadBytes = 0;
        TimestampMs origin = 0;
    };

    static Result run(const DataLogger &logger, const DataLogger::SaveSelection &selection,
                      const QString &path, LogFileProgress *progress = nullptr,
                      const std::atomic<bool> *cancel = nullptr,
                      std::int64_t maxPartPayload = MaxPartPayload);

    // The parts of a selection; empty (with the reason) when there is nothing to write or the
    // rows went away.
    static std::vector<Part> planParts(const DataLogger &logger,
                                       const DataLogger::SaveSelection &selection,
                                       std::int64_t maxPartPayload, QString *error);
    static QString partPath(const QString &path, int index, int count);

    static constexpr std::int64_t MaxPartPayload = 0x20000000; // what a reader accepts
    static constexpr int RowsPerChunk = 256;
};
