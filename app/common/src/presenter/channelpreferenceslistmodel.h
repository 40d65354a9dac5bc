#pragma once

#include <QIdentityProxyModel>

class ChannelPreferencesPresenter;

// The catalogue's fixed channels with the preference roles of the channel preferences view.
// The extra roles are computed from the catalogue when asked, never cached.
class ChannelPreferencesListModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    enum Role {
        AvailableUnitsRole = 284,
        LowpassFilterHzRole,
        DecimalPlacesRole,
        ExportEnabledRole,
    };

    ChannelPreferencesListModel(ChannelPreferencesPresenter *presenter, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    ChannelPreferencesPresenter *m_presenter = nullptr;
};
