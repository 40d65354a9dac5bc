#pragma once

#include "outputchannelconflictvalidator.h"

#include <QAbstractListModel>
#include <QList>

// The current output-channel conflicts for QML, one row per channel in the presenter's order.
// Read-only; every change of the list is one model reset.
class OutputChannelConflictListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        ChannelIdRole = Qt::UserRole + 1,
        ChannelNameRole,
        WriterCountRole,
        WritersRole,
        SummaryRole,
    };
    Q_ENUM(Roles)

    explicit OutputChannelConflictListModel(QObject *parent = nullptr);
    ~OutputChannelConflictListModel() override;

    void setConflicts(QList<OutputChannelConflict> conflicts);
    const QList<OutputChannelConflict> &conflicts() const { return m_conflicts; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The writers' locations as bullet lines, for the summary role and the toasts.
    static QString summary(const OutputChannelConflict &conflict);

private:
    QList<OutputChannelConflict> m_conflicts;
};
