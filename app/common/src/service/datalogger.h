#pragma once

#include "channelfilter.h"
#include "channelrange.h"
#include "livevalues.h"
#include "property.h"
#include "timestampms.h"
#include "zelkorid.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class ChannelManager;
struct DataLog;

namespace log22 {
class Log;
}

// Records every live and maths value into a ring of 60,000 rows (one timestamp per row, one
// filtered and one raw float column per channel) and serves the plots, the cursor read-outs and
// the log files from it. While a file is shown the ring holds exactly the file's rows instead.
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
    static constexpr std::int64_t MaxLoadedCells = std::int64_t(1) << 28;
    // The largest log22 image is LZ4's bound of its 512 MiB payload plus the header; a DLF
    // unpacks to at most 512 MiB and packs smaller. Anything above this is no log of ours.
    static constexpr qint64 MaxLogFileSize = qint64(1) << 30;

    explicit DataLogger(ChannelManager *channels, QObject *parent = nullptr);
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

    // The whole ring, or its rows inside [start, end], as a log22 file of the raw values. False
    // (and the reason logged) when there is nothing to write or the write fails; a failed save
    // leaves an existing file as it was.
    bool saveToFile(const QString &path) const;
    bool saveRangeToFile(const QString &path, TimestampMs start, TimestampMs end) const;
    // Replaces the ring with a log22 or legacy DLF file and switches recording off. A file that
    // cannot be read leaves everything as it was.
    bool loadFromFile(const QString &path);

    // The encoder shared by both saves: one frame per row holding at least one raw value, times
    // relative to the first row. Empty when there is nothing to write or the writer fails.
    static std::vector<std::uint8_t> encodeRows(const std::vector<TimestampMs> &timestamps,
                                                const std::vector<ZelkorId::Raw> &ids,
                                                const std::vector<std::vector<float>> &columns,
                                                int ringLength, int firstRow, int rowCount,
                                                std::uint32_t productTag);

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
    ChannelManager *channelManager() const { return m_channelManager; }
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

private Q_SLOTS:
    void reloadLogIfOpen();

private:
    enum class Log22Load {
        Loaded,
        TooLarge,
    };

    // Property changes decided under the lock and announced after it is released.
    struct PendingSignals
    {
        bool oldestFirst = false; // loads announce the oldest row first, recording the newest
        bool newest = false;
        bool oldest = false;
        TimestampMs newestValue = 0;
        TimestampMs oldestValue = 0;
    };

    void onRecordNewDataChanged(bool record);
    void announce(const PendingSignals &pending);
    Log22Load loadLog22(log22::Log &log, PendingSignals &pending);
    void loadDataLog(const DataLog &log, PendingSignals &pending);
    bool writeImage(const QString &path, int firstRow, int rowCount) const;

    // Unlocked helpers: the caller holds m_lock.
    int columnOfLocked(ZelkorId::Raw id) const;
    void clearLocked();
    void replaceChannelsLocked(std::vector<ZelkorId::Raw> ids);
    void updateRangeLocked(int column, double lo, double hi);
    void refreshRangeLocked(int column);
    int nearestRowLocked(int column, TimestampMs time) const;
    int nearestRowScanLocked(int column, TimestampMs time) const;
    void setOrderedLocked();
    double tauOf(ZelkorId::Raw id) const;
    double convert(ZelkorId::Raw id, double value) const;

    TimestampMs m_lastTimestamp = 0;
    TimestampMs m_pauseOffsetMs = 0;
    bool m_resumePending = false;
    std::vector<ZelkorId::Raw> m_channelAllocations;
    // Column of each channel, the same order as m_channelAllocations.
    QHash<ZelkorId::Raw, int> m_columnOf;
    std::vector<std::vector<float>> m_data;
    std::vector<std::vector<float>> m_dataRaw;
    std::vector<TimestampMs> m_timestamps;
    // Newest filtered value of each column's channel, NaN while it has none (kept in double so
    // the latest value reads back exactly; the hold writes its float image into the cells).
    std::vector<double> m_latestValues;
    // Smallest and largest value of each column's channel; `set` false while it has none.
    struct ColumnRange
    {
        ChannelRange range;
        bool set = false;
    };
    std::vector<ColumnRange> m_channelRanges;
    int m_rangeRefreshIndex = 0;
    int m_length = 0;
    int m_newestIndex = 0;
    int m_oldestIndex = 0;
    bool m_logLoaded = false;
    // Steps back in time between neighbouring rows in use (oldest to newest). While there is
    // none the cursor search may bisect; a clock that stepped back costs a scan until the row
    // where it did has left the ring.
    int m_descents = 0;
    QElapsedTimer m_sinceLastValue;
    mutable QReadWriteLock m_lock;
    ChannelManager *m_channelManager = nullptr;
    ChannelFilter m_channelFilter;
    std::uint32_t m_productTag = 0;
    // Scratch of logValues: the column of each pair of the batch.
    std::vector<int> m_positions;
};
