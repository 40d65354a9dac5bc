#include "logring.h"

#include "livevalues.h"
#include "log22.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

LogRing::LogRing(ChannelLookup *catalogue, int capacity)
    : m_timestamps(std::size_t(capacity), 0)
    , m_lowpass(catalogue)
{
}

void LogRing::append(TimestampMs time, const LiveValueList &values)
{
    const int capacity = int(m_timestamps.size());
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
                it = m_columnOf.insert(id.raw(), int(m_ids.size()));
                m_ids.push_back(id.raw());
                m_latest.push_back(std::numeric_limits<double>::quiet_NaN());
                m_ranges.emplace_back();
            }
            column = *it;
        }
        m_positions[std::size_t(i)] = column;
        m_slots[std::size_t(i)] = slot;
    }
    Q_ASSERT_X(m_positions.size() == std::size_t(values.size()), "LogRing::append",
               "positions.size() == values.size()");
    // A column holds the rows in use; the rest of the ring's room is reserved but not touched
    // until rows reach it, so 10,000 channels do not fill gigabytes on their first batch.
    const auto addColumn = [&](std::vector<std::vector<float>> &columns) {
        std::vector<float> &column = columns.emplace_back();
        column.reserve(std::size_t(capacity));
        column.assign(std::size_t(m_length), NaN);
    };
    while (m_filtered.size() < m_ids.size())
        addColumn(m_filtered);
    while (m_raw.size() < m_ids.size())
        addColumn(m_raw);

    const bool hadRows = m_length > 0;
    const TimestampMs previous = hadRows ? m_timestamps[std::size_t(m_newest)] : 0;
    if (m_length == 0) {
        m_length = 1;
        m_newest = 0;
        m_oldest = 0;
    } else if (m_length < capacity) {
        ++m_length;
        ++m_newest;
        m_oldest = 0;
    } else {
        // The oldest row leaves the ring, and with it its step to the next row.
        const int next = m_oldest + 1 == capacity ? 0 : m_oldest + 1;
        if (m_timestamps[std::size_t(next)] < m_timestamps[std::size_t(m_oldest)])
            --m_descents;
        m_newest = m_newest + 1 == capacity ? 0 : m_newest + 1;
        m_oldest = next;
    }
    const std::size_t newest = std::size_t(m_newest);
    ++m_rowSerial;
    // While the ring fills, each column takes the new row (inside its reserved room) where
    // its cell is written, so that every cell is touched once: at 10,000 channels the cells
    // of one row lie on 20,000 pages.
    const auto cellOf = [newest](std::vector<float> &column) -> float & {
        if (column.size() <= newest)
            column.resize(newest + 1, NaN);
        return column[newest];
    };

    m_timestamps[newest] = time;
    if (hadRows && m_length > 1 && time < previous)
        ++m_descents;

    const quint64 row = ++m_writeStamp;
    m_writtenInRow.resize(m_filtered.size(), 0);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const std::size_t c = std::size_t(m_positions[std::size_t(i)]);
        const ChannelSlots::Slot slot = m_slots[std::size_t(i)];
        const QVariant &value = values.at(i).second;
        const float v = livevalues::holdsDouble(value) ? float(livevalues::heldDouble(value))
                                                       : value.toFloat();
        if (!std::isfinite(v)) {
            cellOf(m_filtered[c]) = NaN;
        } else {
            const double f = m_filter.filterSlot(slot, quint64(time), double(v),
                                                 m_lowpass.at(slot, values.at(i).first));
            widenRange(m_ranges[c], f, f);
            cellOf(m_filtered[c]) = float(f);
            m_latest[c] = f;
        }
        cellOf(m_raw[c]) = v;
        m_writtenInRow[c] = row;
    }
    // Every other channel holds its last value in this row.
    for (std::size_t c = 0; c < m_filtered.size(); ++c) {
        if (m_writtenInRow[c] == row)
            continue;
        const float held = float(m_latest[c]);
        cellOf(m_filtered[c]) = held;
        cellOf(m_raw[c]) = held;
    }

    if (!m_filtered.empty()) {
        m_rangeRefreshIndex
            = m_rangeRefreshIndex + 1 >= int(m_filtered.size()) ? 0 : m_rangeRefreshIndex + 1;
        refreshRange(m_rangeRefreshIndex);
    }
}

void LogRing::widenRange(ColumnRange &r, double lo, double hi)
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

void LogRing::refreshRange(int column)
{
    Q_ASSERT_X(column < int(m_filtered.size()) && column < int(m_ids.size()),
               "LogRing::refreshRange", "column < columnCount() && column < channelCount()");
    // The rows in use are the first m_length entries whatever the ring's rotation, and min and
    // max do not care about order.
    const float *cells = m_filtered[std::size_t(column)].data();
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
    m_ranges[std::size_t(column)] = { { lo, hi }, true };
}

void LogRing::clear()
{
    m_length = 0;
    m_newest = 0;
    m_oldest = 0;
    std::fill(m_timestamps.begin(), m_timestamps.end(), 0);
    m_filtered.clear();
    m_raw.clear();
    for (ColumnRange &r : m_ranges)
        r = {};
    m_rangeRefreshIndex = 0;
    m_descents = 0;
    ++m_generation;
    m_rowSerial = 0;
    m_filter.reset();
}

void LogRing::replace(Contents &&contents)
{
    m_filter.reset();
    m_ids = std::move(contents.ids);
    m_columnOfSlot.clear();
    m_columnOf.clear();
    m_columnOf.reserve(qsizetype(m_ids.size()));
    for (std::size_t c = 0; c < m_ids.size(); ++c) {
        // A file may name a channel twice; the first column answers for it, as a search would.
        if (!m_columnOf.contains(m_ids[c]))
            m_columnOf.insert(m_ids[c], int(c));
    }
    m_latest.assign(m_ids.size(), std::numeric_limits<double>::quiet_NaN());
    m_filtered = std::move(contents.filtered);
    m_raw = std::move(contents.raw);
    m_ranges = std::move(contents.ranges);
    m_timestamps = std::move(contents.timestamps);
    m_length = int(m_timestamps.size());
    m_oldest = 0;
    m_newest = m_length == 0 ? 0 : m_length - 1;
    ++m_generation;
    m_rowSerial = quint64(m_length);
    m_descents = contents.descents;
}

bool LogRing::visitRows(quint64 generation, quint64 first, int count,
                        const std::vector<ZelkorId::Raw> &ids, const RowVisitor &visit) const
{
    std::vector<log22::Entry> entries;
    entries.reserve(ids.size());
    const quint64 end = first + quint64(count);
    const auto capacity = quint64(m_timestamps.size());
    if (generation != m_generation || count < 0 || capacity == 0 || end > m_rowSerial
        || first + quint64(m_length) < m_rowSerial || ids.size() > m_raw.size())
        return false;
    for (quint64 serial = first; serial < end; ++serial) {
        const auto r = std::size_t(serial % capacity);
        entries.clear();
        for (std::size_t c = 0; c < ids.size(); ++c) {
            const float v = m_raw[c][r];
            if (!std::isnan(v))
                entries.push_back({ ids[c], double(v) });
        }
        visit(m_timestamps[r], entries);
    }
    return true;
}
