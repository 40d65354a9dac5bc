/*
 * Puts incoming batches of values onto a continuous time axis, stores them in the ring, and swaps
 * the ring's content for that of a log file when one is opened. A batch passes through logValues,
 * which fixes its time, appends it and collects the property changes to announce. A load is
 * prepared without touching the logger, then finishLoad switches recording off, clears, installs
 * the new rows and announces them. Recording and loading share the ring's lock and the time axis,
 * so changes are made under the write lock and property setters run only after it is released.
 */
#include "datalogger.h"

#include "channellookup.h"
#include "dataloggerlog.h"
#include "log22.h"
#include "logfilesave.h"
#include "logfiletask.h"
#include "logqueries.h"

#include <QMetaObject>
#include <QReadLocker>
#include <QTimer>
#include <QWriteLocker>
#include <algorithm>
#include <limits>
#include <utility>

DataLogger::DataLogger(ChannelLookup *channels, QObject *parent)
    : QObject(parent)
    , m_ring(channels, LiveCapacity)
    , m_channelManager(channels)
{
    // Set on the member before the connection exists, so construction does not run the switch-on
    // handler.
    m_recordNewData = true;
    // Direct, so the handler has finished by the time the signal's emission returns; finishLoad
    // and loadFromLog22 go on at once with the ring.
    connect(this, &DataLogger::recordNewDataChanged, this, &DataLogger::onRecordNewDataChanged,
            Qt::DirectConnection);
    if (m_channelManager) {
        // Never reload inside the catalogue's own emission: the load reads the catalogue.
        connect(m_channelManager, &ChannelManagerCommon::channelLowpassFilterChanged, this,
                [this] { QTimer::singleShot(0, this, &DataLogger::reloadLogIfOpen); });
    }
    // Nothing in clear() starts this timer, and logTimeNow reads its elapsed time even before the
    // first batch arrives.
    m_sinceLastValue.start();
    clear();
}

// Defaulted here rather than in the header, where LogFileTask is only declared: the unique_ptr
// member needs the full type to delete it.
DataLogger::~DataLogger() = default;

// --- Recording ---------------------------------------------------------------------------------

void DataLogger::logValues(qulonglong monotonicTimestampMs,
                           const QList<std::pair<ZelkorId, QVariant>> &values)
{
    // Declared outside the locked block so that it outlives the lock and can be announced after
    // it.
    PendingSignals pending;
    {
        QWriteLocker locker(&m_ring.lock());
        if (values.isEmpty() || !m_recordNewData || m_ring.capacity() == 0)
            return;
        // The time is worked out before any of the axis is changed, so a batch that is refused
        // leaves the offset, the pending resume and the rows as they were.
        const std::optional<StoredTime> time = storedTimeLocked(monotonicTimestampMs);
        if (!time)
            return;
        // The batch is accepted from here on. The new offset stays in force for the batches that
        // follow, and the resume is used up by this one.
        m_pauseOffsetMs = time->pauseOffset;
        m_resumePending = false;
        m_droppingBatches = false;
        m_sinceLastValue.restart();

        const TimestampMs stored = time->stored;
        m_ring.append(stored, values);
        m_lastTimestamp = stored;
        // Several batches may share one timestamp; the newest time is then unchanged and not
        // announced again.
        if (stored != m_newestRecordedData)
            pending.newest = true, pending.newestValue = stored;
        // Read after the append, because a full ring gives up its oldest row to the new one. In a
        // ring that has wrapped, the oldest row is not row 0.
        const TimestampMs oldest = m_ring.timestamps()[std::size_t(m_ring.oldestRow())];
        if (oldest != m_oldestRecordedData)
            pending.oldest = true, pending.oldestValue = oldest;
        // Queued: its receivers read the logger.
        QMetaObject::invokeMethod(
            this, [this] { emit newValuesLogged(); }, Qt::QueuedConnection);
    }
    announce(pending);
}

// Computes stored = source time - pause offset. After a pause the offset is chosen so that the
// first batch lands on the last stored time: with the last row at 5000 and a source time of 9000
// the offset becomes 4000, the batch is stored at 5000, and one from 9100 at 5100. The caller
// holds the write lock and commits the result; the only member written here is the dropping flag.
std::optional<DataLogger::StoredTime> DataLogger::storedTimeLocked(qulonglong sourceTime)
{
    // A source time beyond the signed range, or one whose shift onto the logger's axis does not
    // fit, is no time of a live link: the batch is out of range and changes nothing.
    // Said once per run of such batches, not once per batch.
    const auto outOfRange = [this, sourceTime] {
        if (!std::exchange(m_droppingBatches, true))
            qCWarning(lcDataLogger)
                << "DataLogger::logValues: time out of range, batches dropped" << sourceTime;
        return std::nullopt;
    };
    // Compared while still unsigned: after the cast such a time would be negative and look like a
    // clock that stepped back.
    if (sourceTime > qulonglong(std::numeric_limits<TimestampMs>::max()))
        return outOfRange();
    const auto ts = TimestampMs(sourceTime);
    StoredTime out { 0, m_pauseOffsetMs };
    // The overflow builtins write a wrapped result even when they report failure. It goes no
    // further, since out is local and an empty result is returned.
    if (m_resumePending && __builtin_sub_overflow(ts, m_lastTimestamp, &out.pauseOffset))
        return outOfRange();
    if (__builtin_sub_overflow(ts, out.pauseOffset, &out.stored))
        return outOfRange();
    // An empty ring has no row to stay in order with, so its first batch is taken at its shifted
    // time.
    if (m_ring.length() > 0 && out.stored < m_lastTimestamp) {
        // The source clock stepped back (the service restarted, the device rebooted). The axis
        // goes on from the newest row by the time that has really passed since it, as across a
        // pause, so rows stay in time order and every saved row keeps a true time.
        const TimestampMs since = m_sinceLastValue.elapsed();
        // With the last row at 5000, offset 0, and a source time of 200 arriving 100 ms later, the
        // batch is stored at 5100 and the offset becomes -4900. The next one, from 300, then lands
        // on 5200.
        if (__builtin_add_overflow(m_lastTimestamp, since, &out.stored)
            || __builtin_sub_overflow(ts, out.stored, &out.pauseOffset))
            return outOfRange();
        qCInfo(lcDataLogger) << "DataLogger::logValues: the source clock stepped back to"
                             << sourceTime << "ms; recording goes on from" << out.stored;
    }
    return out;
}

// Call this without the ring's lock: the setters notify receivers that may query the logger, and a
// query waits for that lock.
void DataLogger::announce(const PendingSignals &pending)
{
    // When both ends move forward during recording, setting the newest first keeps the oldest from
    // passing it between the two announcements.
    if (pending.oldestFirst && pending.oldest)
        set_oldestRecordedData(pending.oldestValue);
    if (pending.newest)
        set_newestRecordedData(pending.newestValue);
    if (!pending.oldestFirst && pending.oldest)
        set_oldestRecordedData(pending.oldestValue);
}

// Switching on either resumes the live rows after a pause or, when a file is shown, drops its rows
// and starts with an empty live ring. Switching off needs no work, as logValues checks the
// property itself.
void DataLogger::onRecordNewDataChanged(bool record)
{
    if (!record)
        return;
    // A reload that finished later would run finishLoad, which switches recording off again and
    // puts the file back.
    abandonReload();
    bool discarded = false;
    {
        QWriteLocker locker(&m_ring.lock());
        if (m_logLoaded) {
            // The file's rows go, and the capacity returns to the live ring's in the same step,
            // so no reader ever sees a length beyond the timestamps.
            m_logLoaded = false;
            // Remembered for after the block, since setting the path notifies receivers and must
            // not happen under the lock.
            discarded = true;
            m_ring.setCapacity(LiveCapacity);
            clearLocked();
        } else {
            m_ring.setCapacity(LiveCapacity);
            // The offset cannot be known until the next batch brings its source time, so only the
            // need for it is noted. The timer restarts so that the length of the pause does not
            // count in logTimeNow.
            m_resumePending = true;
            m_sinceLastValue.restart();
        }
    }
    if (discarded)
        set_lastOpenedLogPath(QString());
    else
        qCInfo(lcDataLogger) << "Recording";
    // logTimeNow takes the read lock, which this thread could not get while still holding the
    // write lock, so the call stays outside the block above.
    set_resumeTime(logTimeNow(0));
}

// The timestamp and the timer are read under one lock, so both belong to the same batch. With the
// last row at 5000, 40 ms gone by and an offset of -10, the result is 5030.
TimestampMs DataLogger::logTimeNow(int offsetMs) const
{
    QReadLocker locker(&m_ring.lock());
    return m_lastTimestamp + m_sinceLastValue.elapsed() + offsetMs;
}

// A running reload is dropped first, or its result would fill the ring again after the clear.
// Whether recording is on does not change.
void DataLogger::clear()
{
    abandonReload();
    {
        QWriteLocker locker(&m_ring.lock());
        clearLocked();
    }
    set_lastOpenedLogPath(QString());
}

// Resets the rows and the axis together: a leftover offset would shift the first batch of the new
// recording. The file flag is left alone, for the callers to settle.
void DataLogger::clearLocked()
{
    m_ring.clear();
    m_pauseOffsetMs = 0;
    m_resumePending = false;
    m_lastTimestamp = 0;
}

int DataLogger::length() const
{
    QReadLocker locker(&m_ring.lock());
    return m_ring.length();
}

int DataLogger::capacity() const
{
    QReadLocker locker(&m_ring.lock());
    return m_ring.capacity();
}

bool DataLogger::logLoaded() const
{
    QReadLocker locker(&m_ring.lock());
    return m_logLoaded;
}

// Without a catalogue values pass through in the units they are stored in.
double DataLogger::convert(ZelkorId::Raw id, double value) const
{
    return m_channelManager ? m_channelManager->value(id, value) : value;
}

std::optional<ConversionFactors> DataLogger::conversionOf(ZelkorId::Raw id) const
{
    return m_channelManager ? m_channelManager->unitConversion(id) : std::nullopt;
}

// --- Queries -----------------------------------------------------------------------------------
// The catalogue is asked before the lock is taken: it is not the ring's to guard.

void DataLogger::getSeries(ZelkorId::Raw id, TimestampMs start, TimestampMs end, TimestampMs padMs,
                           std::vector<float> &out, bool withTime) const
{
    // Emptied so that nothing of an earlier call remains; the vector keeps its memory, so a plot
    // passing the same one again can avoid a new allocation.
    out.clear();
    const std::optional<ConversionFactors> cv = conversionOf(id);
    QReadLocker locker(&m_ring.lock());
    logqueries::series(m_ring, id, start, end, padMs, cv, out, withTime);
}

void DataLogger::getRecentSeries(ZelkorId::Raw id, TimestampMs end, TimestampMs spanMs,
                                 std::vector<float> &out, bool withTime) const
{
    out.clear();
    const std::optional<ConversionFactors> cv = conversionOf(id);
    QReadLocker locker(&m_ring.lock());
    logqueries::recentSeries(m_ring, id, end, spanMs, cv, out, withTime);
}

ChannelRange DataLogger::getValueRange(ZelkorId::Raw id) const
{
    std::optional<ChannelRange> padded;
    {
        QReadLocker locker(&m_ring.lock());
        padded = logqueries::paddedRange(m_ring, id);
    }
    const ChannelRange range = padded.value_or(ChannelRange { 0, 100 });
    return { convert(id, range.min), convert(id, range.max) };
}

double DataLogger::latestValue(ZelkorId::Raw id) const
{
    const std::optional<ConversionFactors> cv = conversionOf(id);
    QReadLocker locker(&m_ring.lock());
    return logqueries::latest(m_ring, id, cv).value_or(0.0);
}

double DataLogger::valueAtTime(ZelkorId::Raw id, TimestampMs time) const
{
    const std::optional<ConversionFactors> cv = conversionOf(id);
    QReadLocker locker(&m_ring.lock());
    return logqueries::valueAt(m_ring, id, time, cv).value_or(0.0);
}

bool DataLogger::hasLatestValue(ZelkorId::Raw id) const
{
    QReadLocker locker(&m_ring.lock());
    return logqueries::hasLatest(m_ring, id);
}

bool DataLogger::hasValueAtTime(ZelkorId::Raw id, TimestampMs time) const
{
    QReadLocker locker(&m_ring.lock());
    return logqueries::hasValueAt(m_ring, id, time);
}

// The values are copied out under the lock and emitted after it. No unit conversion is passed to
// this query, unlike to latestValue and valueAtTime.
void DataLogger::emitHistoricValues(TimestampMs time)
{
    LiveValueList values;
    {
        QReadLocker locker(&m_ring.lock());
        values = logqueries::valuesAt(m_ring, time);
    }
    emit historicValuesChanged(time, values);
}

// --- Files -------------------------------------------------------------------------------------

DataLogger::RingRange DataLogger::findRingRange(const std::vector<TimestampMs> &timestamps,
                                                int length, int newestRow, int oldestRow,
                                                TimestampMs start, TimestampMs end)
{
    Q_UNUSED(newestRow) // the walk from the oldest row ends there
    const logqueries::RowRange range
        = logqueries::findRows(timestamps, length, oldestRow, start, end);
    return { range.firstRow, range.count };
}

// The caller holds the lock. Rows are named by generation and serial rather than by position,
// because recording reuses positions while a save is still reading.
DataLogger::SaveSelection DataLogger::selectionLocked(int firstRow, int count) const
{
    SaveSelection selection;
    selection.generation = m_ring.generation();
    selection.firstSerial = m_ring.serialOfRow(firstRow);
    selection.count = count;
    selection.productTag = m_productTag;
    const std::vector<ZelkorId::Raw> &ids = m_ring.ids();
    // Only ids that have a raw column are kept: with five ids and three raw columns, the first
    // three.
    selection.ids.assign(
        ids.begin(), ids.begin() + std::ptrdiff_t(std::min(ids.size(), m_ring.rawColumnCount())));
    return selection;
}

std::optional<DataLogger::SaveSelection> DataLogger::selectAll() const
{
    QReadLocker locker(&m_ring.lock());
    if (m_ring.length() == 0)
        return std::nullopt;
    return selectionLocked(m_ring.oldestRow(), m_ring.length());
}

// Gives nothing both for an empty ring and for a window that falls between or beyond the rows, so
// save() can report a reason instead of writing an empty file.
std::optional<DataLogger::SaveSelection> DataLogger::selectRange(TimestampMs start,
                                                                 TimestampMs end) const
{
    QReadLocker locker(&m_ring.lock());
    if (m_ring.length() == 0)
        return std::nullopt;
    const RingRange range = findRingRange(m_ring.timestamps(), m_ring.length(), m_ring.newestRow(),
                                          m_ring.oldestRow(), start, end);
    if (range.count == 0)
        return std::nullopt;
    return selectionLocked(range.firstRow, range.count);
}

bool DataLogger::visitSelectedRows(const SaveSelection &selection, int from, int count,
                                   const RowVisitor &visit) const
{
    // A negative start would wrap in the unsigned addition below: -1 with a first serial of 10
    // would ask for row 9, which lies before the selection.
    if (from < 0)
        return false;
    QReadLocker locker(&m_ring.lock());
    return m_ring.visitRows(selection.generation, selection.firstSerial + quint64(from), count,
                            selection.ids, visit);
}

bool DataLogger::saveToFile(const QString &path, QString *error) const
{
    return save(path, selectAll(), tr("Nothing recorded to save"), error);
}

bool DataLogger::saveRangeToFile(const QString &path, TimestampMs start, TimestampMs end,
                                 QString *error) const
{
    return save(path, selectRange(start, end), tr("No samples in the visible window"), error);
}

// Without a selection no file is touched and whenNone becomes the error. The ring's lock is not
// held here; the rows are read back through visitSelectedRows, which takes it for each chunk.
bool DataLogger::save(const QString &path, const std::optional<SaveSelection> &selection,
                      const QString &whenNone, QString *error) const
{
    const LogFileSave::Result result = selection ? LogFileSave::run(*this, *selection, path)
                                                 : LogFileSave::Result { false, {}, whenNone };
    if (!result.ok)
        qCWarning(lcDataLogger).noquote()
            << "DataLogger::saveToFile:" << result.error << "-" << path;
    // Stored after successes and failures alike, so the file list and the error always describe
    // the same save.
    m_lastSave = { result.files, result.error };
    if (error)
        *error = result.error;
    return result.ok;
}

bool DataLogger::loadFromFile(const QString &path, QString *error)
{
    PreparedLoad load = prepareLoad(path);
    const bool ok = finishLoad(load);
    if (error)
        *error = ok ? QString() : load.error;
    return ok;
}

bool DataLogger::canOpen(const QString &path, QString *error)
{
    return LogFileLoad::canOpen(path, error);
}

DataLogger::PreparedLoad DataLogger::prepareLoad(const QString &path, LogFileProgress *progress,
                                                 const std::atomic<bool> *cancel)
{
    return LogFileLoad::prepare(path, progress, cancel);
}

std::vector<double> DataLogger::lowpassConstantsOf(const ChannelLookup *catalogue,
                                                   const PreparedLoad &load)
{
    return LogFileLoad::lowpassConstants(catalogue, LogFileLoad::columnIds(load));
}

void DataLogger::buildRing(PreparedLoad &load, const std::vector<double> &constants,
                           LogFileProgress *progress, const std::atomic<bool> *cancel)
{
    LogFileLoad::buildRing(load, constants, progress, cancel);
}

// The unreadable, foreign and invalid kinds return before anything changes, so the current rows
// and the recording state survive a failed load. Runs on the logger's thread, since it asks the
// catalogue and sets properties.
bool DataLogger::finishLoad(PreparedLoad &load)
{
    const QString &path = load.path;
    switch (load.kind) {
    case PreparedLoad::Unreadable:
        qCWarning(lcDataLogger).noquote() << "DataLogger::loadFromFile:" << load.error;
        return false;
    case PreparedLoad::Foreign:
        qCWarning(lcDataLogger) << "DataLogger::loadFromFile: unrecognised log format" << path
                                << "size" << load.size << load.detail;
        return false;
    case PreparedLoad::Invalid:
        qCWarning(lcDataLogger) << "DataLogger::loadFromFile: log2 magic present but file invalid"
                                << path << "size" << load.size;
        return false;
    case PreparedLoad::Log22:
    case PreparedLoad::Dlf:
        break;
    }
    // A worker may have built the ring already; otherwise it is built here, and this thread is
    // busy for as long as that takes.
    if (!load.ring)
        LogFileLoad::buildRing(load, lowpassConstantsOf(m_channelManager, load));
    // The reference holds until the reset further down. The staleness check has to come before
    // installRing, which moves the rows, and the ids with them, out of this ring.
    PreparedRing &ring = *load.ring;
    // Constants that changed while a worker built the ring: the shown file is read again with
    // the new ones, as a change at any other time would have it.
    const bool stale
        = ring.constants != LogFileLoad::lowpassConstants(m_channelManager, ring.rows.ids);
    // Recording goes off before the clear, so that logValues turns batches away and none lands
    // between the clear and the install.
    set_recordNewData(false);
    clear();
    bool ok = true;
    PendingSignals pending;
    if (ring.log22) {
        qCInfo(lcDataLogger) << "Loading log22 file";
        // Receivers of logFileOpened see this placeholder for a log22 file and get the real path
        // afterwards; for a DLF the path is set before the signal.
        set_lastOpenedLogPath(QStringLiteral("Unnamed Log"));
        installRing(ring, pending);
        announce(pending);
        emit logFileOpened();
        set_lastOpenedLogPath(path);
        // This failure comes after the swap: the logger already shows the empty file and recording
        // is off, although the result is false.
        if (this->length() == 0) {
            qCWarning(lcDataLogger)
                << "DataLogger::loadFromFile: log2 file opened but contained no samples" << path;
            load.error = tr("%1 holds no samples").arg(path);
            ok = false;
        }
    } else {
        set_lastOpenedLogPath(path);
        installRing(ring, pending);
        announce(pending);
        emit logFileOpened();
    }
    load.ring.reset();
    // Deferred so that the caller finishes first; when this load is itself a reload, its
    // reloadFinished then comes before the next reloadStarted.
    if (stale)
        QTimer::singleShot(0, this, &DataLogger::reloadLogIfOpen);
    return ok;
}

// The flag and the rows change under one write lock, so a reader never sees the one without the
// other. Relies on the clear() just before for the pause offset and the pending resume.
void DataLogger::installRing(PreparedRing &ring, PendingSignals &pending)
{
    QWriteLocker locker(&m_ring.lock());
    m_logLoaded = true;
    m_ring.replace(std::move(ring.rows));
    const int length = m_ring.length();
    // With no rows there is no time to announce: the oldest and newest properties keep their
    // values and the last timestamp stays at the 0 set by clear().
    if (length == 0)
        return;
    const std::vector<TimestampMs> &times = m_ring.timestamps();
    // The first and last entries are the oldest and newest only because a loaded ring holds
    // exactly the file's rows in time order; a live ring wraps and needs oldestRow().
    m_lastTimestamp = times.back();
    pending.oldestFirst = true;
    pending.oldest = true, pending.oldestValue = times.front();
    pending.newest = true, pending.newestValue = times.back();
}

void DataLogger::loadFromLog22(std::shared_ptr<log22::Log> log)
{
    if (!log) {
        qCInfo(lcDataLogger) << "Loading log22 file";
        set_recordNewData(false);
        clear();
        set_lastOpenedLogPath(QStringLiteral("Unnamed Log"));
        // Locked only now, after the setters above have notified their receivers.
        QWriteLocker locker(&m_ring.lock());
        m_ring.resetFilter();
        m_logLoaded = true;
        return;
    }
    PreparedLoad load;
    // Indexed and measured before anything is changed, and before the move below leaves log null.
    load.index = LogFileLoad::indexLog22(*log);
    if (load.index.cells > MaxLoadedCells) {
        qCWarning(lcDataLogger) << "DataLogger::loadFromFile: log2 magic present but file invalid";
        return;
    }
    load.kind = PreparedLoad::Log22;
    load.log = std::move(log);
    // Built while the old rows are still in place, so renderers on other threads can go on drawing
    // them until the clear.
    LogFileLoad::buildRing(load, lowpassConstantsOf(m_channelManager, load));
    qCInfo(lcDataLogger) << "Loading log22 file";
    set_recordNewData(false);
    clear();
    set_lastOpenedLogPath(QStringLiteral("Unnamed Log"));
    PendingSignals pending;
    installRing(*load.ring, pending);
    announce(pending);
    emit logFileOpened();
}

void DataLogger::abandonReload()
{
    if (!m_reloadTask)
        return;
    // Reset before the signal, so that a receiver asking for reloadTask() already gets null.
    m_reloadTask.reset();
    emit reloadFinished();
}

void DataLogger::reloadLogIfOpen()
{
    // While live values are recorded the path is empty and there is nothing to read again; the new
    // constants matter here only for a shown file.
    if (m_lastOpenedLogPath.isEmpty())
        return;
    // A reload still running read the file with the old constants: it starts again.
    m_reloadTask = LogFileTask::load(m_lastOpenedLogPath, m_channelManager);
    connect(m_reloadTask.get(), &LogFileTask::finished, this, [this] {
        // Moved out first, because finishLoad calls clear(), which abandons any reload still held
        // in the member: that would destroy the load being installed and emit reloadFinished
        // early.
        const std::unique_ptr<LogFileTask> task = std::move(m_reloadTask);
        // The result is not needed: if the file can no longer be read, finishLoad logs it and the
        // rows shown stay, and reloadFinished follows in either case.
        finishLoad(task->preparedLoad());
        emit reloadFinished();
    });
    emit reloadStarted();
}
