#pragma once

// Shared pieces of the output-channel conflict tests: the shipped table paths, tables written
// into a temporary folder, builders for the test schema's documents and a catalogue whose names
// the test sets.

#include "fakechannelmanager.h"
#include "outputchannelconfigs.pb.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

namespace zktest {

inline const QString ShippedProfiles = QStringLiteral(":/config/output_channel_profiles.yaml");
inline const QString ShippedDashWriters
    = QStringLiteral(":/config/output_channel_writers_dash.yaml");
inline const QString ShippedZaziWriters
    = QStringLiteral(":/config/output_channel_writers_zazi.yaml");
inline const QString Dash = QStringLiteral("DashFunctionConfig");
inline const QString Zazi = QStringLiteral("ZaziFunctionConfig");

// YAML texts written as files of a temporary folder.
class TableDir
{
public:
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("conflict fixture: cannot write %s", qPrintable(path));
        return path;
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// One CAN signal at bus/group/message/signal, creating what is missing on the way.
inline conflicttest::CanSignalConfig *canSignal(conflicttest::DashFunctionConfig &config, int bus,
                                                int group, int message, int signal)
{
    while (config.canbuses_size() <= bus)
        config.add_canbuses();
    auto *b = config.mutable_canbuses(bus);
    while (b->receivegroups_size() <= group)
        b->add_receivegroups();
    auto *g = b->mutable_receivegroups(group);
    while (g->configs_size() <= message)
        g->add_configs();
    auto *m = g->mutable_configs(message);
    while (m->signalconfigs_size() <= signal)
        m->add_signalconfigs();
    return m->mutable_signalconfigs(signal);
}

inline conflicttest::Switch *addSwitch(conflicttest::DashFunctionConfig &config, quint32 channel,
                                       conflicttest::SwitchType type
                                       = conflicttest::SWITCH_TYPE_NONE)
{
    auto *s = config.add_switches();
    s->set_type(type);
    s->set_outputchannel(channel);
    return s;
}

} // namespace zktest
