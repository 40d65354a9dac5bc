#include "pttkeyeventfilter.h"

#include "settingspresenter.h"
#include "voiceclient.h"

#include <QKeyEvent>

PttKeyEventFilter::PttKeyEventFilter(VoiceClient *voiceClient, SettingsPresenter *settings)
    : m_voiceClient(voiceClient)
    , m_settings(settings)
{
}

bool PttKeyEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    // Mode and key are read afresh every time: rebinding or switching mode needs no call here.
    if (keyEvent->isAutoRepeat() || !m_voiceClient->pushToTalkMode())
        return QObject::eventFilter(watched, event);

    int configured = m_settings->voicePttKeyCode();
    if (configured == 0)
        configured = Qt::Key_F1;
    // Only the key code counts: the key talks with any modifier held.
    if (keyEvent->key() != configured)
        return QObject::eventFilter(watched, event);

    m_voiceClient->setPushToTalkActive(type == QEvent::KeyPress);
    return true;
}
