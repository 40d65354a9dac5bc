#pragma once

#include "channelrange.h"
#include "conversionfactors.h"
#include "livevalues.h"
#include "logfileload.h"
#include "logring.h"
#include "property.h"
#include "timestampms.h"
#include "zelkorid.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ChannelLookup;
struct DataLog;
class LogFileProgress;
class LogFileTask;

namespace log22 {
class Log;
struct Entry;
} // namespace log22

// Records every live and maths value into a ring of 60,000 rows (one timestamp per row, one
// filtered and one raw float column per channel) and serves the plots, the cursor read-outs and
// the log files from it. While a file is shown the ring holds exactly the file's rows instead.
// The rows live in a LogRing, the queries are logqueries' and the files LogFileLoad's and
// LogFileSave's; this class puts the batches on its time axis across pauses and clock steps,
// takes the ring's lock and says what changed.
//
// Threads: recording, clearing and loading take the lock for writing, every query and the saves
// for reading, so plot renderers may query from their own threads. No signal is emitted while the
// lock is held: receivers are free to read the logger from inside any of them.
class DataLogger : public QObject
{
    Q_OBJECT
    ZK_PROPERTY(bool, recordNewData)
    ZK_READONLY_PROPERTY(TimestampMs, oldestRecordedData)
    ZK_READONLY_PROPERTY(TimestampMs, newestRecordedData)
    ZK_READONLY_PROPERTY(TimestampMs, resumeTime)
    ZK_READONLY_PROPERTY(QString, lastOpenedLogPath)

public:
    static constexpr int LiveCapacity = 60000;
    // Two floats per cell: above this many cells a load would need more than 2 GiB.
    static constexpr std::int64_t MaxLoadedCells = LogFileLoad::MaxLoadedCells;
    // The largest log22 image is LZ4's bound of its 512 MiB payload plus the header; a DLF
    // unpacks to at most 512 MiB and packs smaller. Anything above this is no log of ours.
    static constexpr qint64 MaxLogFileSize = LogFileLoad::MaxLogFileSize;

    explicit DataLogger(ChannelLookup *channels, QObject *parent = nullptr);
    ~DataLogger() override;

    // The logger's current time: the newest stored timestamp plus the time since the last
    // accepted batch (or the last switch-on), plus offsetMs.
    TimestampMs logTimeNow(int offsetMs) const;

    // --- Queries. Values are converted to the channel's preferred units. ---

    // Samples inside [start - padMs, end + padMs], oldest first, never the newest row. With
    // times, out interleaves (time - end, value). When that leaves two floats or fewer, out
    // becomes the level line (start - end, latest, 0, latest) over the window.
    void getSeries(ZelkorId::Raw id, TimestampMs start, TimestampMs end, TimestampMs padMs,
                   std::vector<float> &out, bool withTime) const;
    // Samples back from the newest row until one is older than end - spanMs, newest first.
    void getRecentSeries(ZelkorId::Raw id, TimestampMs end, TimestampMs spanMs,
                         std::vector<float> &out, bool withTime) const;
    // The channel's range widened by 5 % each way; {0, 100} converted when it has none.
    ChannelRange getValueRange(ZelkorId::Raw id) const;
    // 0 when the channel has no value yet.
    double latestValue(ZelkorId::Raw id) const;
    // The filtered value of the row nearest the time (ties to the older row); 0 when none.
    double valueAtTime(ZelkorId::Raw id, TimestampMs time) const;
    // Whether those two have a value to give, so that a 0 that stands for nothing is not shown
    // as a reading.
    bool hasLatestValue(ZelkorId::Raw id) const;
    bool hasValueAtTime(ZelkorId::Raw id, TimestampMs time) const;

    // --- Files ---

    // The whole ring, or its rows inside [start, end], as a log22 file of the raw values; what
    // one file cannot hold goes into consecutive files (LogFileSave, listed by lastSavedFiles).
    // False (and the reason logged, and given in error, with the system's text for a failed
    // write) when there is nothing to write or the write fails; a failed save leaves every
    // existing file as it was.
    bool saveToFile(const QString &path, QString *error = nullptr) const;
    bool saveRangeToFile(const QString &path, TimestampMs start, TimestampMs end,
                         QString *error = nullptr) const;
    // Replaces the ring with a log22 or legacy DLF file and switches recording off. A file that
    // cannot be read leaves everything as it was and gives the reason in error. The file's first
    // bytes decide whether the rest is read at all.
    bool loadFromFile(const QString &path, QString *error = nullptr);

    // The load in two steps, for a load on a worker thread: prepareLoad reads, decodes and checks
    // the file without touching the logger (any thread); finishLoad puts it into the ring (the
    // logger's thread) with loadFromFile's result and messages. The file's channels and rows,
    // the ring built from it and the prepared load are LogFileLoad's.
    using Log22Index = LogFileLoad::Log22Index;
    using PreparedRing = LogFileLoad::Ring;
    using PreparedLoad = LogFileLoad::Prepared;
    // Whether the file opens for reading, and else why not, as a load would say it.
    static bool canOpen(const QString &path, QString *error = nullptr);
    // Abandoned (Unreadable, "cancelled") when `cancel` turns true.
    static PreparedLoad prepareLoad(const QString &path, LogFileProgress *progress = nullptr,
                                    const std::atomic<bool> *cancel = nullptr);
    // The low-pass constant of each column the load will have, asked of the catalogue (its
    // thread only); none without a catalogue.
    static std::vector<double> lowpassConstantsOf(const ChannelLookup *catalogue,
                                                  const PreparedLoad &load);
    // The rows, filtered values and ranges of a decodable load, built without the logger (any
    // thread), so that finishLoad only swaps them in. Nothing is built when `cancel` turns true.
    static void buildRing(PreparedLoad &load, const std::vector<double> &constants,
                          LogFileProgress *progress = nullptr,
                          const std::atomic<bool> *cancel = nullptr);
    bool finishLoad(PreparedLoad &load);
    // The reload of the shown file that a change of low-pass constants starts, while it runs.
    const LogFileTask *reloadTask() const { return m_reloadTask.get(); }

    // Where the last save wrote (one file, or the consecutive parts of a large recording), and
    // why it failed when it did. Main thread only.
    QStringList lastSavedFiles() const { return m_lastSave.files; }
    QString lastSaveError() const { return m_lastSave.error; }

    // --- Saves in steps, for a save that runs on a worker thread ---

    // The rows a save writes, fixed when it starts. They are read back in chunks, each under the
    // read lock, so that recording and the plots never wait longer than one chunk.
    struct SaveSelection
    {
        quint64 generation = 0;
        quint64 firstSerial = 0; // rows are numbered from the last clear or load
        int count = 0;
        std::uint32_t productTag = 0;
        std::vector<ZelkorId::Raw> ids;
    };
    // Every row in use, or the rows inside [start, end]; nothing when there are none.
    std::optional<SaveSelection> selectAll() const;
    std::optional<SaveSelection> selectRange(TimestampMs start, TimestampMs end) const;
    // Visits rows [from, from + count) of the selection, oldest first, with the row's time and
    // its (id, raw value) entries without the empty cells; the visitor may move the entries away.
    // False, and nothing visited, when those rows are gone: cleared, replaced by a load, or
    // overwritten by recording.
    using RowVisitor = LogRing::RowVisitor;
    bool visitSelectedRows(const SaveSelection &selection, int from, int count,
                           const RowVisitor &visit) const;

    struct RingRange
    {
        int firstRow = 0;
        int count = 0;
    };
    // Rows of the ring whose timestamps lie inside [start, end], in time order from firstRow.
    static RingRange findRingRange(const std::vector<TimestampMs> &timestamps, int length,
                                   int newestRow, int oldestRow, TimestampMs start,
                                   TimestampMs end);

    // Product tag of saved files: 0 (version 2) except while a clip is being cut.
    std::uint32_t productTag() const { return m_productTag; }
    void setProductTag(std::uint32_t tag) { m_productTag = tag; }

    // Introspection for tests and the presenter.
    ChannelLookup *channelManager() const { return m_channelManager; }
    int length() const;
    int capacity() const;
    bool logLoaded() const;

public Q_SLOTS:
    void logValues(qulonglong monotonicTimestampMs,
                   const QList<std::pair<ZelkorId, QVariant>> &values);
    void clear();
    // Emits historicValuesChanged with the filtered value of every channel at the row nearest
    // the time.
    void emitHistoricValues(TimestampMs time);
    // Replaces the ring with the log's frames. A null log leaves an empty file view; a log too
    // large to hold is refused with a warning and nothing changes.
    void loadFromLog22(std::shared_ptr<log22::Log> log);

Q_SIGNALS:
    void logFileOpened();
    void historicValuesChanged(TimestampMs monotonicTimestampMs,
                               QList<std::pair<ZelkorId, QVariant>> values);
    void newValuesLogged();
    // The reload of the shown file started, and ended (installed, refused or abandoned).
    void reloadStarted();
    void reloadFinished();

private Q_SLOTS:
    void reloadLogIfOpen();

private:
    // Property changes decided under the lock and announced after it is released.
    struct PendingSignals
    {
        bool oldestFirst = false; // loads announce the oldest row first, recording the newest
        bool newest = false;
        bool oldest = false;
        TimestampMs newestValue = 0;
        TimestampMs oldestValue = 0;
    };

    // Where a batch of the source time lands on the logger's axis, and the pause offset that
    // puts it there; nothing when it cannot be stored.
    struct StoredTime
    {
        TimestampMs stored = 0;
        TimestampMs pauseOffset = 0;
    };
    std::optional<StoredTime> storedTimeLocked(qulonglong sourceTime);

    void onRecordNewDataChanged(bool record);
    void announce(const PendingSignals &pending);
    void installRing(PreparedRing &ring, PendingSignals &pending);
    void abandonReload();
    bool save(const QString &path, const std::optional<SaveSelection> &selection,
              const QString &whenNone, QString *error) const;
    SaveSelection selectionLocked(int firstRow, int count) const;
    // The caller holds the ring's lock for writing.
    void clearLocked();
    double convert(ZelkorId::Raw id, double value) const;
    std::optional<ConversionFactors> conversionOf(ZelkorId::Raw id) const;

    // The rows and their lock, which also guards the time axis below (the last timestamp, the
    // pause offset and the time since the last batch) and whether a file is shown.
    LogRing m_ring;
    TimestampMs m_lastTimestamp = 0;
    TimestampMs m_pauseOffsetMs = 0;
    bool m_resumePending = false;
    bool m_droppingBatches = false; // the last batch was out of range (and said so)
    bool m_logLoaded = false;
    struct LastSave
    {
        QStringList files;
        QString error;
    };
    mutable LastSave m_lastSave;
    QElapsedTimer m_sinceLastValue;
    ChannelLookup *m_channelManager = nullptr;
    std::uint32_t m_productTag = 0;
    std::unique_ptr<LogFileTask> m_reloadTask;
};
