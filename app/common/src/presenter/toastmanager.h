#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The one place through which code and QML ask for a short user message. It only broadcasts:
// every window's toast overlay queues, times and logs what it receives.
class ToastManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Type {
        Success = 0,
        Warning = 1,
        Error = 2,
        Info = 3,
    };
    Q_ENUM(Type)

    static constexpr int DefaultDurationMs = 6000;

    // Created on first use, destroyed at process exit.
    static ToastManager &instance();
    // The QML singleton of one engine. An object serves as a singleton in one engine only, and
    // every window has an engine of its own: each engine gets a relay of its own that hands what
    // it is asked to show to the process-wide manager and passes on all that the manager
    // broadcasts. The engine owns the relay.
    static ToastManager *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    Q_SIGNAL void toastRequested(QString message, int type, int durationMs);

    Q_INVOKABLE void show(const QString &message, ToastManager::Type type = Info,
                          int durationMs = DefaultDurationMs);

private:
    explicit ToastManager(ToastManager *hub = nullptr);

    ToastManager *m_hub = nullptr; // set on relays only
};
