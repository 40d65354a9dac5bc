#include "datalogger.h"

#include "channellookup.h"
#include "conversionfactors.h"
#include "dataloggerlog.h"
#include "legacydlf.h"
#include "log22.h"
#include "logfileprogress.h"
#include "logfilesave.h"
#include "logfiletask.h"

#include <QFile>
#include <QMetaObject>
#include <QReadLocker>
#include <QTimer>
#include <QWriteLocker>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The cursor's distance measure: the low 32 bits of both times, compared as a signed difference.
// Whether a and b lie 2^31 ms or more apart (or too far apart to subtract).
bool farApart(TimestampMs a, TimestampMs b)
{
    constexpr TimestampMs Limit = TimestampMs(1) << 31;
    TimestampMs d = 0;
    if (__builtin_sub_overflow(a, b, &d))
        return true;
    return d >= Limit || d <= -Limit;
}

int countDescents(const std::vector<TimestampMs> &times)
{
    int descents = 0;
    for (std::size_t i = 1; i < times.size(); ++i)
        descents += times[i] < times[i - 1] ? 1 : 0;
    return descents;
}

std::int64_t distance32(TimestampMs a, TimestampMs b)
{
    const auto diff
        = std::int32_t(std::uint32_t(std::uint64_t(a)) - std::uint32_t(std::uint64_t(b)));
    return std::abs(std::int64_t(diff));
}

} // namespace

DataLogger::DataLogger(ChannelLookup *channels, QObject *parent)
    : QObject(parent)
    , m_channelManager(channels)
    , m_lowpass(channels)
{
    m_recordNewData = true;
    m_timestamps.assign(LiveCapacity, 0);
    connect(this, &DataLogger::recordNewDataChanged, this, &DataLogger::onRecordNewDataChanged,
            Qt::DirectConnection);
    if (m_channelManager) {
        // Never reload inside the catalogue's own emission: the load reads the catalogue.
        connect(m_channelManager, &ChannelManagerCommon::channelLowpassFilterChanged, this,
                [this] { QTimer::singleShot(0, this, &DataLogger::reloadLogIfOpen); });
    }
    m_sinceLastValue.start();
    clear();
}

DataLogger::~DataLogger() = default;

// --- Recording ---------------------------------------------------------------------------------

void DataLogger::logValues(qulonglong monotonicTimestampMs,
                           const QList<std::pair<ZelkorId, QVariant>> &values)
{
    PendingSignals pending;
    {
        QWriteLocker locker(&m_lock);
        const int capacity = int(m_timestamps.size());
        if (values.isEmpty() || !m_recordNewData || capacity == 0)
            return;
        const std::optional<StoredTime> time = storedTimeLocked(monotonicTimestampMs);
        if (!time)
            return;
        m_pauseOffsetMs = time->pauseOffset;
        m_resumePending = false;
        m_droppingBatches = false;
        m_sinceLastValue.restart();

        m_positions.resize(std::size_t(values.size()));
        m_slots.resize(std::size_t(values.size()));
        ChannelSlots &table = ChannelSlots::shared();
        for (qsizetype i = 0; i < values.size(); ++i) {
            const ZelkorId id = values.at(i).first;
            const ChannelSlots::Slot slot = table.slotAt(i, id);
            ensureSlot(m_columnOfSlot, slot, -1);
            int &column = m_columnOfSlot[slot];
            if (column < 0) {
                auto it = m_columnOf.constFind(id.raw());
                if (it == m_columnOf.cend()) {
                    it = m_columnOf.insert(id.raw(), int(m_channelAllocations.size()));
                    m_channelAllocations.push_back(id.raw());
                    m_latestValues.push_back(std::numeric_limits<double>::quiet_NaN());
                    m_channelRanges.emplace_back();
                }
                column = *it;
            }
            m_positions[std::size_t(i)] = column;
            m_slots[std::size_t(i)] = slot;
        }
        Q_ASSERT_X(m_positions.size() == std::size_t(values.size()), "DataLogger::logValues",
                   "positions.size() == values.size()");
        // A column holds the rows in use; the rest of the ring's room is reserved but not touched
        // until rows reach it, so 10,000 channels do not fill gigabytes on their first batch.
        const auto addColumn = [&](std::vector<std::vector<float>> &columns) {
            std::vector<float> &column = columns.emplace_back();
            column.reserve(std::size_t(capacity));
            column.assign(std::size_t(m_length), NaN);
        };
        while (m_data.size() < m_channelAllocations.size())
            addColumn(m_data);
        while (m_dataRaw.size() < m_channelAllocations.size())
            addColumn(m_dataRaw);

        const bool hadRows = m_length > 0;
        const TimestampMs previous = hadRows ? m_timestamps[std::size_t(m_newestIndex)] : 0;
        if (m_length == 0) {
            m_length = 1;
            m_newestIndex = 0;
            m_oldestIndex = 0;
        } else if (m_length < capacity) {
            ++m_length;
            ++m_newestIndex;
            m_oldestIndex = 0;
        } else {
            // The oldest row leaves the ring, and with it its step to the next row.
            const int next = m_oldestIndex + 1 == capacity ? 0 : m_oldestIndex + 1;
            if (m_timestamps[std::size_t(next)] < m_timestamps[std::size_t(m_oldestIndex)])
                --m_descents;
            m_newestIndex = m_newestIndex + 1 == capacity ? 0 : m_newestIndex + 1;
            m_oldestIndex = next;
        }
        const std::size_t newest = std::size_t(m_newestIndex);
        ++m_rowSerial;
        // While the ring fills, each column takes the new row (inside its reserved room) where
        // its cell is written, so that every cell is touched once: at 10,000 channels the cells
        // of one row lie on 20,000 pages.
        const auto cellOf = [newest](std::vector<float> &column) -> float & {
            if (column.size() <= newest)
                column.resize(newest + 1, NaN);
            return column[newest];
        };

        const TimestampMs stored = time->stored;
        m_timestamps[newest] = stored;
        m_lastTimestamp = stored;
        if (hadRows && m_length > 1 && stored < previous)
            ++m_descents;

        if (stored != m_newestRecordedData)
            pending.newest = true, pending.newestValue = stored;
        const TimestampMs oldest = m_timestamps[std::size_t(m_oldestIndex)];
        if (oldest != m_oldestRecordedData)
            pending.oldest = true, pending.oldestValue = oldest;

        const quint64 row = ++m_writeStamp;
        m_writtenInRow.resize(m_data.size(), 0);
        for (qsizetype i = 0; i < values.size(); ++i) {
            const std::size_t c = std::size_t(m_positions[std::size_t(i)]);
            const ChannelSlots::Slot slot = m_slots[std::size_t(i)];
            const float v = values.at(i).second.toFloat();
            if (!std::isfinite(v)) {
                cellOf(m_data[c]) = NaN;
            } else {
                const double f = m_channelFilter.filterSlot(slot, quint64(stored), double(v),
                                                            m_lowpass.at(slot, values.at(i).first));
                updateRangeLocked(int(c), f, f);
                cellOf(m_data[c]) = float(f);
                m_latestValues[c] = f;
            }
            cellOf(m_dataRaw[c]) = v;
            m_writtenInRow[c] = row;
        }
        // Every other channel holds its last value in this row.
        for (std::size_t c = 0; c < m_data.size(); ++c) {
            if (m_writtenInRow[c] == row)
                continue;
            const float held = float(m_latestValues[c]);
            cellOf(m_data[c]) = held;
            cellOf(m_dataRaw[c]) = held;
        }

        if (!m_data.empty()) {
            m_rangeRefreshIndex
                = m_rangeRefreshIndex + 1 >= int(m_data.size()) ? 0 : m_rangeRefreshIndex + 1;
            refreshRangeLocked(m_rangeRefreshIndex);
        }
        // Queued: its receivers read the logger.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT newValuesLogged(); }, Qt::QueuedConnection);
    }
    announce(pending);
}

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
    if (sourceTime > qulonglong(std::numeric_limits<TimestampMs>::max()))
        return outOfRange();
    const auto ts = TimestampMs(sourceTime);
    StoredTime out { 0, m_pauseOffsetMs };
    if (m_resumePending && __builtin_sub_overflow(ts, m_lastTimestamp, &out.pauseOffset))
        return outOfRange();
    if (__builtin_sub_overflow(ts, out.pauseOffset, &out.stored))
        return outOfRange();
    if (m_length > 0 && out.stored < m_lastTimestamp) {
        // The source clock stepped back (the service restarted, the device rebooted). The axis
        // goes on from the newest row by the time that has really passed since it, as across a
        // pause, so rows stay in time order and every saved row keeps a true time.
        const TimestampMs since = m_sinceLastValue.elapsed();
        if (__builtin_add_overflow(m_lastTimestamp, since, &out.stored)
            || __builtin_sub_overflow(ts, out.stored, &out.pauseOffset))
            return outOfRange();
        qCInfo(lcDataLogger) << "DataLogger::logValues: the source clock stepped back to"
                             << sourceTime << "ms; recording goes on from" << out.stored;
    }
    return out;
}

void DataLogger::announce(const PendingSignals &pending)
{
    if (pending.oldestFirst && pending.oldest)
        set_oldestRecordedData(pending.oldestValue);
    if (pending.newest)
        set_newestRecordedData(pending.newestValue);
    if (!pending.oldestFirst && pending.oldest)
        set_oldestRecordedData(pending.oldestValue);
}

void DataLogger::updateRangeLocked(int column, double lo, double hi)
{
    widenRange(m_channelRanges[std::size_t(column)], lo, hi);
}

void DataLogger::widenRange(ColumnRange &r, double lo, double hi)
{
    if (!r.set) {
        r = { { lo, hi }, true };
        return;
    }
    if (lo < r.range.min)
        r.range.min = lo;
    if (hi > r.range.max)
        r.range.max = hi;
}

void DataLogger::refreshRangeLocked(int column)
{
    Q_ASSERT_X(column < int(m_data.size()) && column < int(m_channelAllocations.size()),
               "DataLogger::refreshRange",
               "channelIndex < m_data.size() && channelIndex < m_channelAllocations.size()");
    // The rows in use are the first m_length entries whatever the ring's rotation, and min and
    // max do not care about order.
    const float *cells = m_data[std::size_t(column)].data();
    double lo = std::numeric_limits<double>::max();
    double hi = std::numeric_limits<double>::lowest();
    bool found = false;
    for (int r = 0; r < m_length; ++r) {
        const float v = cells[r];
        if (std::isnan(v))
            continue;
        found = true;
        lo = std::min(lo, double(v));
        hi = std::max(hi, double(v));
    }
    if (!found)
        return;
    if (lo == hi) {
        // A constant channel still gets a range a plot can scale to.
        const double v = lo;
        if (v > 0)
            lo = 0, hi = v;
        else if (v < 0)
            hi = 1;
        else
            lo = 0, hi = 1;
    }
    m_channelRanges[std::size_t(column)] = { { lo, hi }, true };
}

void DataLogger::onRecordNewDataChanged(bool record)
{
    if (!record)
        return;
    abandonReload();
    bool discarded = false;
    {
        QWriteLocker locker(&m_lock);
        if (m_logLoaded) {
            // The file's rows go, and the capacity returns to the live ring's in the same step,
            // so no reader ever sees a length beyond the timestamps.
            m_logLoaded = false;
            discarded = true;
            m_timestamps.resize(LiveCapacity);
            clearLocked();
        } else {
            m_timestamps.resize(LiveCapacity);
            m_resumePending = true;
            m_sinceLastValue.restart();
        }
    }
    if (discarded)
        set_lastOpenedLogPath(QString());
    else
        qCInfo(lcDataLogger) << "Recording";
    set_resumeTime(logTimeNow(0));
}

TimestampMs DataLogger::logTimeNow(int offsetMs) const
{
    QReadLocker locker(&m_lock);
    return m_lastTimestamp + m_sinceLastValue.elapsed() + offsetMs;
}

void DataLogger::clear()
{
    abandonReload();
    {
        QWriteLocker locker(&m_lock);
        clearLocked();
    }
    set_lastOpenedLogPath(QString());
}

void DataLogger::clearLocked()
{
    m_length = 0;
    m_newestIndex = 0;
    m_oldestIndex = 0;
    std::fill(m_timestamps.begin(), m_timestamps.end(), 0);
    m_data.clear();
    m_dataRaw.clear();
    m_pauseOffsetMs = 0;
    m_resumePending = false;
    m_lastTimestamp = 0;
    for (ColumnRange &r : m_channelRanges)
        r = {};
    m_rangeRefreshIndex = 0;
    m_descents = 0;
    ++m_generation;
    m_rowSerial = 0;
    m_channelFilter.reset();
}

void DataLogger::replaceChannelsLocked(std::vector<ZelkorId::Raw> ids)
{
    m_channelAllocations = std::move(ids);
    m_columnOfSlot.clear();
    m_columnOf.clear();
    m_columnOf.reserve(qsizetype(m_channelAllocations.size()));
    for (std::size_t c = 0; c < m_channelAllocations.size(); ++c) {
        // A file may name a channel twice; the first column answers for it, as a search would.
        if (!m_columnOf.contains(m_channelAllocations[c]))
            m_columnOf.insert(m_channelAllocations[c], int(c));
    }
    m_latestValues.assign(m_channelAllocations.size(), std::numeric_limits<double>::quiet_NaN());
    m_channelRanges.assign(m_channelAllocations.size(), ColumnRange {});
    m_data.assign(m_channelAllocations.size(), {});
    m_dataRaw.assign(m_channelAllocations.size(), {});
}

int DataLogger::length() const
{
    QReadLocker locker(&m_lock);
    return m_length;
}

int DataLogger::capacity() const
{
    QReadLocker locker(&m_lock);
    return int(m_timestamps.size());
}

bool DataLogger::logLoaded() const
{
    QReadLocker locker(&m_lock);
    return m_logLoaded;
}

double DataLogger::tauOf(ZelkorId::Raw id) const
{
    return m_channelManager ? m_channelManager->lowpassFilterParameters(ZelkorId(id)) : 0.0;
}

double DataLogger::convert(ZelkorId::Raw id, double value) const
{
    return m_channelManager ? m_channelManager->value(id, value) : value;
}

int DataLogger::columnOfLocked(ZelkorId::Raw id) const
{
    return m_columnOf.value(id, -1);
}

// --- Queries -----------------------------------------------------------------------------------

namespace {

// The walks of the two series queries over one contiguous run of rows, with the per-sample
// choices (times, conversion) taken out of the loop.
template<bool WithTime, bool Convert>
void appendWindow(std::vector<float> &out, const float *cells, const TimestampMs *times, int from,
                  int to, TimestampMs lo, TimestampMs hi, TimestampMs end,
                  const ConversionFactors &cv)
{
    for (int r = from; r < to; ++r) {
        const float v = cells[r];
        if (std::isnan(v))
            continue;
        const TimestampMs t = times[r];
        if (t < lo || t > hi)
            continue;
        if constexpr (WithTime)
            out.push_back(float(t - end));
        if constexpr (Convert)
            out.push_back(float(applyConversion(cv, double(v))));
        else
            out.push_back(v);
    }
}

// Rows from `from` down to `to` (inclusive), newest first; false once a row is older than lo.
template<bool WithTime, bool Convert>
bool appendRecent(std::vector<float> &out, const float *cells, const TimestampMs *times, int from,
                  int to, TimestampMs lo, TimestampMs end, const ConversionFactors &cv)
{
    for (int r = from; r >= to; --r) {
        const float v = cells[r];
        if (std::isnan(v))
            continue;
        const TimestampMs t = times[r];
        if (t < lo)
            return false;
        if constexpr (WithTime)
            out.push_back(float(t - end));
        if constexpr (Convert)
            out.push_back(float(applyConversion(cv, double(v))));
        else
            out.push_back(v);
    }
    return true;
}

// The walk over rows already known to lie inside the window (a ring in time order, bisected):
// only the cells without a value are left out. Each row is written, and kept by moving on, so the
// loop does not branch on the data. `out` has room for every row.
template<bool WithTime, bool Convert>
float *appendRows(float *__restrict out, const float *__restrict cells,
                  const TimestampMs *__restrict times, int from, int to, TimestampMs end,
                  const ConversionFactors &cv)
{
    for (int r = from; r < to; ++r) {
        const float v = cells[r];
        float *slot = out;
        if constexpr (WithTime)
            *slot++ = float(times[r] - end);
        if constexpr (Convert)
            *slot++ = float(applyConversion(cv, double(v)));
        else
            *slot++ = v;
        out = std::isnan(v) ? out : slot;
    }
    return out;
}

// The same, newest first: rows `from` down to `to` (inclusive).
template<bool WithTime, bool Convert>
float *appendRowsNewestFirst(float *__restrict out, const float *__restrict cells,
                             const TimestampMs *__restrict times, int from, int to, TimestampMs end,
                             const ConversionFactors &cv)
{
    for (int r = from; r >= to; --r) {
        const float v = cells[r];
        float *slot = out;
        if constexpr (WithTime)
            *slot++ = float(times[r] - end);
        if constexpr (Convert)
            *slot++ = float(applyConversion(cv, double(v)));
        else
            *slot++ = v;
        out = std::isnan(v) ? out : slot;
    }
    return out;
}

// The same rows when none of them lacks a value and every time lies within 32 bits of the end:
// then the 32-bit difference converts to the same float, and the loop vectorises.
template<bool Convert>
float *appendDenseRows(float *__restrict out, const float *__restrict cells,
                       const TimestampMs *__restrict times, int from, int to, TimestampMs end,
                       const ConversionFactors &cv)
{
    const int n = to - from;
    cells += from;
    times += from;
    for (int i = 0; i < n; ++i) {
        out[2 * i] = float(std::int32_t(times[i] - end));
        if constexpr (Convert)
            out[2 * i + 1] = float(applyConversion(cv, double(cells[i])));
        else
            out[2 * i + 1] = cells[i];
    }
    return out + 2 * n;
}

// On the bits (a NaN's magnitude lies above infinity's) so that the loop vectorises.
bool anyNan(const float *cells, int from, int to)
{
    std::int32_t any = 0;
    for (int r = from; r < to; ++r) {
        std::int32_t bits;
        std::memcpy(&bits, cells + r, sizeof bits);
        any |= (bits & 0x7fffffff) > 0x7f800000 ? 1 : 0;
    }
    return any != 0;
}

bool fits32(TimestampMs d)
{
    return d >= std::numeric_limits<std::int32_t>::min()
        && d <= std::numeric_limits<std::int32_t>::max();
}

template<typename F> auto dispatch(bool withTime, bool convert, F &&f)
{
    if (withTime) {
        return convert ? f(std::true_type {}, std::true_type {})
                       : f(std::true_type {}, std::false_type {});
    }
    return convert ? f(std::false_type {}, std::true_type {})
                   : f(std::false_type {}, std::false_type {});
}

} // namespace

void DataLogger::getSeries(ZelkorId::Raw id, TimestampMs start, TimestampMs end, TimestampMs padMs,
                           std::vector<float> &out, bool withTime) const
{
    out.clear();
    const std::optional<ConversionFactors> cv
        = m_channelManager ? m_channelManager->unitConversion(id) : std::nullopt;
    const ConversionFactors factors = cv.value_or(ConversionFactors {});
    QReadLocker locker(&m_lock);
    const int column = columnOfLocked(id);
    if (column < 0)
        return;
    out.reserve(std::size_t(2 * m_length));
    if (column < int(m_data.size()) && m_length > 1 && m_descents == 0) {
        const float *cells = m_data[std::size_t(column)].data();
        const TimestampMs *times = m_timestamps.data();
        const TimestampMs lo = start - padMs;
        const TimestampMs hi = end + padMs;
        // In time order the window is one stretch of logical rows (every row but the newest,
        // oldest first), found by bisection; in storage it is at most two runs.
        const int count = m_length - 1;
        const auto rowAt = [this](int i) {
            const int r = m_oldestIndex + i;
            return r >= m_length ? r - m_length : r;
        };
        const auto firstAfter = [&](auto before) {
            int a = 0, b = count;
            while (a < b) {
                const int mid = a + (b - a) / 2;
                if (before(times[rowAt(mid)]))
                    a = mid + 1;
                else
                    b = mid;
            }
            return a;
        };
        const int first = firstAfter([lo](TimestampMs t) { return t < lo; });
        const int last = firstAfter([hi](TimestampMs t) { return t <= hi; });
        if (first < last) {
            const int from = rowAt(first);
            const int firstRun = std::min(last - first, m_length - from);
            const int secondRun = last - first - firstRun;
            out.resize(std::size_t(2 * (last - first)));
            float *o = out.data();
            const bool dense = withTime && fits32(times[from] - end)
                && fits32(times[rowAt(last - 1)] - end) && !anyNan(cells, from, from + firstRun)
                && !anyNan(cells, 0, secondRun);
            if (dense) {
                const auto walk = [&](auto convert) {
                    o = appendDenseRows<decltype(convert)::value>(o, cells, times, from,
                                                                  from + firstRun, end, factors);
                    o = appendDenseRows<decltype(convert)::value>(o, cells, times, 0, secondRun,
                                                                  end, factors);
                };
                if (cv)
                    walk(std::true_type {});
                else
                    walk(std::false_type {});
            } else {
                dispatch(withTime, cv.has_value(), [&](auto time, auto convert) {
                    o = appendRows<decltype(time)::value, decltype(convert)::value>(
                        o, cells, times, from, from + firstRun, end, factors);
                    o = appendRows<decltype(time)::value, decltype(convert)::value>(
                        o, cells, times, 0, secondRun, end, factors);
                });
            }
            out.resize(std::size_t(o - out.data()));
        }
    } else if (column < int(m_data.size()) && m_length > 1) {
        const float *cells = m_data[std::size_t(column)].data();
        const TimestampMs *times = m_timestamps.data();
        const TimestampMs lo = start - padMs;
        const TimestampMs hi = end + padMs;
        // Every row but the newest, oldest first: up to the end of the storage, then from row 0.
        const int count = m_length - 1;
        const int firstRun = std::min(count, m_length - m_oldestIndex);
        dispatch(withTime, cv.has_value(), [&](auto time, auto convert) {
            appendWindow<decltype(time)::value, decltype(convert)::value>(
                out, cells, times, m_oldestIndex, m_oldestIndex + firstRun, lo, hi, end, factors);
            appendWindow<decltype(time)::value, decltype(convert)::value>(
                out, cells, times, 0, count - firstRun, lo, hi, end, factors);
        });
    }
    if (withTime && out.size() >= 4 && out[out.size() - 2] < 0)
        out[out.size() - 2] = 0; // the trace reaches the end of the window
    if (out.size() <= 2) {
        const double latest = m_latestValues[std::size_t(column)];
        const float v = std::isnan(latest)
            ? 0.0f
            : (cv ? float(applyConversion(*cv, latest)) : float(latest));
        out.assign({ float(start - end), v, 0.0f, v });
    }
}

void DataLogger::getRecentSeries(ZelkorId::Raw id, TimestampMs end, TimestampMs spanMs,
                                 std::vector<float> &out, bool withTime) const
{
    out.clear();
    const std::optional<ConversionFactors> cv
        = m_channelManager ? m_channelManager->unitConversion(id) : std::nullopt;
    const ConversionFactors factors = cv.value_or(ConversionFactors {});
    QReadLocker locker(&m_lock);
    const int column = columnOfLocked(id);
    if (column < 0 || column >= int(m_data.size()) || m_length < 2)
        return;
    out.reserve(std::size_t(2 * m_length));
    const float *cells = m_data[std::size_t(column)].data();
    const TimestampMs *times = m_timestamps.data();
    const TimestampMs lo = end - spanMs;
    if (m_descents == 0) {
        // In time order the walk's rows are those from the first at or after lo (never the
        // oldest) to the newest: bisected, then written newest first, at most two runs.
        const auto rowAt = [this](int i) {
            const int r = m_oldestIndex + i;
            return r >= m_length ? r - m_length : r;
        };
        int a = 1, b = m_length;
        while (a < b) {
            const int mid = a + (b - a) / 2;
            if (times[rowAt(mid)] < lo)
                a = mid + 1;
            else
                b = mid;
        }
        const int rows = m_length - a;
        if (rows == 0)
            return;
        const int firstRun = std::min(rows, m_newestIndex + 1);
        out.resize(std::size_t(2 * rows));
        float *o = out.data();
        dispatch(withTime, cv.has_value(), [&](auto time, auto convert) {
            o = appendRowsNewestFirst<decltype(time)::value, decltype(convert)::value>(
                o, cells, times, m_newestIndex, m_newestIndex - firstRun + 1, end, factors);
            o = appendRowsNewestFirst<decltype(time)::value, decltype(convert)::value>(
                o, cells, times, m_length - 1, m_length - (rows - firstRun), end, factors);
        });
        out.resize(std::size_t(o - out.data()));
        return;
    }
    // Every row but the oldest, newest first: down to row 0, then down from the storage's end.
    const int count = m_length - 1;
    const int firstRun = std::min(count, m_newestIndex + 1);
    dispatch(withTime, cv.has_value(), [&](auto time, auto convert) {
        if (appendRecent<decltype(time)::value, decltype(convert)::value>(
                out, cells, times, m_newestIndex, m_newestIndex - firstRun + 1, lo, end, factors))
            appendRecent<decltype(time)::value, decltype(convert)::value>(
                out, cells, times, m_length - 1, m_length - (count - firstRun), lo, end, factors);
    });
}

ChannelRange DataLogger::getValueRange(ZelkorId::Raw id) const
{
    ChannelRange range { 0, 100 };
    {
        QReadLocker locker(&m_lock);
        const int column = columnOfLocked(id);
        if (column >= 0 && m_channelRanges[std::size_t(column)].set) {
            const ChannelRange r = m_channelRanges[std::size_t(column)].range;
            const double margin = 0.05 * (r.max - r.min);
            range = { r.min - margin, r.max + margin };
        }
    }
    return { convert(id, range.min), convert(id, range.max) };
}

double DataLogger::latestValue(ZelkorId::Raw id) const
{
    const std::optional<ConversionFactors> cv
        = m_channelManager ? m_channelManager->unitConversion(id) : std::nullopt;
    QReadLocker locker(&m_lock);
    const int column = columnOfLocked(id);
    if (column < 0 || std::isnan(m_latestValues[std::size_t(column)]))
        return 0;
    const double v = m_latestValues[std::size_t(column)];
    return cv ? applyConversion(*cv, v) : v;
}

double DataLogger::valueAtTime(ZelkorId::Raw id, TimestampMs time) const
{
    const std::optional<ConversionFactors> cv
        = m_channelManager ? m_channelManager->unitConversion(id) : std::nullopt;
    QReadLocker locker(&m_lock);
    const int column = columnOfLocked(id);
    if (column < 0 || column >= int(m_data.size()) || m_length == 0)
        return 0;
    const int row = nearestRowScanLocked(column, time);
    if (row < 0)
        return 0;
    const float v = m_data[std::size_t(column)][std::size_t(row)];
    return cv ? applyConversion(*cv, double(v)) : double(v);
}

bool DataLogger::hasLatestValue(ZelkorId::Raw id) const
{
    QReadLocker locker(&m_lock);
    const int column = columnOfLocked(id);
    return m_length > 0 && column >= 0 && std::size_t(column) < m_latestValues.size()
        && !std::isnan(m_latestValues[std::size_t(column)]);
}

bool DataLogger::hasValueAtTime(ZelkorId::Raw id, TimestampMs time) const
{
    QReadLocker locker(&m_lock);
    const int column = columnOfLocked(id);
    if (column < 0 || column >= int(m_data.size()) || m_length == 0)
        return false;
    const int row = nearestRowScanLocked(column, time);
    return row >= 0 && !std::isnan(m_data[std::size_t(column)][std::size_t(row)]);
}

int DataLogger::nearestRowScanLocked(int column, TimestampMs time) const
{
    const float *cells = m_data[std::size_t(column)].data();
    int best = -1;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    int r = m_oldestIndex;
    for (int i = 0; i < m_length; ++i, ++r) {
        if (r == m_length)
            r = 0;
        if (std::isnan(cells[r]))
            continue;
        const std::int64_t d = distance32(m_timestamps[std::size_t(r)], time);
        if (d < bestDistance) {
            bestDistance = d;
            best = r;
        }
    }
    return best;
}

int DataLogger::nearestRowLocked(int column, TimestampMs time) const
{
    if (m_length == 0)
        return -1;
    const auto rowAt = [this](int i) {
        const int r = m_oldestIndex + i;
        return r >= m_length ? r - m_length : r;
    };
    const TimestampMs first = m_timestamps[std::size_t(rowAt(0))];
    const TimestampMs last = m_timestamps[std::size_t(rowAt(m_length - 1))];
    // Bisecting needs rows in time order, and the 32-bit distance to agree with the true one
    // for every row, which holds when both ends of the ring lie within 2^31 ms of the time.
    if (m_descents != 0 || farApart(time, first) || farApart(last, time))
        return nearestRowScanLocked(column, time);

    const float *cells = m_data[std::size_t(column)].data();
    // First logical row at or after the time.
    int lo = 0;
    int hi = m_length;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (m_timestamps[std::size_t(rowAt(mid))] < time)
            lo = mid + 1;
        else
            hi = mid;
    }
    int after = -1;
    for (int i = lo; i < m_length; ++i) {
        if (!std::isnan(cells[rowAt(i)])) {
            after = rowAt(i);
            break;
        }
    }
    int before = -1;
    for (int i = lo - 1; i >= 0; --i) {
        const int r = rowAt(i);
        if (std::isnan(cells[r]))
            continue;
        // Among rows of equal time the scan keeps the oldest.
        const TimestampMs t = m_timestamps[std::size_t(r)];
        before = r;
        for (int j = i - 1; j >= 0 && m_timestamps[std::size_t(rowAt(j))] == t; --j) {
            if (!std::isnan(cells[rowAt(j)]))
                before = rowAt(j);
        }
        break;
    }
    if (before < 0)
        return after;
    if (after < 0)
        return before;
    return distance32(m_timestamps[std::size_t(before)], time)
            <= distance32(m_timestamps[std::size_t(after)], time)
        ? before
        : after;
}

void DataLogger::emitHistoricValues(TimestampMs time)
{
    LiveValueList values;
    {
        QReadLocker locker(&m_lock);
        const std::size_t columns = std::min(m_channelAllocations.size(), m_data.size());
        values.reserve(qsizetype(columns));
        for (std::size_t c = 0; c < columns; ++c) {
            const int row = nearestRowLocked(int(c), time);
            if (row >= 0)
                values.append(
                    { ZelkorId(m_channelAllocations[c]), QVariant(m_data[c][std::size_t(row)]) });
        }
    }
    Q_EMIT historicValuesChanged(time, values);
}

// --- Files -------------------------------------------------------------------------------------

DataLogger::RingRange DataLogger::findRingRange(const std::vector<TimestampMs> &timestamps,
                                                int length, int newestRow, int oldestRow,
                                                TimestampMs start, TimestampMs end)
{
    Q_UNUSED(newestRow) // the walk from the oldest row ends there
    const auto rowAt = [&](int i) { return (oldestRow + i) % length; };
    int first = -1;
    for (int i = 0; i < length; ++i) {
        if (timestamps[std::size_t(rowAt(i))] >= start) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return { oldestRow, 0 };
    int stop = length;
    for (int i = first; i < length; ++i) {
        if (timestamps[std::size_t(rowAt(i))] > end) {
            stop = i;
            break;
        }
    }
    return { rowAt(first), stop - first };
}

DataLogger::SaveSelection DataLogger::selectionLocked(int firstRow, int count) const
{
    SaveSelection selection;
    selection.generation = m_generation;
    const int offset = firstRow >= m_oldestIndex ? firstRow - m_oldestIndex
                                                 : firstRow + m_length - m_oldestIndex;
    selection.firstSerial = m_rowSerial - quint64(m_length) + quint64(offset);
    selection.count = count;
    selection.productTag = m_productTag;
    selection.ids.assign(
        m_channelAllocations.begin(),
        m_channelAllocations.begin()
            + std::ptrdiff_t(std::min(m_channelAllocations.size(), m_dataRaw.size())));
    return selection;
}

std::optional<DataLogger::SaveSelection> DataLogger::selectAll() const
{
    QReadLocker locker(&m_lock);
    if (m_length == 0)
        return std::nullopt;
    return selectionLocked(m_oldestIndex, m_length);
}

std::optional<DataLogger::SaveSelection> DataLogger::selectRange(TimestampMs start,
                                                                 TimestampMs end) const
{
    QReadLocker locker(&m_lock);
    if (m_length == 0)
        return std::nullopt;
    const RingRange range
        = findRingRange(m_timestamps, m_length, m_newestIndex, m_oldestIndex, start, end);
    if (range.count == 0)
        return std::nullopt;
    return selectionLocked(range.firstRow, range.count);
}

bool DataLogger::visitSelectedRows(const SaveSelection &selection, int from, int count,
                                   const RowVisitor &visit) const
{
    std::vector<log22::Entry> entries;
    entries.reserve(selection.ids.size());
    QReadLocker locker(&m_lock);
    const quint64 first = selection.firstSerial + quint64(from);
    const quint64 end = first + quint64(count);
    const auto capacity = quint64(m_timestamps.size());
    if (selection.generation != m_generation || from < 0 || count < 0 || capacity == 0
        || end > m_rowSerial || first + quint64(m_length) < m_rowSerial
        || selection.ids.size() > m_dataRaw.size())
        return false;
    for (quint64 serial = first; serial < end; ++serial) {
        const auto r = std::size_t(serial % capacity);
        entries.clear();
        for (std::size_t c = 0; c < selection.ids.size(); ++c) {
            const float v = m_dataRaw[c][r];
            if (!std::isnan(v))
                entries.push_back({ selection.ids[c], double(v) });
        }
        visit(m_timestamps[r], entries);
    }
    return true;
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

bool DataLogger::save(const QString &path, const std::optional<SaveSelection> &selection,
                      const QString &whenNone, QString *error) const
{
    const LogFileSave::Result result = selection ? LogFileSave::run(*this, *selection, path)
                                                 : LogFileSave::Result { false, {}, whenNone };
    if (!result.ok)
        qCWarning(lcDataLogger).noquote()
            << "DataLogger::saveToFile:" << result.error << "-" << path;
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
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return true;
    if (error)
        *error = tr("Cannot open %1: %2").arg(path, file.errorString());
    return false;
}

DataLogger::PreparedLoad DataLogger::prepareLoad(const QString &path, LogFileProgress *progress,
                                                 const std::atomic<bool> *cancel)
{
    PreparedLoad load;
    load.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        load.error = tr("Cannot open %1: %2").arg(path, file.errorString());
        return load;
    }
    const qint64 size = file.size();
    load.size = size;
    if (size <= 0) {
        load.error = tr("%1 is empty").arg(path);
        return load;
    }
    const auto refuse = [&](PreparedLoad::Kind kind, const QString &why, const char *detail = "") {
        load.kind = kind;
        load.error = why;
        load.detail = detail;
        return load;
    };
    if (size > MaxLogFileSize)
        return refuse(PreparedLoad::Foreign, tr("%1 is not a log file").arg(path),
                      "(larger than any log)");
    // The first bytes decide whether the rest is worth reading: a large file that is no log costs
    // one read of a few kilobytes, not a gigabyte read and unpacked.
    std::uint8_t head[legacydlf::HeadBytes];
    const std::size_t headLength = std::size_t(std::min<qint64>(size, qint64(sizeof head)));
    if (file.read(reinterpret_cast<char *>(head), qint64(headLength)) != qint64(headLength))
        return refuse(PreparedLoad::Unreadable,
                      tr("Cannot read %1: %2").arg(path, file.errorString()));
    const bool isLog22 = log22::hasMagic(head, headLength);
    if (isLog22 && !log22::plausibleFile(head, headLength, std::uint64_t(size)))
        return refuse(PreparedLoad::Invalid, tr("%1 is a damaged log file").arg(path));
    if (!isLog22 && !legacydlf::plausibleFile(head, headLength, std::uint64_t(size)))
        return refuse(PreparedLoad::Foreign, tr("%1 is not a log file").arg(path),
                      "(no DLF segment table that fits the file)");
    // The rest goes straight into the buffer the log keeps: a log may be close to a gigabyte, and
    // a second copy of it would double the load's peak memory. In steps, to tell how far it got.
    constexpr qint64 Step = qint64(16) << 20;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
    std::memcpy(image.data(), head, headLength);
    if (progress) {
        // Read, decode and index, then the ring's build (buildRing): a third each.
        progress->begin(size * 3);
        progress->add(qint64(headLength));
    }
    qint64 got = qint64(headLength);
    while (got < qint64(image.size())) {
        if (cancelled(cancel))
            return refuse(PreparedLoad::Unreadable, QStringLiteral("cancelled")); // seen by none
        const qint64 n = file.read(reinterpret_cast<char *>(image.data()) + got,
                                   std::min(Step, qint64(image.size()) - got));
        if (n <= 0)
            break;
        got += n;
        if (progress)
            progress->add(n);
    }
    if (got != size)
        return refuse(PreparedLoad::Unreadable,
                      tr("Cannot read %1: %2").arg(path, file.errorString()));
    file.close();

    if (log22::hasMagic(image.data(), image.size())) {
        load.log = std::make_shared<log22::Log>(std::move(image));
        load.kind = PreparedLoad::Invalid;
        load.error = tr("%1 is a damaged log file").arg(path);
        if (load.log->isValid()) {
            load.index = indexLog22(*load.log, cancel);
            if (cancelled(cancel))
                return refuse(PreparedLoad::Unreadable, QStringLiteral("cancelled"));
            load.error = tr("%1 holds more samples than can be loaded").arg(path);
            if (load.index.cells <= MaxLoadedCells) {
                load.kind = PreparedLoad::Log22;
                load.error.clear();
            }
        }
        if (progress)
            progress->add(std::max<qint64>(size, 1));
    } else {
        load.dlf = std::make_shared<DataLog>();
        load.kind = legacyDlfParse(image.data(), image.size(), *load.dlf) ? PreparedLoad::Dlf
                                                                          : PreparedLoad::Foreign;
        if (load.kind == PreparedLoad::Foreign) {
            load.error = tr("%1 is not a log file").arg(path);
            load.detail = "(DLF message does not read)";
        }
        if (progress)
            progress->add(std::max<qint64>(size, 1));
    }
    return load;
}

// The rows of a file as the ring holds them, built away from the logger.
struct DataLogger::PreparedRing
{
    std::vector<ZelkorId::Raw> ids; // one per column
    std::vector<double> constants; // the low-pass constant each column was filtered with
    std::vector<TimestampMs> timestamps;
    std::vector<std::vector<float>> filtered;
    std::vector<std::vector<float>> raw;
    std::vector<ColumnRange> ranges;
    int descents = 0;
    bool log22 = false;
};

namespace {

std::vector<ZelkorId::Raw> columnIdsOf(const DataLogger::PreparedLoad &load)
{
    if (load.kind == DataLogger::PreparedLoad::Log22)
        return load.index.ids;
    std::vector<ZelkorId::Raw> ids;
    if (load.kind == DataLogger::PreparedLoad::Dlf && load.dlf) {
        ids.reserve(load.dlf->channels.size());
        for (const DataLogChannel &channel : load.dlf->channels)
            ids.push_back(channel.id);
    }
    return ids;
}

std::vector<double> constantsOf(const ChannelLookup *catalogue,
                                const std::vector<ZelkorId::Raw> &ids)
{
    std::vector<double> constants(ids.size(), 0.0);
    if (catalogue) {
        for (std::size_t c = 0; c < ids.size(); ++c)
            constants[c] = catalogue->lowpassFilterParameters(ZelkorId(ids[c]));
    }
    return constants;
}

} // namespace

std::vector<double> DataLogger::lowpassConstantsOf(const ChannelLookup *catalogue,
                                                   const PreparedLoad &load)
{
    return constantsOf(catalogue, columnIdsOf(load));
}

void DataLogger::buildRing(PreparedLoad &load, const std::vector<double> &constants,
                           LogFileProgress *progress, const std::atomic<bool> *cancel)
{
    load.ring.reset();
    if (load.kind != PreparedLoad::Log22 && load.kind != PreparedLoad::Dlf)
        return;
    auto ring = std::make_shared<PreparedRing>();
    ring->ids = columnIdsOf(load);
    const std::size_t columns = ring->ids.size();
    ring->constants = constants;
    ring->constants.resize(columns, 0.0);
    const std::vector<double> &taus = ring->constants;
    // The build is the last third of the load's progress (read, decode, build).
    const qint64 units = std::max<qint64>(load.size, 1);
    qint64 unitsGiven = 0;
    const auto advance = [&](std::int64_t done, std::int64_t total) {
        if (!progress || total <= 0)
            return;
        const qint64 due = qint64(double(units) * double(done) / double(total));
        if (due > unitsGiven) {
            progress->add(due - unitsGiven);
            unitsGiven = due;
        }
    };

    if (load.kind == PreparedLoad::Log22) {
        ring->log22 = true;
        log22::Log &log = *load.log;
        const std::int64_t frames = load.index.frames;
        ring->filtered.assign(columns, std::vector<float>(std::size_t(frames), NaN));
        ring->raw.assign(columns, std::vector<float>(std::size_t(frames), NaN));
        ring->ranges.assign(columns, { { double(FLT_MAX), -double(FLT_MAX) }, true });
        ring->timestamps.reserve(std::size_t(frames));
        std::vector<ChannelFilter::State> states(columns);
        // Frames of one log usually repeat the previous frame's identifiers, so only a change
        // is looked up.
        std::vector<int> previousColumns;
        std::vector<std::uint32_t> previousIds;
        log.seek(0);
        std::size_t k = 0;
        while (const log22::Frame *frame = columns > 0 ? log.nextFrame() : nullptr) {
            if ((k & 1023) == 0) {
                if (cancelled(cancel))
                    return;
                advance(std::int64_t(k), frames);
            }
            if (k >= std::size_t(frames)) {
                // More frames than the index counted: grow as the ring would have.
                for (std::size_t c = 0; c < columns; ++c) {
                    ring->filtered[c].push_back(NaN);
                    ring->raw[c].push_back(NaN);
                }
            }
            ring->timestamps.push_back(TimestampMs(frame->time));
            const std::size_t n = frame->entries.size();
            if (previousIds.size() < n) {
                previousIds.resize(n, 0);
                previousColumns.resize(n, -1);
            }
            for (std::size_t j = 0; j < n; ++j) {
                const log22::Entry &e = frame->entries[j];
                if (previousColumns[j] < 0 || previousIds[j] != e.id) {
                    previousIds[j] = e.id;
                    previousColumns[j]
                        = int(std::lower_bound(ring->ids.begin(), ring->ids.end(), e.id)
                              - ring->ids.begin());
                }
                const std::size_t c = std::size_t(previousColumns[j]);
                ring->raw[c][k] = float(e.value);
                if (std::isnan(e.value))
                    continue;
                const double f = taus[c] > 0
                    ? ChannelFilter::step(states[c], quint64(frame->time), e.value, taus[c])
                    : e.value;
                ring->filtered[c][k] = float(f);
                widenRange(ring->ranges[c], e.value, e.value);
            }
            ++k;
        }
        for (std::size_t c = 0; c < columns; ++c) {
            ring->filtered[c].resize(k);
            ring->raw[c].resize(k);
        }
    } else {
        const DataLog &log = *load.dlf;
        ring->timestamps.assign(log.timestamps.begin(), log.timestamps.end());
        ring->filtered.resize(columns);
        ring->raw.resize(columns);
        ring->ranges.assign(columns, ColumnRange {});
        // A file may name a channel twice: its columns share one filter state, as they share
        // the channel.
        std::vector<ChannelFilter::State> states(columns);
        std::vector<std::size_t> stateOf(columns);
        std::unordered_map<ZelkorId::Raw, std::size_t> firstColumn;
        for (std::size_t c = 0; c < columns; ++c)
            stateOf[c] = firstColumn.emplace(ring->ids[c], c).first->second;
        for (std::size_t c = 0; c < columns; ++c) {
            if (cancelled(cancel))
                return;
            advance(std::int64_t(c), std::int64_t(columns));
            const DataLogChannel &channel = log.channels[c];
            const double tau = taus[c];
            std::vector<float> &filtered = ring->filtered[c];
            ring->raw[c] = channel.values;
            filtered.resize(channel.values.size());
            for (std::size_t i = 0; i < channel.values.size(); ++i) {
                const float value = channel.values[i];
                if (std::isnan(value)) {
                    filtered[i] = NaN;
                    continue;
                }
                // Without a time constant the filter hands the value back unchanged, and its
                // state is reset before anything else reads it.
                const double f = tau > 0 && i < ring->timestamps.size()
                    ? ChannelFilter::step(states[stateOf[c]], quint64(ring->timestamps[i]),
                                          double(value), tau)
                    : double(value);
                filtered[i] = float(f);
                widenRange(ring->ranges[c], double(value), double(value));
            }
        }
    }
    ring->descents = countDescents(ring->timestamps);
    advance(1, 1);
    // The image is not needed once the ring holds the rows.
    load.log.reset();
    load.dlf.reset();
    load.ring = std::move(ring);
}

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
    if (!load.ring)
        buildRing(load, lowpassConstantsOf(m_channelManager, load));
    PreparedRing &ring = *load.ring;
    // Constants that changed while a worker built the ring: the shown file is read again with
    // the new ones, as a change at any other time would have it.
    const bool stale = ring.constants != constantsOf(m_channelManager, ring.ids);
    set_recordNewData(false);
    clear();
    bool ok = true;
    PendingSignals pending;
    if (ring.log22) {
        qCInfo(lcDataLogger) << "Loading log22 file";
        set_lastOpenedLogPath(QStringLiteral("Unnamed Log"));
        installRing(ring, pending);
        announce(pending);
        Q_EMIT logFileOpened();
        set_lastOpenedLogPath(path);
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
        Q_EMIT logFileOpened();
    }
    load.ring.reset();
    if (stale)
        QTimer::singleShot(0, this, &DataLogger::reloadLogIfOpen);
    return ok;
}

void DataLogger::installRing(PreparedRing &ring, PendingSignals &pending)
{
    QWriteLocker locker(&m_lock);
    m_channelFilter.reset();
    m_logLoaded = true;
    replaceChannelsLocked(std::move(ring.ids));
    m_data = std::move(ring.filtered);
    m_dataRaw = std::move(ring.raw);
    m_channelRanges = std::move(ring.ranges);
    m_timestamps = std::move(ring.timestamps);
    m_length = int(m_timestamps.size());
    m_oldestIndex = 0;
    ++m_generation;
    m_rowSerial = quint64(m_length);
    m_descents = ring.descents;
    if (m_length == 0) {
        m_newestIndex = 0;
        return;
    }
    m_newestIndex = m_length - 1;
    m_lastTimestamp = m_timestamps.back();
    pending.oldestFirst = true;
    pending.oldest = true, pending.oldestValue = m_timestamps.front();
    pending.newest = true, pending.newestValue = m_timestamps.back();
}

void DataLogger::loadFromLog22(std::shared_ptr<log22::Log> log)
{
    if (!log) {
        qCInfo(lcDataLogger) << "Loading log22 file";
        set_recordNewData(false);
        clear();
        set_lastOpenedLogPath(QStringLiteral("Unnamed Log"));
        QWriteLocker locker(&m_lock);
        m_channelFilter.reset();
        m_logLoaded = true;
        return;
    }
    PreparedLoad load;
    load.index = indexLog22(*log);
    if (load.index.cells > MaxLoadedCells) {
        qCWarning(lcDataLogger) << "DataLogger::loadFromFile: log2 magic present but file invalid";
        return;
    }
    load.kind = PreparedLoad::Log22;
    load.log = std::move(log);
    buildRing(load, lowpassConstantsOf(m_channelManager, load));
    qCInfo(lcDataLogger) << "Loading log22 file";
    set_recordNewData(false);
    clear();
    set_lastOpenedLogPath(QStringLiteral("Unnamed Log"));
    PendingSignals pending;
    installRing(*load.ring, pending);
    announce(pending);
    Q_EMIT logFileOpened();
}

DataLogger::Log22Index DataLogger::indexLog22(log22::Log &log, const std::atomic<bool> *cancel)
{
    // Before anything changes: which channels, and how many rows. Frames of one log usually
    // repeat the previous frame's identifiers, so only a change is looked up.
    std::unordered_set<std::uint32_t> idSet;
    std::vector<std::uint32_t> previousIds;
    std::int64_t frames = 0;
    log.seek(0);
    while (const log22::Frame *frame = log.nextFrame()) {
        if ((frames & 1023) == 0 && cancelled(cancel))
            return {};
        ++frames;
        bool same = frame->entries.size() == previousIds.size();
        for (std::size_t j = 0; same && j < previousIds.size(); ++j)
            same = frame->entries[j].id == previousIds[j];
        if (same)
            continue;
        previousIds.clear();
        for (const log22::Entry &e : frame->entries) {
            idSet.insert(e.id);
            previousIds.push_back(e.id);
        }
    }
    Log22Index index;
    index.ids.assign(idSet.begin(), idSet.end());
    std::sort(index.ids.begin(), index.ids.end());
    // Frames that name no channel hold no sample: such a log opens as an empty one, not as rows
    // without columns.
    index.frames = index.ids.empty() ? 0 : frames;
    index.cells = std::int64_t(index.ids.size()) * frames;
    return index;
}

void DataLogger::abandonReload()
{
    if (!m_reloadTask)
        return;
    m_reloadTask.reset();
    Q_EMIT reloadFinished();
}

void DataLogger::reloadLogIfOpen()
{
    if (m_lastOpenedLogPath.isEmpty())
        return;
    // A reload still running read the file with the old constants: it starts again.
    m_reloadTask = LogFileTask::load(m_lastOpenedLogPath, m_channelManager);
    connect(m_reloadTask.get(), &LogFileTask::finished, this, [this] {
        const std::unique_ptr<LogFileTask> task = std::move(m_reloadTask);
        finishLoad(task->preparedLoad());
        Q_EMIT reloadFinished();
    });
    Q_EMIT reloadStarted();
}
