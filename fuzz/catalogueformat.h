#pragma once

// Shared by the catalogue's fuzz programs: a catalogue over files in a scratch folder, and a pass
// that formats values of every channel it holds the way the views do.
#include "channellistmodel.h"
#include "channelmanager.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace fuzzcatalogue {

// Never destroyed: at exit the Qt libraries tear their statics down in their own order.
inline ChannelManager *makeCatalogue(int *argc, char ***argv)
{
    auto *app = new QCoreApplication(*argc, *argv);
    static auto *dir = new QTemporaryDir; // reachable from a static: no leak
    if (!dir->isValid())
        std::abort();
    QCoreApplication::setApplicationName(QStringLiteral("halvoran-fuzz"));
    auto *manager = new ChannelManager(QStringLiteral("display_"), QStringLiteral("en_GB"), app);
    manager->setChannelsDatabaseFilePath(dir->filePath(QStringLiteral("channels.db")));
    manager->setPreferencesDatabaseFilePath(dir->filePath(QStringLiteral("channels-prefs.db")));
    return manager;
}

// The database the build ships.
inline QByteArray shippedChannels()
{
    QFile file(QStringLiteral(ZK_BUILT_CHANNELS_DB));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// Every channel of the catalogue, every value kind a live frame or a log can carry, in the
// channel's own units and in each unit it offers.
inline void formatEverything(ChannelManager &catalogue)
{
    static const QVariant values[] = {
        QVariant(0.0),
        QVariant(-1.5),
        QVariant(1e300),
        QVariant(std::numeric_limits<double>::quiet_NaN()),
        QVariant(-std::numeric_limits<double>::infinity()),
        QVariant(qlonglong(4294967297LL)),
        QVariant(3),
        QVariant(QStringLiteral("text")),
    };
    for (ChannelListModel *model :
         { catalogue.fixedChannelsAndEvents(), catalogue.userChannelsAndEvents() }) {
        if (!model)
            continue;
        const int idRole = model->roleNames().key("channelId", -1);
        if (idRole < 0)
            std::abort();
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto id = ZelkorId::Raw(model->data(model->index(row), idRole).toUInt());
            for (const QVariant &v : values) {
                (void)catalogue.displayValue(id, v, true);
                (void)catalogue.displayValue(id, v, false);
            }
            const double converted = catalogue.value(id, 12.5);
            (void)catalogue.rawValue(id, converted);
            (void)catalogue.units(id);
            (void)catalogue.decPlaces(id);
            (void)catalogue.enumValuesForChannel(id);
            const QStringList units = catalogue.availableUnits(id);
            for (const QString &unit : units) {
                const int unitsId = catalogue.unitsIdFromName(unit);
                (void)catalogue.unitsForDisplay(id, unitsId);
                (void)catalogue.decPlacesForDisplay(id, unitsId);
                (void)catalogue.convertFromPreferred(id, 12.5, unitsId);
            }
        }
    }
}

} // namespace fuzzcatalogue
