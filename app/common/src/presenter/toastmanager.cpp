#include "toastmanager.h"

ToastManager &ToastManager::instance()
{
    static ToastManager manager;
    return manager;
}

void ToastManager::show(const QString &message, Type type, int durationMs)
{
    emit toastRequested(message, int(type), durationMs);
}
