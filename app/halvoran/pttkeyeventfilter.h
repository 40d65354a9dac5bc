#pragma once

#include <QObject>

class SettingsPresenter;
class VoiceClient;

// Turns the configured push-to-talk key into talk-key calls of the voice client, wherever the
// keyboard focus is. Installed on the application, it sees every key event before delivery.
class PttKeyEventFilter : public QObject
{
    Q_OBJECT
public:
    // Neither object is owned; both must outlive the filter.
    PttKeyEventFilter(VoiceClient *voiceClient, SettingsPresenter *settings);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VoiceClient *m_voiceClient;
    SettingsPresenter *m_settings;
};
