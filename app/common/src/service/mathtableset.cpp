/*
 * Turns serialized lookup tables into entries and computes their output channels from a store of
 * channel values. setTableConfig parses, validates and announces the entries; evaluate then walks
 * them in order, reads the axis values through slots cached in each entry and publishes what
 * lookup returns. A lookup clamps both inputs to their header ranges and interpolates between
 * neighbouring cells. Although evaluate is const, it writes that slot cache, so evaluations of one
 * set must not run concurrently.
 */
#include "mathtableset.h"

#include "channelproperties.h"
#include "channelpropertiessink.h"
#include "interpolation.h"
#include "mathslog.h"

#include <algorithm>
#include <cmath>

namespace {

bool isWildcard(ZelkorId::Raw id)
{
    return ZelkorId(id).index() == 255;
}

} // namespace

MathTableSet::MathTableSet(ChannelPropertiesSink *channelSink)
    : m_channelSink(channelSink)
{
}

bool MathTableSet::setTableConfig(const QByteArray &serializedTables)
{
    // Parsed into a local first, so a failure returns before the old configuration and entries are
    // touched; an empty array skips parsing and leaves this message empty.
    api::TableChannels parsed;
    if (!serializedTables.isEmpty()
        && !parsed.ParseFromArray(serializedTables.constData(), int(serializedTables.size()))) {
        qCWarning(lcMaths).nospace() << "[HalvoranTables] failed to parse table config ("
                                     << serializedTables.size() << " bytes)";
        return false;
    }
    m_tableConfig = std::move(parsed);

    // Rebuilding also drops the slot pointers cached by the old entries; new ones start with a
    // null resolvedIn and resolve on the next evaluation.
    m_entries.clear();
    m_entries.reserve(size_t(m_tableConfig.tablechannels_size()));
    int validCount = 0;
    for (const api::TableChannel &channel : m_tableConfig.tablechannels()) {
        MathTableEntry entry;
        entry.config = channel;
        entry.outputChannelId = channel.outputchannelid();
        entry.name = QString::fromStdString(channel.name());
        if (channel.has_table()) {
            const api::Table &table = channel.table();
            entry.rowChannelId = table.rowchannelid();
            entry.columnChannelId = table.columnchannelid();
            const bool wildcard = isWildcard(entry.outputChannelId)
                || isWildcard(entry.rowChannelId) || isWildcard(entry.columnChannelId);
            if (wildcard)
                qCInfo(lcMaths) << "[HalvoranTables] skipping wildcard table" << entry.name;
            // An axis channel of 0 does not make the table invalid: evaluate then feeds that axis
            // its first header.
            entry.valid = !wildcard && entry.outputChannelId != 0 && table.rows_size() > 0
                && (table.rowheaders_size() > 0 || table.columnheaders_size() > 0);
        }
        if (entry.valid)
            ++validCount;
        m_entries.push_back(std::move(entry));
    }

    publishOutputChannelProperties();
    qCInfo(lcMaths) << "[HalvoranTables] setTableConfig:" << m_entries.size() << "table(s),"
                    << validCount << "valid";
    return true;
}

void MathTableSet::publishOutputChannelProperties() const
{
    if (!m_channelSink)
        return;
    ChannelIdToProperties properties;
    for (const MathTableEntry &entry : m_entries) {
        if (!entry.valid)
            continue;
        ChannelProperties p;
        p.set_name(entry.name);
        properties.insert(ZelkorId(entry.outputChannelId), p);
    }
    if (!properties.isEmpty())
        m_channelSink->addChannelProperties(properties);
}

void MathTableSet::evaluate(MathChannelValues &values) const
{
    for (const MathTableEntry &entry : m_entries) {
        if (!entry.valid)
            continue;
        // The cache is keyed by the store's address alone, so a store must keep its slots in place
        // while it is in use; evaluating over another store resolves them again.
        if (entry.resolvedIn != &values) {
            entry.resolvedIn = &values;
            entry.outputSlot = values.slot(entry.outputChannelId);
            entry.rowSlot = entry.rowChannelId ? values.slot(entry.rowChannelId) : nullptr;
            entry.columnSlot = entry.columnChannelId ? values.slot(entry.columnChannelId) : nullptr;
        }
        // Only axes fed by live data decide whether a keepalive may republish the value.
        const bool liveRow = entry.rowSlot && !values.isConstant(*entry.rowSlot);
        const bool liveColumn = entry.columnSlot && !values.isConstant(*entry.columnSlot);
        // A table without a live axis, such as one fed by constants alone, skips this test and is
        // considered in every keepalive run.
        if (values.keepalive() && (liveRow || liveColumn)) {
            // Republishing a value whose axes stopped arriving would show it as live.
            const bool fresh = (liveRow && values.isFresh(*entry.rowSlot))
                || (liveColumn && values.isFresh(*entry.columnSlot));
            if (!fresh)
                continue;
        }
        const api::Table &table = entry.config.table();
        // The first header stands in for an axis without a channel: with row channel 0 and row
        // headers 10 and 20, the table is read at row 10.
        double rowInput = table.rowheaders_size() > 0 ? table.rowheaders(0) : 0.0;
        double columnInput = table.columnheaders_size() > 0 ? table.columnheaders(0) : 0.0;
        if (entry.rowSlot) {
            const double *v = values.value(*entry.rowSlot);
            if (!v)
                continue;
            rowInput = *v;
        }
        if (entry.columnSlot) {
            const double *v = values.value(*entry.columnSlot);
            if (!v)
                continue;
            columnInput = *v;
        }
        // NaN must stop here: both comparisons in clampToRange are false for it, so it would pass
        // through into the interpolation.
        if (!std::isfinite(rowInput) || !std::isfinite(columnInput))
            continue;
        const double v = lookup(table, columnInput, rowInput);
        if (!std::isfinite(v))
            continue;
        values.publish(*entry.outputSlot, v);
        // An output computed without a live axis is marked constant instead of fresh, because no
        // arriving data stands behind it.
        if (values.keepalive() && (liveRow || liveColumn))
            values.markFresh(*entry.outputSlot);
        else if (values.keepalive())
            values.markConstant(*entry.outputSlot);
    }
}

double MathTableSet::lookup(const api::Table &table, double columnInput, double rowInput)
{
    const auto &columns = table.columnheaders();
    const auto &rows = table.rowheaders();
    const int nc = columns.size();
    const int nr = rows.size();
    if (nc <= 0 || nr <= 0 || table.rows_size() == 0)
        return 0.0;

    // Clamping rules out extrapolation: with column headers 0, 10 and 20 an input of 25 becomes 20
    // and yields the last column's value.
    const double c = clampToRange(columnInput, columns[0], columns[nc - 1]);
    const double r = clampToRange(rowInput, rows[0], rows[nr - 1]);
    if (nc == 1 && nr == 1)
        return tableCell(table, 0, 0);
    if (nc == 1) {
        const int i = findSegment(rows, r, 0);
        const int i1 = std::min(i + 1, nr - 1);
        return interpolateLinear(rows[i], rows[i1], tableCell(table, i, 0), tableCell(table, i1, 0),
                                 r);
    }
    if (nr == 1) {
        const int j = findSegment(columns, c, 0);
        const int j1 = std::min(j + 1, nc - 1);
        return interpolateLinear(columns[j], columns[j1], tableCell(table, 0, j),
                                 tableCell(table, 0, j1), c);
    }
    const int j = findSegment(columns, c, 0);
    const int j1 = std::min(j + 1, nc - 1);
    const int i = findSegment(rows, r, 0);
    const int i1 = std::min(i + 1, nr - 1);
    // Interpolates along the columns in both neighbouring rows, then between the two results. With
    // columns 0 and 10, rows 0 and 100 and cells 1, 3 above 5, 7, the inputs c = 5 and r = 50 give
    // upper 2, lower 6 and the result 4.
    const double upper = interpolateLinear(columns[j], columns[j1], tableCell(table, i, j),
                                           tableCell(table, i, j1), c);
    const double lower = interpolateLinear(columns[j], columns[j1], tableCell(table, i1, j),
                                           tableCell(table, i1, j1), c);
    return interpolateLinear(rows[i], rows[i1], upper, lower, r);
}

// For ascending headers, returns the index of the lower header of the segment holding x. The
// result stops at n - 2, so index + 1 is still a header when there are two or more. With 0, 10, 20
// an x of 10 gives 1, and so does 20.
int MathTableSet::findSegment(const google::protobuf::RepeatedField<double> &headers, double x,
                              int hint)
{
    const int n = headers.size();
    if (n <= 1)
        return 0;
    int index = std::clamp(hint, 0, n - 2);
    while (index > 0 && x < headers[index])
        --index;
    while (index < n - 2 && x >= headers[index + 1])
        ++index;
    return index;
}

// A table may hold fewer rows or cells than it has headers, and the generated accessors need an
// index in range, so both are tested first.
double MathTableSet::tableCell(const api::Table &table, int row, int column)
{
    if (row < 0 || row >= table.rows_size())
        return 0.0;
    const api::TableRow &cells = table.rows(row);
    if (column < 0 || column >= cells.columns_size())
        return 0.0;
    return cells.columns(column);
}

double MathTableSet::clampToRange(double v, double a, double b)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}
