#pragma once

#include "livevalues.h"
#include "messages.pb.h"
#include "zelkorid.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <vector>

class ChannelManager;

// The values one batch run of the maths work reads and writes: what this batch wrote (its event
// values, constants, table and maths outputs) over the last values of earlier batches, which are
// read in place rather than copied for every batch. Writes through publish() also reach the
// batch: the first pair with the identifier takes the value, or a pair is appended; the position
// of each identifier's first pair is kept in a hash, so no write searches the batch.
class MathWorkingValues
{
public:
    MathWorkingValues(const QHash<ZelkorId::Raw, double> &lastValues, LiveValueList &batch,
                      qsizetype expectedWrites);

    const double *find(ZelkorId::Raw id) const
    {
        if (!m_written.isEmpty()) {
            const auto it = m_written.constFind(id);
            if (it != m_written.constEnd())
                return &it.value();
        }
        const auto it = m_lastValues.constFind(id);
        return it == m_lastValues.constEnd() ? nullptr : &it.value();
    }
    bool contains(ZelkorId::Raw id) const { return find(id) != nullptr; }

    // A value of this batch only, for the batch's own lookups (an event value, a constant).
    void set(ZelkorId::Raw id, double value) { m_written.insert(id, value); }
    // set(), then the batch's first pair with the identifier becomes the value, or one is
    // appended.
    void publish(ZelkorId::Raw id, double value);
    // The batch's pair at `index` is the first with its identifier unless an earlier one was.
    void notePosition(ZelkorId::Raw id, qsizetype index)
    {
        if (!m_positions.contains(id))
            m_positions.insert(id, index);
    }

    LiveValueList &batch() { return m_batch; }

private:
    const QHash<ZelkorId::Raw, double> &m_lastValues;
    LiveValueList &m_batch;
    QHash<ZelkorId::Raw, double> m_written;
    QHash<ZelkorId::Raw, qsizetype> m_positions;
};

// Which computed channels a keepalive run may republish. A keepalive batch carries no telemetry,
// so a computed value only counts as live while something it is computed from still is: an input
// channel that arrived in a live batch less than the stale threshold ago, a setup constant, or an
// output this run has already republished.
class MathKeepaliveFreshness
{
public:
    MathKeepaliveFreshness(const QHash<ZelkorId::Raw, qint64> &arrivalsMs,
                           const QHash<ZelkorId::Raw, double> &constants, qint64 nowMs,
                           qint64 staleThresholdMs);

    bool isFresh(ZelkorId::Raw id) const;
    void markFresh(ZelkorId::Raw id) { m_freshOutputs.insert(id); }

private:
    const QHash<ZelkorId::Raw, qint64> &m_arrivalsMs;
    const QHash<ZelkorId::Raw, double> &m_constants;
    qint64 m_nowMs;
    qint64 m_staleThresholdMs;
    QSet<ZelkorId::Raw> m_freshOutputs;
};

struct MathTableEntry
{
    api::TableChannel config;
    ZelkorId::Raw outputChannelId = 0;
    ZelkorId::Raw rowChannelId = 0; // 0 when the entry has no table
    ZelkorId::Raw columnChannelId = 0; // 0 when the entry has no table
    bool valid = false;
    QString name;
};

// The table channels: values looked up in user-edited tables, linearly (or bilinearly) between
// the cells neighbouring the inputs of one or two axis channels.
class MathTableSet
{
public:
    explicit MathTableSet(ChannelManager *channelManager);

    // Empty bytes clear the tables. Bytes that do not parse are reported and change nothing;
    // returns whether the configuration was taken.
    bool setTableConfig(const QByteArray &serializedTables);

    // Computes every valid table channel once. With `freshness` (a keepalive run) a table with
    // axis channels is computed only while one of them is fresh, and each output computed is
    // marked fresh.
    void evaluate(MathWorkingValues &values, MathKeepaliveFreshness *freshness = nullptr) const;

    // Invalid entries count: an entry is kept even when it can never be computed.
    bool hasEntries() const { return !m_entries.empty(); }
    const std::vector<MathTableEntry> &entries() const { return m_entries; }
    const api::TableChannels &tableConfig() const { return m_tableConfig; }

    // Announces the valid entries' outputs to the catalogue, which adds only identifiers it does
    // not know yet; callable again after a catalogue reload.
    void publishOutputChannelProperties() const;

    // Column input c, row input r; inputs outside the headers are clamped to them, missing
    // cells read as 0.
    static double lookup(const api::Table &table, double columnInput, double rowInput);

private:
    static int findSegment(const google::protobuf::RepeatedField<double> &headers, double x,
                           int hint);
    static double tableCell(const api::Table &table, int row, int column);
    static double clampToRange(double v, double a, double b);

    ChannelManager *m_channelManager = nullptr;
    api::TableChannels m_tableConfig;
    std::vector<MathTableEntry> m_entries;
};
