/*
 * Turns each preference call into one SQL statement on the default connection, against tables in
 * the prefs schema. Writes go through exec, which binds the named values and reports failure as
 * false, while reads run their own query and collect the rows into a hash or set. The override
 * reads left join the base view to a preference table, so a channel without an override still gets
 * an entry, and one row stored under a base id reaches the channels that share it. No result is
 * cached between calls, so a read sees what earlier writes stored. The connection must be open,
 * with prefs attached, before the first statement runs.
 */
#include "channelpreferencesstore.h"

#include "cataloguelog.h"
#include "channelrecord.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <limits>

namespace {

QSqlDatabase connection()
{
    // The false keeps Qt from opening a closed connection here; statements on it then fail and
    // take the callers' error path.
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
}

} // namespace

ChannelPreferencesStore::ChannelPreferencesStore(const QString &baseView)
    : m_baseView(baseView)
{
}

bool ChannelPreferencesStore::exec(const QString &statement, const QVariantMap &values,
                                   const char *failureText, uint32_t channelId)
{
    QSqlQuery query(connection());
    if (query.prepare(statement)) {
        // Keys carry the leading colon, as Qt expects. One bind serves a placeholder that occurs
        // twice, such as :unit_name in setUnitsOverride.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            query.bindValue(it.key(), it.value());
        if (query.exec())
            return true;
    }
    // Reached by a failed prepare as well as a failed exec; lastError holds whichever came last.
    if (failureText)
        qCInfo(lcCatalogue) << failureText << channelId << query.lastError();
    else
        qCInfo(lcCatalogue) << query.lastError();
    return false;
}

bool ChannelPreferencesStore::setUnitsOverride(uint16_t baseId, const QString &unitName)
{
    // The symbol is turned into its units id inside the statement, so the table holds ids, not
    // names. The conflict clause needs a unique key on channel_base_id and turns a second call for
    // the same base id into an update.
    return exec(QStringLiteral("INSERT INTO prefs.units_override (channel_base_id, units_id) "
                               "SELECT :channel_base_id, id FROM units WHERE symbol=:unit_name "
                               "ON CONFLICT(channel_base_id) DO UPDATE SET units_id=(SELECT id "
                               "FROM units WHERE symbol=:unit_name)"),
                { { QStringLiteral(":channel_base_id"), uint(baseId) },
                  { QStringLiteral(":unit_name"), unitName } });
}

std::optional<QHash<uint32_t, uint32_t>>
ChannelPreferencesStore::unitsOverrides(uint16_t baseId) const
{
    QSqlQuery query(connection());
    // Has to be set before the query runs. It spares Qt from caching rows, which is enough because
    // the loop only moves forward.
    query.setForwardOnly(true);
    // A table name cannot be bound as a value, hence the splice; arg replaces each %1 at once, and
    // the base id is still bound.
    const QString text
        = QStringLiteral("SELECT %1.qualified_id, prefs.units_override.units_id "
                         "override_units_id from %1 LEFT JOIN prefs.units_override on "
                         "%1.base_id = prefs.units_override.channel_base_id WHERE %1.base_id "
                         "= :channel_base_id")
              .arg(m_baseView);
    if (!query.prepare(text)) {
        qCInfo(lcCatalogue) << query.lastError();
        return std::nullopt;
    }
    query.bindValue(QStringLiteral(":channel_base_id"), uint(baseId));
    if (!query.exec()) {
        qCInfo(lcCatalogue) << query.lastError();
        return std::nullopt;
    }
    QHash<uint32_t, uint32_t> overrides;
    // A channel without an override has NULL in the joined column, which toUInt turns into 0. With
    // base id 7 shared by two channels, one stored row yields two entries with the same units id.
    while (query.next())
        overrides.insert(query.value(0).toUInt(), query.value(1).toUInt());
    return overrides;
}

bool ChannelPreferencesStore::setDecimalPlacesOffset(uint16_t baseId, int offset)
{
    // The offset is stored as given and bounded on reading: 40 goes into the table and
    // decimalPlacesOffsets returns 16.
    return exec(QStringLiteral("INSERT INTO prefs.decimal_places_override "
                               "(channel_base_id, dec_places_offset) SELECT "
                               ":channel_base_id, :dec_places_offset ON "
                               "CONFLICT(channel_base_id) DO UPDATE SET "
                               "dec_places_offset=:dec_places_offset"),
                { { QStringLiteral(":channel_base_id"), uint(baseId) },
                  { QStringLiteral(":dec_places_offset"), offset } });
}

bool ChannelPreferencesStore::clearDecimalPlacesOffset(uint16_t baseId)
{
    // Removing the row is what makes the join yield NULL, and so offset 0, on the next read.
    // Deleting a row that does not exist also counts as success.
    return exec(QStringLiteral("DELETE FROM prefs.decimal_places_override WHERE "
                               "channel_base_id=:channel_base_id"),
                { { QStringLiteral(":channel_base_id"), uint(baseId) } });
}

std::optional<QHash<uint32_t, int>> ChannelPreferencesStore::decimalPlacesOffsets() const
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1.qualified_id, "
                                   "prefs.decimal_places_override.dec_places_offset "
                                   "dec_places_offset from %1 LEFT JOIN "
                                   "prefs.decimal_places_override on %1.base_id = "
                                   "prefs.decimal_places_override.channel_base_id")
                        .arg(m_baseView))) {
        qCInfo(lcCatalogue) << query.lastError();
        return std::nullopt;
    }
    QHash<uint32_t, int> offsets;
    // Read as 64 bits so that an oversized stored number reaches the clamp intact; 5000000000
    // becomes 16. NULL becomes 0, which is no offset.
    while (query.next())
        offsets.insert(query.value(0).toUInt(),
                       boundedDecimalPlacesOffset(query.value(1).toLongLong()));
    return offsets;
}

bool ChannelPreferencesStore::setLowpassOverride(uint16_t baseId, double hz)
{
    // A stored 0 is an override in its own right, meaning no filtering, and differs from having no
    // row. Use clearLowpassOverride to return to the channel's own cut-off.
    return exec(QStringLiteral("INSERT INTO prefs.lowpass_filter_override "
                               "(channel_base_id, lowpass_frequency_hz) SELECT "
                               ":channel_base_id, :lowpass_frequency_hz ON "
                               "CONFLICT(channel_base_id) DO UPDATE SET "
                               "lowpass_frequency_hz=:lowpass_frequency_hz"),
                { { QStringLiteral(":channel_base_id"), uint(baseId) },
                  { QStringLiteral(":lowpass_frequency_hz"), hz } });
}

bool ChannelPreferencesStore::clearLowpassOverride(uint16_t baseId)
{
    return exec(QStringLiteral("DELETE FROM prefs.lowpass_filter_override WHERE "
                               "channel_base_id=:channel_base_id"),
                { { QStringLiteral(":channel_base_id"), uint(baseId) } });
}

bool ChannelPreferencesStore::clearAllLowpassOverrides()
{
    // Without a WHERE clause this empties the table for every base id; the empty value map means
    // nothing is bound.
    return exec(QStringLiteral("DELETE FROM prefs.lowpass_filter_override"), {});
}

std::optional<QHash<uint32_t, double>> ChannelPreferencesStore::lowpassOverrides() const
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1.qualified_id, "
                                   "prefs.lowpass_filter_override.lowpass_frequency_hz "
                                   "lowpass_frequency_override_hz from %1 LEFT JOIN "
                                   "prefs.lowpass_filter_override on %1.base_id = "
                                   "prefs.lowpass_filter_override.channel_base_id")
                        .arg(m_baseView))) {
        qCInfo(lcCatalogue) << query.lastError();
        return std::nullopt;
    }
    // NaN marks an absent override (a NULL column).
    QHash<uint32_t, double> overrides;
    while (query.next()) {
        const QVariant v = query.value(1);
        overrides.insert(query.value(0).toUInt(),
                         v.isNull() ? std::numeric_limits<double>::quiet_NaN() : v.toDouble());
    }
    return overrides;
}

bool ChannelPreferencesStore::setExportEnabled(uint32_t channelId, bool enabled)
{
    // The presence of a row is the mark, so both directions can be repeated: inserting an existing
    // id is ignored and deleting an absent one succeeds. The key is the full channel id, so
    // channels sharing a base id are marked separately.
    const QString statement = enabled
        ? QStringLiteral("INSERT OR IGNORE INTO prefs.export_enabled (channel_id) VALUES (:id)")
        : QStringLiteral("DELETE FROM prefs.export_enabled WHERE channel_id = :id");
    return exec(statement, { { QStringLiteral(":id"), uint(channelId) } },
                "Failed to set export enabled for channel", channelId);
}

std::optional<QSet<uint32_t>> ChannelPreferencesStore::exportEnabled() const
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    // Reads the marks without joining the base view, so the set can hold ids that the view does
    // not list. An empty set means no marks; nullopt means the query failed.
    if (!query.exec(QStringLiteral("SELECT channel_id FROM prefs.export_enabled"))) {
        qCInfo(lcCatalogue) << "Failed to get exported channels" << query.lastError();
        return std::nullopt;
    }
    QSet<uint32_t> ids;
    while (query.next())
        ids.insert(query.value(0).toUInt());
    return ids;
}
