/*
 * Captures and plays voice audio on the default devices through one source and one sink. A start
 * creates the device and a stop deletes it, so a null pointer means stopped; both directions share
 * the two templates below.
 */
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
    // The devices are children of the owner, so it must outlive this object: destroyed earlier, it
    // would have deleted them already and left these pointers dangling.
    stopCapture();
    stopPlayback();
}

namespace {

// QAudioSource and QAudioSink share these calls but no base class.
template<typename Device>
QIODevice *startDevice(Device *&device, const QAudioDevice &endpoint, const QAudioFormat &format,
                       QObject *owner)
{
    // A second start without a stop returns null and leaves the running device alone.
    if (device)
        return nullptr;
    device = new Device(endpoint, format, owner);
    QIODevice *io = device->start();
    // A device without a usable endpoint may still hand out an io device that never delivers.
    if (!io || device->error() != QAudio::NoError) {
        // Null again, so a later start can retry.
        delete device;
        device = nullptr;
        return nullptr;
    }
    return io;
}

template<typename Device> void stopDevice(Device *&device)
{
    if (!device)
        return;
    device->stop();
    delete device;
    device = nullptr;
}

} // namespace

QIODevice *SystemVoiceAudioIo::startCapture(const QAudioFormat &format)
{
    return startDevice(m_audioSource, QMediaDevices::defaultAudioInput(), format, m_owner);
}

void SystemVoiceAudioIo::stopCapture()
{
    stopDevice(m_audioSource);
}

QIODevice *SystemVoiceAudioIo::startPlayback(const QAudioFormat &format)
{
    return startDevice(m_audioSink, QMediaDevices::defaultAudioOutput(), format, m_owner);
}

void SystemVoiceAudioIo::stopPlayback()
{
    stopDevice(m_audioSink);
}
