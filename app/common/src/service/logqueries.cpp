#include "logqueries.h"

#include "logring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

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

std::int64_t distance32(TimestampMs a, TimestampMs b)
{
    const auto diff
        = std::int32_t(std::uint32_t(std::uint64_t(a)) - std::uint32_t(std::uint64_t(b)));
    return std::abs(std::int64_t(diff));
}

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

namespace logqueries {

void series(const LogRing &ring, ZelkorId::Raw id, TimestampMs start, TimestampMs end,
            TimestampMs padMs, const std::optional<ConversionFactors> &cv, std::vector<float> &out,
            bool withTime)
{
    out.clear();
    const int column = ring.columnOf(id);
    if (column < 0)
        return;
    const ConversionFactors factors = cv.value_or(ConversionFactors {});
    const int length = ring.length();
    const int oldestRow = ring.oldestRow();
    out.reserve(std::size_t(2 * length));
    if (column < int(ring.columnCount()) && length > 1 && ring.descents() == 0) {
        const float *cells = ring.filtered(column);
        const TimestampMs *times = ring.timestamps().data();
        const TimestampMs lo = start - padMs;
        const TimestampMs hi = end + padMs;
        // In time order the window is one stretch of logical rows (every row but the newest,
        // oldest first), found by bisection; in storage it is at most two runs.
        const int count = length - 1;
        const auto rowAt = [oldestRow, length](int i) {
            const int r = oldestRow + i;
            return r >= length ? r - length : r;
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
            const int firstRun = std::min(last - first, length - from);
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
    } else if (column < int(ring.columnCount()) && length > 1) {
        const float *cells = ring.filtered(column);
        const TimestampMs *times = ring.timestamps().data();
        const TimestampMs lo = start - padMs;
        const TimestampMs hi = end + padMs;
        // Every row but the newest, oldest first: up to the end of the storage, then from row 0.
        const int count = length - 1;
        const int firstRun = std::min(count, length - oldestRow);
        dispatch(withTime, cv.has_value(), [&](auto time, auto convert) {
            appendWindow<decltype(time)::value, decltype(convert)::value>(
                out, cells, times, oldestRow, oldestRow + firstRun, lo, hi, end, factors);
            appendWindow<decltype(time)::value, decltype(convert)::value>(
                out, cells, times, 0, count - firstRun, lo, hi, end, factors);
        });
    }
    if (withTime && out.size() >= 4 && out[out.size() - 2] < 0)
        out[out.size() - 2] = 0; // the trace reaches the end of the window
    if (out.size() <= 2) {
        const double latest = ring.latest(column);
        const float v = std::isnan(latest)
            ? 0.0f
            : (cv ? float(applyConversion(*cv, latest)) : float(latest));
        out.assign({ float(start - end), v, 0.0f, v });
    }
}

void recentSeries(const LogRing &ring, ZelkorId::Raw id, TimestampMs end, TimestampMs spanMs,
                  const std::optional<ConversionFactors> &cv, std::vector<float> &out,
                  bool withTime)
{
    out.clear();
    const int column = ring.columnOf(id);
    const int length = ring.length();
    if (column < 0 || column >= int(ring.columnCount()) || length < 2)
        return;
    const ConversionFactors factors = cv.value_or(ConversionFactors {});
    const int oldestRow = ring.oldestRow();
    const int newestRow = ring.newestRow();
    out.reserve(std::size_t(2 * length));
    const float *cells = ring.filtered(column);
    const TimestampMs *times = ring.timestamps().data();
    const TimestampMs lo = end - spanMs;
    if (ring.descents() == 0) {
        // In time order the walk's rows are those from the first at or after lo (never the
        // oldest) to the newest: bisected, then written newest first, at most two runs.
        const auto rowAt = [oldestRow, length](int i) {
            const int r = oldestRow + i;
            return r >= length ? r - length : r;
        };
        int a = 1, b = length;
        while (a < b) {
            const int mid = a + (b - a) / 2;
            if (times[rowAt(mid)] < lo)
                a = mid + 1;
            else
                b = mid;
        }
        const int rows = length - a;
        if (rows == 0)
            return;
        const int firstRun = std::min(rows, newestRow + 1);
        out.resize(std::size_t(2 * rows));
        float *o = out.data();
        dispatch(withTime, cv.has_value(), [&](auto time, auto convert) {
            o = appendRowsNewestFirst<decltype(time)::value, decltype(convert)::value>(
                o, cells, times, newestRow, newestRow - firstRun + 1, end, factors);
            o = appendRowsNewestFirst<decltype(time)::value, decltype(convert)::value>(
                o, cells, times, length - 1, length - (rows - firstRun), end, factors);
        });
        out.resize(std::size_t(o - out.data()));
        return;
    }
    // Every row but the oldest, newest first: down to row 0, then down from the storage's end.
    const int count = length - 1;
    const int firstRun = std::min(count, newestRow + 1);
    dispatch(withTime, cv.has_value(), [&](auto time, auto convert) {
        if (appendRecent<decltype(time)::value, decltype(convert)::value>(
                out, cells, times, newestRow, newestRow - firstRun + 1, lo, end, factors))
            appendRecent<decltype(time)::value, decltype(convert)::value>(
                out, cells, times, length - 1, length - (count - firstRun), lo, end, factors);
    });
}

std::optional<ChannelRange> paddedRange(const LogRing &ring, ZelkorId::Raw id)
{
    const int column = ring.columnOf(id);
    if (column < 0 || !ring.range(column).set)
        return std::nullopt;
    const ChannelRange r = ring.range(column).range;
    const double margin = 0.05 * (r.max - r.min);
    return ChannelRange { r.min - margin, r.max + margin };
}

std::optional<double> latest(const LogRing &ring, ZelkorId::Raw id,
                             const std::optional<ConversionFactors> &cv)
{
    const int column = ring.columnOf(id);
    if (column < 0 || std::isnan(ring.latest(column)))
        return std::nullopt;
    const double v = ring.latest(column);
    return cv ? applyConversion(*cv, v) : v;
}

std::optional<double> valueAt(const LogRing &ring, ZelkorId::Raw id, TimestampMs time,
                              const std::optional<ConversionFactors> &cv)
{
    const int column = ring.columnOf(id);
    if (column < 0 || column >= int(ring.columnCount()) || ring.length() == 0)
        return std::nullopt;
    const int row = nearestRowScan(ring, column, time);
    if (row < 0)
        return std::nullopt;
    const float v = ring.filtered(column)[row];
    return cv ? applyConversion(*cv, double(v)) : double(v);
}

bool hasLatest(const LogRing &ring, ZelkorId::Raw id)
{
    const int column = ring.columnOf(id);
    return ring.length() > 0 && column >= 0 && std::size_t(column) < ring.latestCount()
        && !std::isnan(ring.latest(column));
}

bool hasValueAt(const LogRing &ring, ZelkorId::Raw id, TimestampMs time)
{
    const int column = ring.columnOf(id);
    if (column < 0 || column >= int(ring.columnCount()) || ring.length() == 0)
        return false;
    const int row = nearestRowScan(ring, column, time);
    return row >= 0 && !std::isnan(ring.filtered(column)[row]);
}

int nearestRowScan(const LogRing &ring, int column, TimestampMs time)
{
    const float *cells = ring.filtered(column);
    const TimestampMs *times = ring.timestamps().data();
    const int length = ring.length();
    int best = -1;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    int r = ring.oldestRow();
    for (int i = 0; i < length; ++i, ++r) {
        if (r == length)
            r = 0;
        if (std::isnan(cells[r]))
            continue;
        const std::int64_t d = distance32(times[r], time);
        if (d < bestDistance) {
            bestDistance = d;
            best = r;
        }
    }
    return best;
}

int nearestRow(const LogRing &ring, int column, TimestampMs time)
{
    const int length = ring.length();
    if (length == 0)
        return -1;
    const TimestampMs *times = ring.timestamps().data();
    const auto rowAt = [&ring](int i) { return ring.rowAt(i); };
    const TimestampMs first = times[rowAt(0)];
    const TimestampMs last = times[rowAt(length - 1)];
    // Bisecting needs rows in time order, and the 32-bit distance to agree with the true one
    // for every row, which holds when both ends of the ring lie within 2^31 ms of the time.
    if (ring.descents() != 0 || farApart(time, first) || farApart(last, time))
        return nearestRowScan(ring, column, time);

    const float *cells = ring.filtered(column);
    // First logical row at or after the time.
    int lo = 0;
    int hi = length;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (times[rowAt(mid)] < time)
            lo = mid + 1;
        else
            hi = mid;
    }
    int after = -1;
    for (int i = lo; i < length; ++i) {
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
        const TimestampMs t = times[r];
        before = r;
        for (int j = i - 1; j >= 0 && times[rowAt(j)] == t; --j) {
            if (!std::isnan(cells[rowAt(j)]))
                before = rowAt(j);
        }
        break;
    }
    if (before < 0)
        return after;
    if (after < 0)
        return before;
    return distance32(times[before], time) <= distance32(times[after], time) ? before : after;
}

LiveValueList valuesAt(const LogRing &ring, TimestampMs time)
{
    LiveValueList values;
    const std::size_t columns = std::min(ring.channelCount(), ring.columnCount());
    values.reserve(qsizetype(columns));
    for (std::size_t c = 0; c < columns; ++c) {
        const int row = nearestRow(ring, int(c), time);
        if (row >= 0)
            values.append({ ZelkorId(ring.ids()[c]), QVariant(ring.filtered(int(c))[row]) });
    }
    return values;
}

RowRange findRows(const std::vector<TimestampMs> &timestamps, int length, int oldestRow,
                  TimestampMs start, TimestampMs end)
{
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

} // namespace logqueries
