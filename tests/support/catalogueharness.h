/*
 * Builds the SQLite files for a test, points a ChannelManager at them and loads its fixed
 * channels, all in the constructor, so a constructed harness is ready to query through its arrow
 * operator. A fixture that cannot be created ends the process.
 */
#pragma once

#include "channeldatabasefixture.h"
#include "channelmanager.h"
#include "sqlitefixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <memory>

namespace zktest {

// These bits lie above the low 16 that the channel view keeps as base_id: (EventBit | 5) & 65535
// is still 5.
constexpr uint32_t VersionBit = 0x01000000u;
constexpr uint32_t EventBit = 0x20000000u;
constexpr uint32_t UserBit = 0x10000000u;
constexpr uint32_t StringBit = 0x40000000u;

// A catalogue loaded from a channel database built from SQL in a temporary directory, with its
// preferences database beside it.
struct CatalogueHarness
{
    // Declared before manager, so it is destroyed after it and outlives the object that was given
    // its paths.
    SqliteFixture files;
    std::unique_ptr<ChannelManager> manager;

    explicit CatalogueHarness(const QString &sql, const ChannelDatabaseOptions &options = {},
                              const QString &prefsSql = {})
    {
        QStandardPaths::setTestModeEnabled(true);
        const QString db
            = files.create(QStringLiteral("channels.db"), channelDatabaseSchema(options) + sql);
        if (db.isEmpty())
            qFatal("channel fixture: %s", qPrintable(files.lastError()));
        if (!prefsSql.isEmpty() && files.create(QStringLiteral("prefs.db"), prefsSql).isEmpty())
            qFatal("prefs fixture: %s", qPrintable(files.lastError()));
        // The same prefix named the views in the schema; the two must agree.
        manager = std::make_unique<ChannelManager>(options.viewPrefix, QStringLiteral("en_GB"));
        manager->setChannelsDatabaseFilePath(db);
        manager->setPreferencesDatabaseFilePath(files.path(QStringLiteral("prefs.db")));
        manager->loadFixedChannelsFromDatabaseFile();
    }

    ChannelManager *operator->() const { return manager.get(); }
};

// Units and conversions used by several catalogue tests.
inline QString unitTablesSql()
{
    // The values are positional and depend on the schema's column order. Going by the column
    // names, 100 degC gives (100 + 0) * 1.8 + 32 = 212 degF.
    return QStringLiteral(R"(
INSERT INTO units VALUES (1, 'degC'), (2, 'degF'), (3, 'km/h'), (4, 'mph'), (5, 'bar'), (6, 'psi'),
    (7, 'kPa');
INSERT INTO conversions VALUES (1, 2, 0, 1.8, 32, 0), (3, 4, 0, 0.5, 0, 1), (5, 6, 0, 14.5, 0, -3),
    (5, 7, 0, 100, 0, -1), (4, 3, 0, 2, 0, 0);
)");
}

} // namespace zktest
