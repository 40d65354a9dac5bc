#pragma once

#include "channelrange.h"
#include "conversionfactors.h"
#include "livevalues.h"
#include "timestampms.h"
#include "zelkorid.h"

#include <optional>
#include <vector>

class LogRing;

// What the plots, the cursor read-outs and the clips ask of the logger's rows. The caller holds
// the ring's lock (for reading is enough) and has looked up the channel's unit conversion, if
// any, before taking it; values come back converted by it.
namespace logqueries {

// Samples inside [start - padMs, end + padMs], oldest first, never the newest row. With times,
// out interleaves (time - end, value). When that leaves two floats or fewer, out becomes the
// level line (start - end, latest, 0, latest) over the window; nothing for an unknown channel.
void series(const LogRing &ring, ZelkorId::Raw id, TimestampMs start, TimestampMs end,
            TimestampMs padMs, const std::optional<ConversionFactors> &cv, std::vector<float> &out,
            bool withTime);
// Samples back from the newest row until one is older than end - spanMs, newest first.
void recentSeries(const LogRing &ring, ZelkorId::Raw id, TimestampMs end, TimestampMs spanMs,
                  const std::optional<ConversionFactors> &cv, std::vector<float> &out,
                  bool withTime);

// The channel's range widened by 5 % each way, unconverted; nothing while it has none.
std::optional<ChannelRange> paddedRange(const LogRing &ring, ZelkorId::Raw id);
// The newest filtered value, and the filtered value of the row nearest the time (ties to the
// older row); nothing when there is none.
std::optional<double> latest(const LogRing &ring, ZelkorId::Raw id,
                             const std::optional<ConversionFactors> &cv);
std::optional<double> valueAt(const LogRing &ring, ZelkorId::Raw id, TimestampMs time,
                              const std::optional<ConversionFactors> &cv);
// Whether the ring has rows and the channel a newest value.
bool hasLatest(const LogRing &ring, ZelkorId::Raw id);
// Whether the row nearest the time holds a value of the channel.
bool hasValueAt(const LogRing &ring, ZelkorId::Raw id, TimestampMs time);

// The storage row of the column nearest the time by the cursor's 32-bit distance (ties to the
// older row), -1 when the column has no value: the scan of every row, and the same answer
// bisected where the ring allows it.
int nearestRowScan(const LogRing &ring, int column, TimestampMs time);
int nearestRow(const LogRing &ring, int column, TimestampMs time);
// The filtered value of every channel with a column at the row nearest the time, unconverted.
LiveValueList valuesAt(const LogRing &ring, TimestampMs time);

struct RowRange
{
    int firstRow = 0;
    int count = 0;
};
// Rows of a ring whose timestamps lie inside [start, end], in time order from firstRow.
RowRange findRows(const std::vector<TimestampMs> &timestamps, int length, int oldestRow,
                  TimestampMs start, TimestampMs end);

} // namespace logqueries
