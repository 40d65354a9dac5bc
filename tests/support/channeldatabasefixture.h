#pragma once

#include <QString>

namespace zktest {

// SQL text of a small channel database in the shape the catalogue reads. Channels go into the
// table channels_src (every column has a default), which the views display_base and, when asked
// for, display_base_tr show; translated names go into channels_tr (qualified_id, language_code,
// name). Units, conversions, enums and the legacy tables are created empty.
struct ChannelDatabaseOptions
{
    bool optionalColumns = true; // display_base has never_stale and access_level
    bool translatedView = false; // display_base_tr over channels_tr
    bool enumsTable = true; // enums (id, name, definition)
    bool legacyTables = true; // legacy_parameters and legacy_id_upgrade
    QString viewPrefix = QStringLiteral("display_");
};

QString channelDatabaseSchema(const ChannelDatabaseOptions &options = {});

} // namespace zktest
