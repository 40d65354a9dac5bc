#pragma once

#include "channelrecord.h"

#include <QAbstractListModel>
#include <QList>

// Read-only list over one of the catalogue's record lists. The model neither owns nor copies the
// list: the catalogue keeps it alive and calls setChannels after every structural change.
class ChannelListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ChannelListModel(QObject *parent = nullptr);

    void setChannels(const QList<ChannelRecord> *channels);
    // Tells the views that the record at row changed in place (every role).
    void notifyRowChanged(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const QList<ChannelRecord> *m_channels = nullptr;
};
