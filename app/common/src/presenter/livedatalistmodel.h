#pragma once

#include "channelslots.h"
#include "livevaluecells.h"
#include "realtimechanneldata.h"
#include "zelkorid.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <utility>
#include <vector>

class ChannelLookup;
class QTimer;

// The live data panel's list: one row per channel that has arrived, ordered by base identifier
// and then by raw identifier, with its name, value text, units, identifier, access level and
// ageing status. Keeps its own latest values and ages them by the value store's rule; texts
// come from the catalogue each time they are asked for.
class LiveDataListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole, // 256
        ValueRole,
        UnitsRole,
        ChannelIdRole,
        AccessLevelRole,
        StatusRole, // 261
    };
    Q_ENUM(Role)

    explicit LiveDataListModel(ChannelLookup *channels, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

public Q_SLOTS:
    void updateValues(qulonglong monotonicTimestampMs, QList<std::pair<ZelkorId, QVariant>> values);
    void setStatusAgingPaused(bool paused);
    void clear();
    QList<ZelkorId> allChannelIds() const { return m_channelIds; }

private Q_SLOTS:
    void scanChannelStatus();

private:
    qint64 currentTimeMs() const;
    RealtimeChannelData::ChannelStatus statusAt(ZelkorId id, ChannelSlots::Slot slot,
                                                qint64 nowMs) const;
    void rebuildRows();
    void allRowsChanged(const QList<int> &roles);

    // Per channel, indexed by its shared slot; a slot the list does not hold has `absent` as its
    // status and no row.
    static constexpr quint8 absent = 0xff;
    LiveValueCells m_values;
    std::vector<qint64> m_lastUpdateMs;
    std::vector<quint8> m_statuses;
    std::vector<int> m_rowOf; // position of each channel in m_channelIds, -1 for none
    qsizetype m_count = 0; // channels held
    QList<ZelkorId> m_channelIds;
    std::vector<ChannelSlots::Slot> m_rowSlots; // the slot of each row
    QElapsedTimer m_clock;
    QTimer *m_statusTimer = nullptr;
    QPointer<ChannelLookup> m_channels;
    bool m_agingPaused = false;
    qint64 m_pausedAtMs = 0;
};
