#include "systemvoiceaudioio.h"

#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>

SystemVoiceAudioIo::SystemVoiceAudioIo(QObject *owner)
    : m_owner(owner)
{
}

SystemVoiceAudioIo::~SystemVoiceAudioIo()
{
    stopCapture();
    stopPlayback();
}

QIODevice *SystemVoiceAudioIo::startCapture(const QAudioFormat &format)
{
    if (m_audioSource)
        return nullptr;
    m_audioSource = new QAudioSource(QMediaDevices::defaultAudioInput(), format, m_owner);
    QIODevice *device = m_audioSource->start();
    // A source without a usable device may still hand out a device that never delivers.
    if (!device || m_audioSource->error() != QAudio::NoError) {
        delete m_audioSource;
        m_audioSource = nullptr;
        return nullptr;
    }
    return device;
}

void SystemVoiceAudioIo::stopCapture()
{
    if (!m_audioSource)
        return;
    m_audioSource->stop();
    delete m_audioSource;
    m_audioSource = nullptr;
}

QIODevice *SystemVoiceAudioIo::startPlayback(const QAudioFormat &format)
{
    if (m_audioSink)
        return nullptr;
    m_audioSink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, m_owner);
    QIODevice *device = m_audioSink->start();
    if (!device || m_audioSink->error() != QAudio::NoError) {
        delete m_audioSink;
        m_audioSink = nullptr;
        return nullptr;
    }
    return device;
}

void SystemVoiceAudioIo::stopPlayback()
{
    if (!m_audioSink)
        return;
    m_audioSink->stop();
    delete m_audioSink;
    m_audioSink = nullptr;
}
