#pragma once

#include "zelkorid.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <utility>

class ChannelLookup;

// The ten newest telemetry events, newest first, for the event list of the live data drawer.
class LiveEventListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { NameRole = Qt::UserRole, ChannelIdRole, TimeStampRole };

    static constexpr int maxRows = 10;

    explicit LiveEventListModel(ChannelLookup *channels, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    void updateEvents(qulonglong monotonicTimestampMs, QList<std::pair<ZelkorId, QVariant>> events);
    void clear();

private:
    struct Row
    {
        ZelkorId id;
        qint64 timeMs = 0; // wall clock, ms since the epoch
    };

    QList<Row> m_rows;
    ChannelLookup *m_channels = nullptr;
};
