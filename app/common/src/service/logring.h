#pragma once

#include "channelfilter.h"
#include "channelrange.h"
#include "channelslots.h"
#include "livevalues.h"
#include "lowpassconstants.h"
#include "timestampms.h"
#include "zelkorid.h"

#include <QHash>
#include <QMutex>
#include <QReadWriteLock>
#include <atomic>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>
#include <vector>

class ChannelLookup;

// The storage of a ring's column: aligned to a cache line, so that a staged block of rows fills
// whole lines, and grown without being written (a default-constructed cell is left unset), so
// that the ring's reserved room is touched only by the rows that reach it.
template<class T> struct CellAllocator
{
    using value_type = T;
    static constexpr std::align_val_t Alignment { 64 };

    CellAllocator() noexcept = default;
    template<class U> CellAllocator(const CellAllocator<U> &) noexcept { }
    T *allocate(std::size_t n)
    {
        return static_cast<T *>(::operator new(n * sizeof(T), Alignment));
    }
    void deallocate(T *p, std::size_t) noexcept { ::operator delete(p, Alignment); }
    template<class U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
    template<class U, class... Args> void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const CellAllocator &, const CellAllocator &) noexcept { return true; }
};

namespace log22 {
struct Entry;
} // namespace log22

// The data logger's rows: one timestamp per row and, per channel, a column of filtered and one of
// raw floats, with each channel's newest filtered value and range. Live recording writes a row
// per batch into a ring of fixed capacity, low-passing each value by the constant of its channel's
// shared slot; a file's rows replace the ring whole (its capacity then is the file's length).
//
// A column holds only the rows in use; the rest of the ring's room is reserved and not touched
// until rows reach it. After a clear the channels stay known (with their held values) while
// their columns are empty; a column index may therefore lie at or beyond columnCount().
//
// Recording writes the newest rows row by row into a small staging block first and moves them
// into the columns a block at a time: written straight into 10,000 columns, one row's cells lie
// on 20,000 pages, a TLB and cache miss each. A column read through filtered() or raw() takes its
// staged cells first, so every reader sees every row.
//
// Not locked by itself: the owner takes lock() for writing around every change and for reading
// around every read, from any thread.
class LogRing
{
public:
    struct ColumnRange
    {
        ChannelRange range;
        bool set = false;
    };

    // One column's cells; resize() leaves new cells unset.
    using Cells = std::vector<float, CellAllocator<float>>;

    // A whole set of rows built elsewhere (a loaded file), in time order of storage from row 0.
    struct Contents
    {
        std::vector<ZelkorId::Raw> ids; // one per column
        std::vector<TimestampMs> timestamps;
        std::vector<Cells> filtered;
        std::vector<Cells> raw;
        std::vector<ColumnRange> ranges;
        int descents = 0;
    };

    LogRing(ChannelLookup *catalogue, int capacity);

    QReadWriteLock &lock() const { return m_lock; }

    // --- Changes; the caller holds the lock for writing ---

    // Writes the batch as the ring's new row at `time` (the oldest row leaves a full ring);
    // channels not in the batch hold their newest value in it. The batch is not empty.
    void append(TimestampMs time, const LiveValueList &values);
    // No rows, ranges or filter states; the channels and their newest values stay.
    void clear();
    void setCapacity(int rows) { m_timestamps.resize(std::size_t(rows)); }
    // The ring becomes exactly these rows (its capacity their count), the filter states reset.
    void replace(Contents &&contents);
    void resetFilter() { m_filter.reset(); }

    // --- Reads; the caller holds the lock ---

    int capacity() const { return int(m_timestamps.size()); }
    int length() const { return m_length; }
    int newestRow() const { return m_newest; }
    int oldestRow() const { return m_oldest; }
    // Storage row of the i-th row in use, oldest first.
    int rowAt(int i) const
    {
        const int r = m_oldest + i;
        return r >= m_length ? r - m_length : r;
    }
    // Steps back in time between neighbouring rows in use (oldest to newest). While there is
    // none the searches may bisect. Recording never steps back; a loaded file may.
    int descents() const { return m_descents; }
    // Bumped by every clear and replace.
    quint64 generation() const { return m_generation; }
    // Rows written since the last clear or replace: row n of them sits at n modulo the capacity.
    quint64 rowSerial() const { return m_rowSerial; }
    // The serial number of a storage row in use.
    quint64 serialOfRow(int row) const
    {
        const int offset = row >= m_oldest ? row - m_oldest : row + m_length - m_oldest;
        return m_rowSerial - quint64(m_length) + quint64(offset);
    }

    // Column of a channel, -1 when it never had one.
    int columnOf(ZelkorId::Raw id) const { return m_columnOf.value(id, -1); }
    // Channels known, and columns holding rows (fewer after a clear).
    std::size_t channelCount() const { return m_ids.size(); }
    std::size_t columnCount() const { return m_filtered.size(); }
    std::size_t rawColumnCount() const { return m_raw.size(); }
    const std::vector<ZelkorId::Raw> &ids() const { return m_ids; }
    const std::vector<TimestampMs> &timestamps() const { return m_timestamps; }
    const float *filtered(int column) const
    {
        settle(column);
        return m_filtered[std::size_t(column)].data();
    }
    const float *raw(int column) const
    {
        settle(column);
        return m_raw[std::size_t(column)].data();
    }
    // The newest filtered value of a channel's column (exact, in double), NaN while it has none.
    double latest(int column) const { return m_latest[std::size_t(column)]; }
    std::size_t latestCount() const { return m_latest.size(); }
    const ColumnRange &range(int column) const { return m_ranges[std::size_t(column)]; }

    // Visits the rows numbered [first, first + count) of generation `generation`, oldest first,
    // with the (id, raw value) entries of the first ids.size() columns without the empty cells;
    // the visitor may move the entries away. False, and nothing visited, when those rows are
    // gone: cleared, replaced, or overwritten by recording.
    using RowVisitor = std::function<void(TimestampMs time, std::vector<log22::Entry> &entries)>;
    bool visitRows(quint64 generation, quint64 first, int count,
                   const std::vector<ZelkorId::Raw> &ids, const RowVisitor &visit) const;

    static void widenRange(ColumnRange &range, double lo, double hi);

    // Rows staged at most before they move into the columns together: 16 floats fill one cache
    // line of a column.
    static constexpr int StageRows = 16;

private:
    void refreshRange(int column);
    void addColumns();

    // Staged rows, row by row (row j at j * m_stageWidth), filtered and raw: the storage rows
    // [first, first + rows).
    struct Stage
    {
        std::vector<float> filtered;
        std::vector<float> raw;
        int first = 0;
        int rows = 0;
    };
    bool staging() const { return m_stage.rows != 0 || m_draining.rows != 0; }
    // The stage, once its block ends, becomes the draining block, which moves into the columns
    // a share of them with each append, so that no one append pays for the whole block.
    void startDrain();
    void drainColumns(std::size_t end);
    // Moves every staged row into the columns; both stages are empty afterwards.
    void flushStage();
    void writeBlock(const Stage &stage, std::size_t column) const;
    // A full block's cells of TileColumns columns from `column` on, none of them settled.
    void writeTile(const Stage &stage, std::size_t column) const;
    bool anySettled(std::size_t column) const;
    static constexpr std::size_t TileColumns = 16;
    // Whether the column holds the staged rows too.
    bool settled(std::size_t column) const
    {
        return std::atomic_ref<quint64>(m_settledAt[column]).load(std::memory_order_acquire)
            == m_stageStamp;
    }
    void settle(int column) const
    {
        if (staging() && std::size_t(column) < m_stageWidth && !settled(std::size_t(column)))
            settleSlow(std::size_t(column));
    }
    void settleSlow(std::size_t column) const;
    void copyStaged(std::size_t column) const;

    std::vector<ZelkorId::Raw> m_ids;
    // Column of each channel, the same order as m_ids.
    QHash<ZelkorId::Raw, int> m_columnOf;
    // Column of each shared channel slot, -1 where not resolved yet; mirrors m_columnOf so the
    // recording path finds a column without a hash probe per value.
    std::vector<int> m_columnOfSlot;
    // Mutable: a reader moves a column's staged cells into it (under m_settleLock), which
    // changes no row's value.
    mutable std::vector<Cells> m_filtered;
    mutable std::vector<Cells> m_raw;
    std::vector<TimestampMs> m_timestamps;
    // Kept in double so the latest value reads back exactly; the hold writes its float image into
    // the cells.
    std::vector<double> m_latest;
    std::vector<ColumnRange> m_ranges;
    int m_rangeRefreshIndex = 0;
    int m_length = 0;
    int m_newest = 0;
    int m_oldest = 0;
    int m_descents = 0;
    quint64 m_generation = 0;
    quint64 m_rowSerial = 0;
    ChannelFilter m_filter;
    LowpassConstants m_lowpass;
    // The float image of each channel's latest value: the cell of a row the channel has no value
    // in, filtered and raw.
    std::vector<float> m_held;
    // Scratch of append: the column and shared slot of each pair of the batch.
    std::vector<int> m_positions;
    std::vector<ChannelSlots::Slot> m_slots;
    // The newest rows; the block before them while it drains (columns below m_drainNext
    // hold it already).
    Stage m_stage;
    Stage m_draining;
    std::size_t m_drainNext = 0;
    std::size_t m_stageWidth = 0;
    // Bumped by every append; a column whose m_settledAt equals it holds the staged rows. Never
    // reset, so an old mark never matches again.
    quint64 m_stageStamp = 0;
    mutable std::vector<quint64> m_settledAt;
    // The room each column has reserved, so that settling a column never moves it.
    std::size_t m_columnRoom = 0;
    mutable QMutex m_settleLock;
    mutable QReadWriteLock m_lock;
};
