/*
 * Builds a ConfigurationPresenter for tests and writes down what it emits. A test makes the
 * presenter, hands it to a recorder, acts on it, then compares the texts from take() with the
 * expected sequence. The presenter's own signals and those of its four roots go into one log, so
 * their relative order is visible.
 */
#pragma once

#include "configurationpresenter.h"
#include "messages_halvoran.pb.h"

#include <QObject>
#include <QStringList>

namespace zktest {

inline std::unique_ptr<ConfigurationPresenter> makePresenter()
{
    return std::make_unique<ConfigurationPresenter>(
        nullptr, QStringLiteral("api"), api::HalvoranClientConfig::descriptor()->file());
}

// Records the row, data and document signals of a presenter and its roots in emission order,
// as short texts such as "beginInsert list 5 5" or "configChanged".
class SignalRecorder : public QObject
{
public:
    // Connects once, to the roots the presenter returns at this moment. The entries don't say
    // which root emitted, so the same path in two roots gives the same text.
    explicit SignalRecorder(ConfigurationPresenter *presenter)
    {
        for (ConfigRoot *root : { presenter->root(), presenter->volatileRoot(),
                                  presenter->deviceRoot(), presenter->clientRoot() }) {
            connect(root, &ConfigRoot::messageChanged, this, [this] { log << "messageChanged"; });
            connect(root, &ConfigRoot::beginInsertRows, this,
                    [this](const QString &p, int a, int b) {
                        log << QStringLiteral("beginInsert %1 %2 %3").arg(p).arg(a).arg(b);
                    });
            connect(root, &ConfigRoot::endInsertRows, this,
                    [this](const QString &p) { log << QStringLiteral("endInsert %1").arg(p); });
            connect(root, &ConfigRoot::beginRemoveRows, this,
                    [this](const QString &p, int a, int b) {
                        log << QStringLiteral("beginRemove %1 %2 %3").arg(p).arg(a).arg(b);
                    });
            connect(root, &ConfigRoot::endRemoveRows, this,
                    [this](const QString &p) { log << QStringLiteral("endRemove %1").arg(p); });
            connect(root, &ConfigRoot::dataChanged, this,
                    [this](const QString &p) { log << QStringLiteral("dataChanged %1").arg(p); });
        }
        connect(presenter, &ConfigurationPresenter::configChanged, this,
                [this](std::shared_ptr<google::protobuf::Message> m) {
                    log << "configChanged";
                    lastConfig = m;
                });
        connect(presenter, &ConfigurationPresenter::userChannelsChanged, this,
                [this] { log << "userChannelsChanged"; });
        connect(presenter, &ConfigurationPresenter::justBeforeMountingConfig, this,
                [this] { log << "justBefore"; });
        connect(presenter, &ConfigurationPresenter::justAfterMountingConfig, this,
                [this] { log << "justAfter"; });
    }

    // Returns the entries since the previous call and empties the log, so each step of a test can
    // be checked on its own.
    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }

    QStringList log;
    // Shares ownership of the message from the latest configChanged. It is null until the first
    // one, and take() leaves it in place.
    std::shared_ptr<google::protobuf::Message> lastConfig;
};

} // namespace zktest
