#pragma once

#include "../voiceaudioio.h"

class QAudioSink;
class QAudioSource;
class QObject;

// Capture and playback on the system's default audio devices.
class SystemVoiceAudioIo : public VoiceAudioIo
{
public:
    // The audio source and sink are created as children of `owner`.
    explicit SystemVoiceAudioIo(QObject *owner);
    ~SystemVoiceAudioIo() override;

    QIODevice *startCapture(const QAudioFormat &format) override;
    void stopCapture() override;
    QIODevice *startPlayback(const QAudioFormat &format) override;
    void stopPlayback() override;

private:
    QObject *m_owner;
    QAudioSource *m_audioSource = nullptr;
    QAudioSink *m_audioSink = nullptr;
};
