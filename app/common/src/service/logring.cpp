#include "logring.h"

#include "livevalues.h"
#include "log22.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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
                m_held.push_back(NaN);
                m_ranges.emplace_back();
            }
            column = *it;
        }
        m_positions[std::size_t(i)] = column;
        m_slots[std::size_t(i)] = slot;
    }
    Q_ASSERT_X(m_positions.size() == std::size_t(values.size()), "LogRing::append",
               "positions.size() == values.size()");
    if (m_stageWidth != m_ids.size() || m_filtered.size() < m_ids.size()
        || m_raw.size() < m_ids.size() || m_columnRoom < std::size_t(capacity))
        addColumns();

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
    ++m_rowSerial;
    m_timestamps[std::size_t(m_newest)] = time;
    if (hadRows && m_length > 1 && time < previous)
        ++m_descents;

    // A block starts at a multiple of StageRows (a cache line of each column), and holds
    // neighbouring storage rows only.
    if (m_stage.rows > 0
        && (m_stage.rows == StageRows || m_newest != m_stage.first + m_stage.rows
            || m_newest % StageRows == 0))
        startDrain();
    if (m_draining.rows > 0) {
        // A share that drains the block before the stage fills again, in whole tiles.
        const std::size_t share = ((m_stageWidth + StageRows - 1) / StageRows + TileColumns - 1)
            / TileColumns * TileColumns;
        drainColumns(std::min(m_stageWidth, m_drainNext + share));
    }
    if (m_stage.rows == 0)
        m_stage.first = m_newest;
    const std::size_t width = m_stageWidth;
    float *filteredRow = m_stage.filtered.data() + std::size_t(m_stage.rows) * width;
    float *rawRow = m_stage.raw.data() + std::size_t(m_stage.rows) * width;
    // Every channel holds its last value in this row unless the batch brings one; a channel
    // named twice in the batch keeps its last pair, as the cells are written in order.
    std::memcpy(filteredRow, m_held.data(), width * sizeof(float));
    std::memcpy(rawRow, m_held.data(), width * sizeof(float));
    for (qsizetype i = 0; i < values.size(); ++i) {
        const std::size_t c = std::size_t(m_positions[std::size_t(i)]);
        const ChannelSlots::Slot slot = m_slots[std::size_t(i)];
        const QVariant &value = values.at(i).second;
        const float v = livevalues::holdsDouble(value) ? float(livevalues::heldDouble(value))
                                                       : value.toFloat();
        if (!std::isfinite(v)) {
            filteredRow[c] = NaN;
        } else {
            const double f = m_filter.filterSlot(slot, quint64(time), double(v),
                                                 m_lowpass.at(slot, values.at(i).first));
            widenRange(m_ranges[c], f, f);
            filteredRow[c] = float(f);
            m_held[c] = float(f);
            m_latest[c] = f;
        }
        rawRow[c] = v;
    }
    ++m_stage.rows;
    ++m_stageStamp;

    if (!m_filtered.empty()) {
        m_rangeRefreshIndex
            = m_rangeRefreshIndex + 1 >= int(m_filtered.size()) ? 0 : m_rangeRefreshIndex + 1;
        refreshRange(m_rangeRefreshIndex);
    }
}

void LogRing::addColumns()
{
    // The staged rows belong to the columns as they were.
    flushStage();
    const std::size_t room = m_timestamps.size();
    if (m_columnRoom < room) {
        for (Cells &column : m_filtered)
            column.reserve(room);
        for (Cells &column : m_raw)
            column.reserve(room);
        m_columnRoom = room;
    }
    // A column holds the rows in use; the rest of the ring's room is reserved but not touched
    // until rows reach it, so 10,000 channels do not fill gigabytes on their first batch.
    const auto addColumn = [&](std::vector<Cells> &columns) {
        Cells &column = columns.emplace_back();
        column.reserve(room);
        column.assign(std::size_t(m_length), NaN);
    };
    while (m_filtered.size() < m_ids.size())
        addColumn(m_filtered);
    while (m_raw.size() < m_ids.size())
        addColumn(m_raw);
    m_stageWidth = m_ids.size();
    for (Stage *stage : { &m_stage, &m_draining }) {
        stage->filtered.resize(m_stageWidth * StageRows);
        stage->raw.resize(m_stageWidth * StageRows);
    }
    m_settledAt.resize(m_stageWidth, 0);
}

namespace {

// Writes n cells from `first` on; the column holds at least the rows before `first` and has the
// room reserved.
void writeCells(LogRing::Cells &column, std::size_t first, const float *cells, std::size_t n)
{
    if (column.size() < first)
        column.resize(first, NaN);
    if (column.size() < first + n)
        column.resize(first + n); // unset until written here
    std::memcpy(column.data() + first, cells, n * sizeof(float));
}

// A whole staged block: whole cache lines of the column, written around the caches (their old
// contents are never read, and the lines would only push others out).
void writeLines(LogRing::Cells &column, std::size_t first, const float *cells)
{
    constexpr std::size_t n = LogRing::StageRows;
    static_assert(n * sizeof(float) % 64 == 0);
    if (column.size() < first + n)
        column.resize(first + n); // unset until written here
    float *line = column.data() + first;
#if defined(__SSE2__)
    for (std::size_t i = 0; i < n; i += 4)
        _mm_stream_ps(line + i, _mm_loadu_ps(cells + i));
#else
    std::memcpy(line, cells, n * sizeof(float));
#endif
}

} // namespace

void LogRing::writeBlock(const Stage &stage, std::size_t column) const
{
    const auto n = std::size_t(stage.rows);
    const auto first = std::size_t(stage.first);
    const std::size_t width = m_stageWidth;
    // A full block at a line's start goes out as whole lines; any other is copied.
    const bool lines = n == StageRows && first % 16 == 0;
    const auto write = [&](const std::vector<float> &staged, Cells &into) {
        float cells[StageRows] = {};
        for (std::size_t j = 0; j < n; ++j)
            cells[j] = staged[j * width + column];
        if (lines)
            writeLines(into, first, cells);
        else
            writeCells(into, first, cells, n);
    };
    write(stage.filtered, m_filtered[column]);
    write(stage.raw, m_raw[column]);
}

void LogRing::writeTile(const Stage &stage, std::size_t column) const
{
#if defined(__SSE2__)
    // Sixteen neighbouring columns of a full block at a line's start: each staged row gives one
    // line of the tile, transposed four by four in registers, so that every staged cell is read
    // once as part of a whole vector and each column's line goes out whole before the next.
    constexpr std::size_t n = StageRows;
    const auto first = std::size_t(stage.first);
    const std::size_t width = m_stageWidth;
    const auto write = [&](const std::vector<float> &staged, std::vector<Cells> &columns) {
        const float *tile = staged.data() + column;
        for (std::size_t c = 0; c < n; c += 4) {
            float *lines[4];
            for (std::size_t k = 0; k < 4; ++k) {
                Cells &into = columns[column + c + k];
                if (into.size() < first + n)
                    into.resize(first + n); // unset until written here
                lines[k] = into.data() + first;
            }
            for (std::size_t r = 0; r < n; r += 4) {
                __m128 a = _mm_loadu_ps(tile + r * width + c);
                __m128 b = _mm_loadu_ps(tile + (r + 1) * width + c);
                __m128 d = _mm_loadu_ps(tile + (r + 2) * width + c);
                __m128 e = _mm_loadu_ps(tile + (r + 3) * width + c);
                _MM_TRANSPOSE4_PS(a, b, d, e);
                _mm_stream_ps(lines[0] + r, a);
                _mm_stream_ps(lines[1] + r, b);
                _mm_stream_ps(lines[2] + r, d);
                _mm_stream_ps(lines[3] + r, e);
            }
        }
    };
    write(stage.filtered, m_filtered);
    write(stage.raw, m_raw);
#else
    for (std::size_t c = column; c < column + TileColumns; ++c)
        writeBlock(stage, c);
#endif
}

void LogRing::copyStaged(std::size_t column) const
{
    if (m_draining.rows > 0 && column >= m_drainNext)
        writeBlock(m_draining, column);
    if (m_stage.rows > 0)
        writeBlock(m_stage, column);
}

bool LogRing::anySettled(std::size_t column) const
{
    for (std::size_t c = column; c < column + TileColumns; ++c) {
        if (settled(c))
            return true;
    }
    return false;
}

void LogRing::settleSlow(std::size_t column) const
{
    // Readers share the ring's lock; the first to read a column moves its staged cells.
    QMutexLocker locker(&m_settleLock);
    if (settled(column))
        return;
    copyStaged(column);
#if defined(__SSE2__)
    _mm_sfence();
#endif
    std::atomic_ref<quint64>(m_settledAt[column]).store(m_stageStamp, std::memory_order_release);
}

void LogRing::drainColumns(std::size_t end)
{
    if (m_draining.rows == 0)
        return;
    const bool lines = m_draining.rows == StageRows && m_draining.first % StageRows == 0;
    for (std::size_t c = m_drainNext; c < end;) {
        if (lines && c % TileColumns == 0 && c + TileColumns <= end && !anySettled(c)) {
            writeTile(m_draining, c);
            c += TileColumns;
            continue;
        }
        // A column a reader has settled since the last row holds the block already.
        if (!settled(c))
            writeBlock(m_draining, c);
        ++c;
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
    m_drainNext = end;
    if (m_drainNext >= m_stageWidth)
        m_draining.rows = 0;
}

void LogRing::startDrain()
{
    drainColumns(m_stageWidth);
    std::swap(m_stage, m_draining);
    m_stage.rows = 0;
    m_drainNext = 0;
}

void LogRing::flushStage()
{
    drainColumns(m_stageWidth);
    if (m_stage.rows > 0) {
        for (std::size_t c = 0; c < m_stageWidth; ++c) {
            if (!settled(c))
                writeBlock(m_stage, c);
        }
#if defined(__SSE2__)
        _mm_sfence();
#endif
    }
    m_stage.rows = 0;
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
    const float *cells = filtered(column);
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
    m_stage.rows = 0;
    m_draining.rows = 0;
    m_drainNext = 0;
    m_stageWidth = 0;
    m_columnRoom = 0;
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
    m_held.assign(m_ids.size(), NaN);
    m_stage.rows = 0;
    m_draining.rows = 0;
    m_drainNext = 0;
    m_stageWidth = 0;
    m_columnRoom = 0;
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
    // Rows older than the staged ones are in the columns already.
    const bool staged = end > m_rowSerial - quint64(m_stage.rows + m_draining.rows);
    std::vector<const float *> columns(ids.size());
    for (std::size_t c = 0; c < ids.size(); ++c)
        columns[c] = staged ? raw(int(c)) : m_raw[c].data();
    for (quint64 serial = first; serial < end; ++serial) {
        const auto r = std::size_t(serial % capacity);
        entries.clear();
        for (std::size_t c = 0; c < ids.size(); ++c) {
            const float v = columns[c][r];
            if (!std::isnan(v))
                entries.push_back({ ids[c], double(v) });
        }
        visit(m_timestamps[r], entries);
    }
    return true;
}
