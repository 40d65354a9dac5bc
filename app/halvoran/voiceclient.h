#pragma once

#include "opusvoicecodec.h"
#include "property.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QIODevice;
class QWebSocket;
class VoiceAudioIo;

// The voice link: Opus packets of 20 ms frames over a WebSocket, both ways, in push-to-talk or
// continuous mode.
class VoiceClient : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Can not create this class")
    ZK_PROPERTY(QString, voiceHost)
    ZK_PROPERTY(QString, voiceUsername)
    ZK_PROPERTY(QString, voicePassword)
    ZK_READONLY_PROPERTY(bool, connected)
    ZK_READONLY_PROPERTY(QString, statusMessage)
    ZK_READONLY_PROPERTY(bool, voiceActivityDetected)
    ZK_PROPERTY(bool, pushToTalkMode)
    ZK_PROPERTY(bool, voiceUseSSL)
    ZK_PROPERTY(int, voicePriority)

public:
    static constexpr int PreRollBytes = 4800;

    // When the sound cues are made: by the constructor, or by prepareSoundCues() (start-up makes
    // them after the first frame: the first sound effect starts the audio system). A cue played
    // before that makes them first.
    enum class Cues { Now, Later };

    // Captures and plays on the system's default audio devices.
    explicit VoiceClient(QObject *parent = nullptr);
    VoiceClient(std::unique_ptr<VoiceAudioIo> audio, QObject *parent = nullptr);
    // With null `audio`, the system's default audio devices.
    VoiceClient(std::unique_ptr<VoiceAudioIo> audio, Cues cues, QObject *parent = nullptr);
    ~VoiceClient() override;

    void prepareSoundCues();

    // The service URL for the current host, SSL choice and priority; invalid when the text after
    // the host's last ":" is not a port number.
    QUrl serverUrl() const;

    Q_INVOKABLE void connectToServer();
    Q_INVOKABLE void disconnectFromServer();
    Q_INVOKABLE void startAudioCapture();
    Q_INVOKABLE void stopAudioCapture();
    Q_INVOKABLE void startAudioPlayback();
    Q_INVOKABLE void stopAudioPlayback();
    Q_INVOKABLE void setPushToTalkActive(bool active);
    Q_INVOKABLE QString keyToString(int keyCode) const;

Q_SIGNALS:
    void audioFrameReceived(QByteArray pcmData);
    void errorOccurred(QString error);
    void connectionStatusChanged();
    void pushToTalkChanged(bool enabled);

private Q_SLOTS:
    void onConnected();
    void onDisconnected();
    void onBinaryMessageReceived(const QByteArray &message);
    void onWebSocketError(QAbstractSocket::SocketError error);

private:
    void ensureCodecs();
    void releaseCodecs();
    void onCaptureReadyRead();
    void pushPreRoll(const QByteArray &chunk);
    void encodeAndSend(const QByteArray &chunk);
    void sendPreRoll();
    bool encodeAndSendFrame(const char *frame);

    std::unique_ptr<VoiceAudioIo> m_audio;
    QWebSocket *socket();
    QWebSocket *m_webSocket = nullptr;
    OpusVoiceCodec m_codec;
    QIODevice *m_captureDevice = nullptr;
    QIODevice *m_playbackDevice = nullptr;
    QByteArray m_decodeBuffer;
    QByteArray m_captureBuffer;
    QByteArray m_preRoll;
    QByteArray m_preRollScratch;
    QByteArray m_packet;
    bool m_pushToTalkActive = false;
    bool m_preRollSent = false;
    int m_preRollPos = 0;
    // Sound effects of the audio module (soundeffects.h); null without one.
    QObject *m_startCue = nullptr;
    QObject *m_stopCue = nullptr;
    QObject *m_connectedCue = nullptr;
};
