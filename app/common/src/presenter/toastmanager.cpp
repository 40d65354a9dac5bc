/*
 * A request made on a relay goes up to the hub, whose signal returns through the relays'
 * connections.
 */
#include "toastmanager.h"

ToastManager::ToastManager(ToastManager *hub)
    : m_hub(hub)
{
    if (m_hub)
        connect(m_hub, &ToastManager::toastRequested, this, &ToastManager::toastRequested);
}

ToastManager &ToastManager::instance()
{
    static ToastManager manager;
    return manager;
}

ToastManager *ToastManager::create(QQmlEngine *, QJSEngine *)
{
    return new ToastManager(&instance());
}

void ToastManager::show(const QString &message, Type type, int durationMs)
{
    if (m_hub) {
        m_hub->show(message, type, durationMs);
        // The hub's signal already comes back through this relay; emitting here too would announce
        // the message twice.
        return;
    }
    emit toastRequested(message, int(type), durationMs);
}
