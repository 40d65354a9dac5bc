/*
 * Connects the QML preferences view with the channel catalogue through one list model and a set of
 * slots. The view reads current values from the model and calls the slots to change them, passing
 * full channel ids and unit names.
 */
#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ChannelManager;
class ChannelPreferencesListModel;

// Presenter of the channel preferences view: forwards each change to the catalogue, which stores
// it in the preferences database and refreshes the rows it touched.
class ChannelPreferencesPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Can not create this class")
    Q_PROPERTY(QAbstractItemModel *channels READ channels NOTIFY channelsChanged)

public:
    // The manager is held as a plain pointer and is not deleted here, so it must outlive the
    // presenter's use of it.
    explicit ChannelPreferencesPresenter(ChannelManager *manager, QObject *parent = nullptr);

    QAbstractItemModel *channels() const { return m_channels; }

    // Read by ChannelPreferencesListModel to compute its added roles.
    ChannelManager *channelManager() const { return m_manager; }

Q_SIGNALS:
    void channelsChanged(QAbstractItemModel *channels);

public Q_SLOTS:
    void overrideChannelUnit(uint channelId, const QString &newUnitName);
    void overrideUnit(const QString &oldUnitName, const QString &newUnitName);
    QStringList conversionsForUnitName(const QString &unit) const;
    void overrideLowpassFilterHz(uint channelId, double hz);
    void clearLowpassFilterHz(uint channelId);
    void resetAllFilters();
    void overrideDecimalPlaces(uint channelId, int places);
    void resetDecimalPlaces(uint channelId);
    void setExportEnabled(uint channelId, bool enabled);

private:
    // The same object as m_model, held under the base type that the QML property exposes.
    QAbstractItemModel *m_channels = nullptr;
    ChannelManager *m_manager = nullptr;
    ChannelPreferencesListModel *m_model = nullptr;
};
