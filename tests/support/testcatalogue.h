#pragma once

#include "channeldatabasefixture.h"
#include "channelmanager.h"
#include "sqlitefixture.h"

#include <QStandardPaths>
#include <QStringList>
#include <memory>

namespace zktest {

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
        m_inserts << QStringLiteral("INSERT INTO channels_src (qualified_id, name, is_event, "
                                    "access_level, never_stale, lowpass_frequency_hz) VALUES "
                                    "(%1, '%2', %3, %4, %5, %6);")
                         .arg(id)
                         .arg(name)
                         .arg((id & ZelkorId::EventBit) ? 1 : 0)
                         .arg(accessLevel)
                         .arg(neverStale ? 1 : 0)
                         .arg(lowpassHz, 0, 'g', 17);
        return true;
    }

    bool load()
    {
        if (!m_manager) {
            const QString db = m_sqlite.create(QStringLiteral("channels.db"),
                                               zktest::channelDatabaseSchema()
                                                   + m_inserts.join(QLatin1Char('\n')));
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
