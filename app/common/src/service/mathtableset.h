#pragma once

#include "mathchannelvalues.h"
#include "messages.pb.h"
#include "zelkorid.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

class ChannelPropertiesSink;

struct MathTableEntry
{
    api::TableChannel config;
    ZelkorId::Raw outputChannelId = 0;
    ZelkorId::Raw rowChannelId = 0; // 0 when the entry has no table
    ZelkorId::Raw columnChannelId = 0; // 0 when the entry has no table
    bool valid = false;
    QString name;
    // The slots of the output and the axes, resolved on the first evaluation over a store; that
    // store must outlive the entry (the evaluator owns both).
    mutable const MathChannelValues *resolvedIn = nullptr;
    mutable MathChannelSlot *outputSlot = nullptr;
    mutable MathChannelSlot *rowSlot = nullptr;
    mutable MathChannelSlot *columnSlot = nullptr;
};

// The table channels: values looked up in user-edited tables, linearly (or bilinearly) between
// the cells neighbouring the inputs of one or two axis channels.
class MathTableSet
{
public:
    explicit MathTableSet(ChannelPropertiesSink *channelSink);

    // Empty bytes clear the tables. Bytes that do not parse are reported and change nothing;
    // returns whether the configuration was taken.
    bool setTableConfig(const QByteArray &serializedTables);

    // Computes every valid table channel once. In a keepalive run a table with axis channels is
    // computed only while one of them is fresh, and each output computed is marked fresh.
    void evaluate(MathChannelValues &values) const;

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

    ChannelPropertiesSink *m_channelSink = nullptr;
    api::TableChannels m_tableConfig;
    std::vector<MathTableEntry> m_entries;
};
