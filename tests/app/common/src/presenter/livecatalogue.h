#pragma once

#include "channeldatabasefixture.h"
#include "channelmanager.h"
#include "sqlitefixture.h"
#include "zelkorid.h"

#include <QList>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

namespace zktest {

using Batch = QList<std::pair<ZelkorId, QVariant>>;

inline Batch batch(std::initializer_list<std::pair<ZelkorId::Raw, QVariant>> pairs)
{
    Batch out;
    for (const auto &[id, value] : pairs)
        out.append({ ZelkorId(id), value });
    return out;
}

// One row of the test channel database.
struct TestChannel
{
    TestChannel(ZelkorId::Raw id, const QString &name, const QString &units = {}, int decPlaces = 0,
                int accessLevel = 0, int unitsId = 0, bool neverStale = false)
        : id(id)
        , name(name)
        , units(units)
        , decPlaces(decPlaces)
        , accessLevel(accessLevel)
        , unitsId(unitsId)
        , neverStale(neverStale)
    {
    }

    ZelkorId::Raw id;
    QString name;
    QString units;
    int decPlaces;
    int accessLevel;
    int unitsId;
    bool neverStale;
};

// A real catalogue loaded from a channel database built from the given rows in a temporary
// directory, with its preferences database beside it.
class LiveCatalogue
{
public:
    // extraSql runs after the rows, for units and conversions.
    explicit LiveCatalogue(std::initializer_list<TestChannel> channels,
                           const QString &extraSql = {})
    {
        QStandardPaths::setTestModeEnabled(true);
        QStringList sql;
        for (const TestChannel &c : channels) {
            sql << QStringLiteral(
                       "INSERT INTO channels_src (qualified_id, name, units, dec_places, "
                       "access_level, never_stale, is_event, units_id) VALUES "
                       "(%1, '%2', '%3', %4, %5, %6, %7, %8);")
                       .arg(c.id)
                       .arg(c.name, c.units)
                       .arg(c.decPlaces)
                       .arg(c.accessLevel)
                       .arg(c.neverStale ? 1 : 0)
                       .arg((c.id & ZelkorId::EventBit) ? 1 : 0)
                       .arg(c.unitsId);
        }
        const QString db
            = m_files.create(QStringLiteral("channels.db"),
                             channelDatabaseSchema() + sql.join(QLatin1Char('\n')) + extraSql);
        if (db.isEmpty())
            qFatal("channel fixture: %s", qPrintable(m_files.lastError()));
        m_manager
            = std::make_unique<ChannelManager>(QStringLiteral("display_"), QStringLiteral("en_GB"));
        m_manager->setChannelsDatabaseFilePath(db);
        m_manager->setPreferencesDatabaseFilePath(m_files.path(QStringLiteral("prefs.db")));
        m_manager->loadFixedChannelsFromDatabaseFile();
        if (!m_manager->ready())
            qFatal("channel fixture: the catalogue did not load");
    }

    ChannelManager *get() const { return m_manager.get(); }
    ChannelManager *operator->() const { return m_manager.get(); }

private:
    SqliteFixture m_files;
    std::unique_ptr<ChannelManager> m_manager;
};

} // namespace zktest
