/*
 * Builds a channel snapshot from an open database, combined with what the catalogue knows about
 * shown units and old enumerations. The passes depend on their order: display_base rows come
 * first, then the legacy identifiers that map onto them, then the legacy parameters that have no
 * mapping. The two legacy passes leave an identifier's properties alone when an earlier pass has
 * filled them. The id list is taken from the finished map, and the unit symbols are read last. A
 * pass whose query fails adds nothing, and the later ones still run.
 */
#include "channelsnapshotbuilder.h"

#include "enumparser.h"
#include "legacychannelid.h"

#include <QColor>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

ChannelSnapshotBuilder::ChannelSnapshotBuilder(const ChannelCatalogue &catalogue)
    : m_catalogue(catalogue)
{
}

LogChannelDatabaseSnapshot ChannelSnapshotBuilder::build(const QSqlDatabase &db) const
{
    LogChannelDatabaseSnapshot snapshot;
    // A closed database gives an empty snapshot, not an error.
    if (!db.isOpen())
        return snapshot;

    {
        // Each pass has its own scope, so its query is destroyed before the next one starts.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("select * from display_base"))) {
            const QSqlRecord rec = query.record();
            // Columns are found by name because the select takes whatever the view offers; the
            // indexes are resolved once, ahead of the row loop. A name the view lacks gives -1.
            const auto col = [&rec](const char *name) { return rec.indexOf(QLatin1String(name)); };
            const int cId = col("qualified_id"), cName = col("name"), cAbbr = col("abbreviation"),
                      cUnits = col("units"), cQuantity = col("quantity"),
                      cCategory = col("category"), cVariable = col("variable_name"),
                      cColor = col("color"), cDec = col("dec_places"), cDMin = col("display_min"),
                      cDMax = col("display_max"), cWMin = col("warning_min"),
                      cWMax = col("warning_max"), cInterp = col("interpolate"),
                      cUnitsId = col("units_id"), cEnum = col("enumeration_text");
            // Reads a missing column as empty text, so an absent enumeration_text column leads to
            // the legacy enumeration fallback below.
            const auto text
                = [&query](int c) { return c < 0 ? QString() : query.value(c).toString(); };
            while (query.next()) {
                const uint32_t id = query.value(cId).toUInt();
                ChannelProperties p;
                p.set_name(text(cName));
                p.set_abbreviation(text(cAbbr));
                p.set_units(text(cUnits));
                p.set_quantity(text(cQuantity));
                p.set_category(text(cCategory));
                p.set_variableName(text(cVariable));
                // Blanks around a hex colour would make QColor reject it.
                p.set_color(QColor(text(cColor).trimmed()));
                p.set_decPlaces(boundedDecimalPlaces(query.value(cDec).toLongLong()));
                p.set_displayMin(query.value(cDMin).toDouble());
                p.set_displayMax(query.value(cDMax).toDouble());
                p.set_warningMin(query.value(cWMin).toDouble());
                p.set_warningMax(query.value(cWMax).toDouble());
                p.set_interpolate(query.value(cInterp).toInt() != 0);
                p.set_baseUnitsId(query.value(cUnitsId).toInt());
                p.set_currentUnitsId(query.value(cUnitsId).toInt());

                // The catalogue's record takes precedence over the row, since it carries the
                // user's unit and precision choices. A channel the catalogue does not know keeps
                // the row's values, with its base units also serving as current units.
                if (const ChannelRecord *r = m_catalogue.findChannel(id)) {
                    p.set_baseUnitsId(int(r->baseUnitsId));
                    p.set_currentUnitsId(int(r->unitsId));
                    if (!r->units.isEmpty())
                        p.set_units(r->units);
                    // The record's decPlaces already suits the shown units, and the user's offset
                    // is added on top. With 14 places and an offset of 5 the sum of 19 is bounded
                    // to 16.
                    p.set_decPlaces(
                        boundedDecimalPlaces(int64_t(r->decPlaces) + r->decPlacesOffset));
                    // Id 0 means the units are not known, and equal ids need no factors, so only a
                    // real change of units gets a conversion entry.
                    if (r->unitsId != 0 && r->baseUnitsId != 0 && r->unitsId != r->baseUnitsId) {
                        if (const auto f = m_catalogue.conversion.conversionFactors(
                                int(r->baseUnitsId), int(r->unitsId))) {
                            ChannelUnitConversionState state;
                            state.baseUnitsId = int32_t(r->baseUnitsId);
                            state.currentUnitsId = int32_t(r->unitsId);
                            state.factors = *f;
                            state.hasConversion = true;
                            snapshot.unitConversions.insert(id, state);
                            // The row holds its limits in base units, so all four are converted to
                            // stay comparable with values in the shown units.
                            p.set_displayMin(applyConversion(*f, p.displayMin()));
                            p.set_displayMax(applyConversion(*f, p.displayMax()));
                            p.set_warningMin(applyConversion(*f, p.warningMin()));
                            p.set_warningMax(applyConversion(*f, p.warningMax()));
                        }
                    }
                }

                const QString enumText = text(cEnum);
                if (enumText.isEmpty()) {
                    // Only a row without enumeration text of its own falls back on the catalogue's
                    // legacy values; value returns an empty map when there are none.
                    const QMap<int, QString> legacy = m_catalogue.legacyEnumValues.value(id);
                    if (!legacy.isEmpty()) {
                        snapshot.enumeratedChannels.insert(id);
                        p.set_interpolate(false);
                        snapshot.enumerations.insert(id, legacy);
                    }
                } else {
                    snapshot.enumeratedChannels.insert(id);
                    // Enumeration codes have no meaning between them: halfway from code 1 to code
                    // 3 would read as code 2, a state that never occurred.
                    p.set_interpolate(false);
                    snapshot.enumerations.insert(id, EnumParser::parseToMap(enumText));
                }
                snapshot.channelProperties.insert(ZelkorId(id), p);
            }
        }
    }

    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral(
                "SELECT legacy_id, parameter_id, instance_id FROM legacy_id_upgrade"))) {
            while (query.next()) {
                const uint32_t legacyId = query.value(0).toUInt();
                const uint32_t channelId
                    = legacyChannelId(query.value(1).toULongLong(), query.value(2).toULongLong());
                // Recorded before the check below, so the mapping is kept even when the legacy id
                // already has properties of its own.
                snapshot.legacyIds.insert(legacyId, channelId);
                if (snapshot.channelProperties.contains(ZelkorId(legacyId)))
                    continue;
                // This is a copy, so the renaming below leaves the upgraded channel untouched.
                // Because the first pass has finished, the copy brings along the converted limits,
                // shown units and decimal places.
                ChannelProperties copy = snapshot.channelProperties.value(ZelkorId(channelId));
                // The dagger tells the legacy entry from its twin: "Speed" is listed again as
                // "Speed †".
                copy.set_name(copy.name() + QStringLiteral(" \u2020"));
                snapshot.channelProperties.insert(ZelkorId(legacyId), copy);
                const auto e = snapshot.enumerations.constFind(channelId);
                if (e != snapshot.enumerations.cend()) {
                    snapshot.enumeratedChannels.insert(legacyId);
                    // The map is copied before the insert because e points into the same container
                    // that the insert changes.
                    snapshot.enumerations.insert(legacyId, QMap<int, QString>(*e));
                }
            }
        }
    }

    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // The subquery skips ids handled by the pass above. It also means this pass needs both
        // tables to be present.
        if (query.exec(QStringLiteral("SELECT id, name, units, decplaces, enumeration_text FROM "
                                      "legacy_parameters WHERE id NOT IN (SELECT legacy_id FROM "
                                      "legacy_id_upgrade)"))) {
            while (query.next()) {
                const uint32_t id = query.value(0).toUInt();
                if (snapshot.channelProperties.contains(ZelkorId(id)))
                    continue;
                // Only name, units, decimal places and enumeration come from this table; the
                // limits and the other properties keep their defaults.
                ChannelProperties p;
                p.set_name(query.value(1).toString().trimmed() + QStringLiteral(" \u2020"));
                p.set_units(query.value(2).toString());
                p.set_decPlaces(boundedDecimalPlaces(query.value(3).toLongLong()));
                const QString enumText = query.value(4).toString();
                if (!enumText.isEmpty()) {
                    snapshot.enumeratedChannels.insert(id);
                    p.set_interpolate(false);
                    snapshot.enumerations.insert(id, EnumParser::parseToMap(enumText));
                }
                snapshot.channelProperties.insert(ZelkorId(id), p);
            }
        }
    }

    // Runs after the three passes so that legacy entries are included. Nothing is sorted here: the
    // order is the map's iteration order, so the list is ascending only while that container is
    // ordered by key.
    snapshot.sortedChannelIds.reserve(snapshot.channelProperties.size());
    for (auto it = snapshot.channelProperties.cbegin(); it != snapshot.channelProperties.cend();
         ++it)
        snapshot.sortedChannelIds.append(it.key().raw());

    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // Symbols are trimmed but neither sorted nor freed of duplicates; they keep the order in
        // which the database returns them.
        if (query.exec(QStringLiteral("select symbol from units"))) {
            while (query.next())
                snapshot.unitSymbols.append(query.value(0).toString().trimmed());
        }
    }
    return snapshot;
}
