#pragma once

#include <QObject>
#include <QString>

// The one place through which code and QML ask for a short user message. It only broadcasts:
// every window's toast overlay queues, times and logs what it receives.
class ToastManager : public QObject
{
    Q_OBJECT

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

    Q_SIGNAL void toastRequested(QString message, int type, int durationMs);

    Q_INVOKABLE void show(const QString &message, ToastManager::Type type = Info,
                          int durationMs = DefaultDurationMs);

private:
    ToastManager() = default;
};
