#pragma once

class QAudioFormat;
class QIODevice;

// Where the voice client's audio comes from and goes to. The application uses the default
// input and output devices; tests put synthetic samples in and collect what is played.
class VoiceAudioIo
{
public:
    virtual ~VoiceAudioIo() = default;

    // Starts capture in push mode. Returns the device the captured samples arrive on (it
    // signals readyRead), or nullptr when capture does not start; nothing is left running then.
    virtual QIODevice *startCapture(const QAudioFormat &format) = 0;
    virtual void stopCapture() = 0;

    // Starts playback in push mode. Returns the device to write samples to, or nullptr when
    // playback does not start; nothing is left running then.
    virtual QIODevice *startPlayback(const QAudioFormat &format) = 0;
    virtual void stopPlayback() = 0;
};
