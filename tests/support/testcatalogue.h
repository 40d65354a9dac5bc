#pragma once

#include "channeldatabasefixture.h"
#include "channelmanager.h"
#include "sqlitefixture.h"
#include "zelkorid.h"

#include <QStandardPaths>
#include <QStringList>
#include <initializer_list>
#include <memory>

namespace zktest {

// One row of a test channel database.
struct TestChannel
{
    TestChannel(ZelkorId::Raw id, const QString &name, const QString &units = {}, int decPlaces = 0,
                int accessLevel = 0, int unitsId = 0, bool neverStale = false,
                double lowpassHz = 0.0)
        : id(id)
        , name(name)
        , units(units)
        , decPlaces(decPlaces)
        , accessLevel(accessLevel)
        , unitsId(unitsId)
        , neverStale(neverStale)
        , lowpassHz(lowpassHz)
    {
    }

    ZelkorId::Raw id;
    QString name;
    QString units;
    int decPlaces;
    int accessLevel;
    int unitsId;
    bool neverStale;
    double lowpassHz;
};

// A real channel catalogue over a small SQLite channel database in a temporary directory.
// Channels are collected with addChannel and take effect at load(), which (re)loads the
// catalogue and so announces channelPropertiesChanged. Header only: include it from tests that
// link zk_service.
class TestCatalogue
{
public:
    TestCatalogue() { QStandardPaths::setTestModeEnabled(true); }

    bool addChannel(ZelkorId::Raw id, const QString &name, int accessLevel = 0,
                    bool neverStale = false, double lowpassHz = 0.0)
    {
        return addChannel(TestChannel(id, name, {}, 0, accessLevel, 0, neverStale, lowpassHz));
    }

    bool addChannel(const TestChannel &c)
    {
        m_inserts << QStringLiteral("INSERT INTO channels_src (qualified_id, name, units, "
                                    "dec_places, access_level, never_stale, is_event, units_id, "
                                    "lowpass_frequency_hz) VALUES "
                                    "(%1, '%2', '%3', %4, %5, %6, %7, %8, %9);")
                         .arg(c.id)
                         .arg(c.name, c.units)
                         .arg(c.decPlaces)
                         .arg(c.accessLevel)
                         .arg(c.neverStale ? 1 : 0)
                         .arg((c.id & ZelkorId::EventBit) ? 1 : 0)
                         .arg(c.unitsId)
                         .arg(c.lowpassHz, 0, 'g', 17);
        return true;
    }

    // extraSql runs after the channel rows, for units and conversions; it is used on the first
    // load only, when the database file is written.
    bool load(const QString &extraSql = {})
    {
        if (!m_manager) {
            const QString db = m_sqlite.create(QStringLiteral("channels.db"),
                                               zktest::channelDatabaseSchema()
                                                   + m_inserts.join(QLatin1Char('\n')) + extraSql);
            if (db.isEmpty()) {
                qWarning("catalogue fixture: %s", qPrintable(m_sqlite.lastError()));
                return false;
            }
            m_manager = std::make_unique<ChannelManager>(QStringLiteral("display_"),
                                                         QStringLiteral("en_GB"));
            m_manager->setChannelsDatabaseFilePath(db);
            m_manager->setPreferencesDatabaseFilePath(m_sqlite.path(QStringLiteral("prefs.db")));
        }
        m_manager->loadFixedChannelsFromDatabaseFile();
        return m_manager->ready();
    }

    ChannelManager *manager() const { return m_manager.get(); }

private:
    zktest::SqliteFixture m_sqlite;
    QStringList m_inserts;
    std::unique_ptr<ChannelManager> m_manager;
};

} // namespace zktest
