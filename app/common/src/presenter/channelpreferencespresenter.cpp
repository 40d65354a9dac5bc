/*
 * Logs each preference change asked for by the view and hands it to the catalogue. It keeps no
 * preference values: the catalogue updates its records, and the change comes back to the view
 * through the list model built here over the fixed channels. Most changes are made for a base id,
 * while the export mark is set for one full channel id.
 */
#include "channelpreferencespresenter.h"

#include "cataloguelog.h"
#include "channelmanager.h"
#include "channelpreferenceslistmodel.h"

namespace {

// Keeps the low 16 bits, dropping the instance and flag bits: 0x00021234 becomes 0x1234, so a
// preference is shared by the instances of a channel.
uint16_t baseIdOf(uint channelId)
{
    return uint16_t(channelId & 0xFFFFu);
}

} // namespace

ChannelPreferencesPresenter::ChannelPreferencesPresenter(ChannelManager *manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
{
    // The model asks this presenter for the catalogue on each read, so m_manager is set before it.
    // Without a manager the model has no source and stays empty.
    m_model = new ChannelPreferencesListModel(this, this);
    if (m_manager)
        m_model->setSourceModel(m_manager->fixedChannels());
    m_channels = m_model;
    Q_EMIT channelsChanged(m_channels);
}

void ChannelPreferencesPresenter::overrideChannelUnit(uint channelId, const QString &newUnitName)
{
    qCInfo(lcCatalogue) << "Unit change request" << channelId << newUnitName;
    m_manager->setUnitsOverride(baseIdOf(channelId), newUnitName);
}

void ChannelPreferencesPresenter::overrideUnit(const QString &oldUnitName,
                                               const QString &newUnitName)
{
    qCInfo(lcCatalogue) << "Unit change request" << oldUnitName << newUnitName;
    m_manager->replaceUnitsOverride(oldUnitName, newUnitName);
}

QStringList ChannelPreferencesPresenter::conversionsForUnitName(const QString &unit) const
{
    const UnitConversion &tables = m_manager->conversionTables();
    const int id = tables.unitId(unit);
    // -1 marks a unit name the tables do not know; such a unit offers no conversions.
    if (id == -1)
        return {};
    QStringList list;
    for (const int target : tables.availableConversions(id))
        list.append(tables.unitName(target));
    // The set has no order of its own; sorted symbols keep the view's buttons still.
    list.sort();
    return list;
}

void ChannelPreferencesPresenter::overrideLowpassFilterHz(uint channelId, double hz)
{
    qCInfo(lcCatalogue) << "Lowpass filter change request" << channelId << hz;
    m_manager->setLowpassFilterOverride(baseIdOf(channelId), hz);
}

void ChannelPreferencesPresenter::clearLowpassFilterHz(uint channelId)
{
    qCInfo(lcCatalogue) << "Lowpass filter clear request" << channelId;
    m_manager->clearLowpassFilterOverride(baseIdOf(channelId));
}

void ChannelPreferencesPresenter::resetAllFilters()
{
    qCInfo(lcCatalogue) << "Reset all filters";
    m_manager->clearAllLowpassFilterOverrides();
}

void ChannelPreferencesPresenter::overrideDecimalPlaces(uint channelId, int places)
{
    qCInfo(lcCatalogue) << "Decimal places change request" << channelId << places;
    m_manager->setDecimalPlacesOverride(baseIdOf(channelId), places);
}

void ChannelPreferencesPresenter::resetDecimalPlaces(uint channelId)
{
    qCInfo(lcCatalogue) << "Decimal places reset request" << channelId;
    m_manager->clearDecimalPlacesOverride(baseIdOf(channelId));
}

void ChannelPreferencesPresenter::setExportEnabled(uint channelId, bool enabled)
{
    qCInfo(lcCatalogue) << "Export enabled change request" << channelId << enabled;
    // Passes the full id, unlike the overrides above, so instances of one channel can be marked
    // separately.
    m_manager->setExportEnabled(channelId, enabled);
}
