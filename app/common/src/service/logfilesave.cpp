/*
 * Saves selected logger rows as one or more log22 files and keeps the progress figures for it.
 * planParts walks the rows once to cut them into parts that fit the payload limit and the frame
 * time range; run walks them again, encodes and compresses each part, and writes it through a
 * SafeFileWriter. Files are committed only after all parts are written and synced. Both walks must
 * see the same rows, so the save fails when the logger can no longer supply them. The compression
 * speed measured by one save serves as the estimate for the next.
 */
#include "logfilesave.h"

#include "log22.h"
#include "safefilewrite.h"

#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// Compressing a payload byte at the format's level costs about 25 times as much as encoding it.
constexpr std::int64_t CompressUnitsPerByte = 24;
// Frame times are stored in 32 bits, so in milliseconds one part can span about 49.7 days.
constexpr std::int64_t MaxFrameTime = 0xFFFFFFFF;

// Bytes per millisecond of the last compression, the estimate for the next one (about 20 MB/s
// on a desktop core before any was measured).
std::atomic<double> g_compressBytesPerMs { 20000.0 };

// The steady clock keeps elapsed times right when the system time is changed.
qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Payload size of one frame: 10 entries take the header plus 120 bytes. Entries beyond
// MaxFrameEntries are not counted.
std::int64_t frameBytes(std::size_t entries)
{
    return std::int64_t(log22::FrameHeaderSize)
        + 12 * std::int64_t(std::min(entries, log22::MaxFrameEntries));
}

// The frame time of t against origin, or -1 when the format cannot store it.
std::int64_t frameTime(TimestampMs t, TimestampMs origin)
{
    // The subtraction is checked because signed overflow is undefined. With origin 1000, time 1500
    // gives 500 and time 900 gives -1.
    TimestampMs d = 0;
    if (__builtin_sub_overflow(t, origin, &d) || d < 0 || d > MaxFrameTime)
        return -1;
    return d;
}

QString rowsGone()
{
    return QStringLiteral("the recording changed while it was being saved");
}

QString abandoned()
{
    return QStringLiteral("the save was abandoned");
}

} // namespace

// --- Progress ----------------------------------------------------------------------------------

void LogFileProgress::begin(qint64 totalUnits)
{
    // At least 1, so that fraction can divide by it.
    m_total = std::max<qint64>(totalUnits, 1);
    m_done = 0;
    m_startedMs = nowMs();
}

void LogFileProgress::beginCompression(qint64 units, double expectedMs)
{
    m_compressExpectedMs = std::max(expectedMs, 1.0);
    m_compressUnits = units;
    // Set last: a start time of 0 or more tells fraction that the units and the expected time are
    // ready to use.
    m_compressStartMs = nowMs();
}

void LogFileProgress::endCompression()
{
    // The estimate is switched off before the real units are added, so that they are not counted
    // twice in between. The exchange leaves nothing for a second call to add.
    m_compressStartMs = -1;
    add(m_compressUnits.exchange(0));
}

double LogFileProgress::fraction() const
{
    const qint64 total = m_total.load();
    if (total <= 0)
        return 0;
    double done = double(m_done.load());
    const qint64 compressStart = m_compressStartMs.load();
    if (compressStart >= 0) {
        // Never quite all of it: the estimate may be short.
        const double share = std::min(0.95, double(nowMs() - compressStart) / m_compressExpectedMs);
        // With a total of 2500, 100 done and 2400 units compressing for an expected 1000 ms, 500
        // ms in gives 100 + 0.5 * 2400 = 1300, a fraction of 0.52.
        done += share * double(m_compressUnits.load());
    }
    return std::clamp(done / double(total), 0.0, 1.0);
}

qint64 LogFileProgress::remainingMs() const
{
    const qint64 started = m_startedMs.load();
    if (started < 0)
        return -1;
    const double f = fraction();
    const qint64 elapsed = nowMs() - started;
    if (f < 0.01 || elapsed < 100)
        return -1;
    // Assumes the pace so far holds: a quarter done after 10 s leaves 30 s.
    return qint64(double(elapsed) * (1 - f) / f);
}

// --- Parts ---------------------------------------------------------------------------------------

QString LogFileSave::partPath(const QString &path, int index, int count)
{
    if (count <= 1)
        return path;
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A dot in first place belongs to the name and does not start a suffix.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    // Padding the index to the digits of the count makes the names sort in part order: index 2 of
    // 12 for run.log gives run-part03of12.log.
    const int width = int(QString::number(count).size());
    const QString part = QStringLiteral("%1-part%2of%3%4")
                             .arg(stem)
                             .arg(index + 1, width, 10, QLatin1Char('0'))
                             .arg(count)
                             .arg(suffix);
    const QString folder = path.left(path.size() - name.size());
    return folder + part;
}

std::vector<LogFileSave::Part> LogFileSave::planParts(const DataLogger &logger,
                                                      const DataLogger::SaveSelection &selection,
                                                      std::int64_t maxPartPayload, QString *error)
{
    std::vector<Part> parts;
    Part current;
    int row = 0;
    bool first = true;
    const auto visit = [&](TimestampMs t, std::vector<log22::Entry> &entries) {
        // Rows without entries count as well, so here is a position in the selection that run can
        // use again.
        const int here = row++;
        if (first) {
            current.origin = t;
            first = false;
        }
        // An empty row costs no payload and never starts a part; it simply falls within the span
        // of the one around it.
        if (entries.empty())
            return;
        const std::int64_t bytes = frameBytes(entries.size());
        const bool timeFits = frameTime(t, current.origin) >= 0;
        // With a limit of 100 and two frames of 60 bytes, the second starts a new part. A single
        // frame above the limit still gets a part of its own, as the part before it is pushed only
        // if it holds payload.
        if (!timeFits || current.payloadBytes + bytes > maxPartPayload) {
            if (current.payloadBytes > 0) {
                current.count = here - current.from;
                parts.push_back(current);
            }
            // After a split by size the origin is kept, so the parts share one time base. Only a
            // time that does not fit, including one before the origin, starts a new base.
            current = { here, 0, 0, timeFits ? current.origin : t };
        }
        current.payloadBytes += bytes;
    };
    for (int from = 0; from < selection.count; from += RowsPerChunk) {
        const int n = std::min(RowsPerChunk, selection.count - from);
        if (!logger.visitSelectedRows(selection, from, n, visit)) {
            if (error)
                *error = rowsGone();
            return {};
        }
    }
    if (current.payloadBytes > 0) {
        current.count = selection.count - current.from;
        parts.push_back(current);
    }
    if (parts.empty() && error)
        *error = QStringLiteral("no channel has a value in the rows to save");
    return parts;
}

LogFileSave::Result LogFileSave::run(const DataLogger &logger,
                                     const DataLogger::SaveSelection &selection,
                                     const QString &path, LogFileProgress *progress,
                                     const std::atomic<bool> *cancel, std::int64_t maxPartPayload)
{
    Result result;
    const auto cancelled = [cancel] { return cancel && cancel->load(); };
    const std::vector<Part> parts = planParts(logger, selection, maxPartPayload, &result.error);
    if (parts.empty())
        return result;
    std::int64_t total = 0;
    for (const Part &part : parts)
        total += part.payloadBytes;
    // Each payload byte counts 1 unit for encoding and 24 for compressing, so both phases move the
    // same bar.
    if (progress)
        progress->begin(total * (1 + CompressUnitsPerByte));

    std::vector<std::unique_ptr<SafeFileWriter>> files;
    const int count = int(parts.size());
    for (int k = 0; k < count; ++k) {
        const Part &part = parts[std::size_t(k)];
        log22::Writer writer(selection.productTag);
        std::int64_t chunkBytes = 0;
        const auto visit = [&](TimestampMs t, std::vector<log22::Entry> &entries) {
            if (entries.empty())
                return;
            chunkBytes += frameBytes(entries.size());
            // The time fits because planParts began a new part wherever frameTime gave -1.
            writer.addFrame(std::uint32_t(frameTime(t, part.origin)), std::move(entries));
        };
        for (int from = 0; from < part.count; from += RowsPerChunk) {
            if (cancelled()) {
                result.error = abandoned();
                return result;
            }
            const int n = std::min(RowsPerChunk, part.count - from);
            chunkBytes = 0;
            if (!logger.visitSelectedRows(selection, part.from + from, n, visit)) {
                result.error = rowsGone();
                return result;
            }
            if (progress)
                progress->add(chunkBytes);
        }
        // The last chance to stop before compression, which runs as one call.
        if (cancelled()) {
            result.error = abandoned();
            return result;
        }
        const double bytesPerMs = g_compressBytesPerMs.load();
        if (progress)
            progress->beginCompression(part.payloadBytes * CompressUnitsPerByte,
                                       double(part.payloadBytes) / bytesPerMs);
        const qint64 compressStart = nowMs();
        const std::vector<std::uint8_t> image = writer.save();
        const qint64 compressMs = nowMs() - compressStart;
        // Short runs are too coarse in milliseconds to learn from, so only payloads above 1 MiB
        // update the speed. 50,000,000 bytes in 2000 ms store 25,000.
        if (compressMs > 0 && part.payloadBytes > (1 << 20))
            g_compressBytesPerMs = double(part.payloadBytes) / double(compressMs);
        if (progress)
            progress->endCompression();
        if (image.empty()) {
            result.error = QStringLiteral("the log writer failed (see the application log)");
            return result;
        }
        auto file = std::make_unique<SafeFileWriter>(partPath(path, k, count));
        if (!file->open()) {
            result.error
                = QStringLiteral("Cannot open %1: %2").arg(file->path(), file->errorString());
            return result;
        }
        if (!file->write(reinterpret_cast<const char *>(image.data()), qint64(image.size()))) {
            result.error
                = QStringLiteral("Cannot write %1: %2").arg(file->path(), file->errorString());
            return result;
        }
        files.push_back(std::move(file));
    }
    // From here on a cancel is ignored, so it cannot leave some parts replaced and others not.
    if (cancelled()) {
        result.error = abandoned();
        return result;
    }
    // Every part is written. Each goes to the disk first; only then does any of them replace an
    // old file, one rename right after the other, so a process killed among them can leave a set
    // of old and new parts only in that instant and not during a disk sync.
    for (const auto &file : files) {
        if (!file->sync()) {
            result.error
                = QStringLiteral("Cannot write %1: %2").arg(file->path(), file->errorString());
            return result;
        }
    }
    for (const auto &file : files) {
        if (!file->commit()) {
            result.error
                = QStringLiteral("Cannot write %1: %2").arg(file->path(), file->errorString());
            return result;
        }
        // If a later commit fails, files still names the parts already in place while ok stays
        // false.
        result.files << file->path();
    }
    result.ok = true;
    return result;
}
