// The application's audio, loaded once something first plays or records: the audio library and
// the sound server's client libraries it brings are a tenth of what a start loads before its
// first frame, and most sessions start without sound.

#include "halvoranaudio.h"

#include "systemvoiceaudioio.h"

#include <QSoundEffect>

extern "C" {

Q_DECL_EXPORT QObject *zk_audio_make_sound_effect(const QUrl &source, float volume, QObject *parent)
{
    auto *effect = new QSoundEffect(parent);
    effect->setSource(source);
    effect->setVolume(volume);
    return effect;
}

Q_DECL_EXPORT VoiceAudioIo *zk_audio_make_voice_audio_io(QObject *owner)
{
    return new SystemVoiceAudioIo(owner);
}

Q_DECL_EXPORT int zk_audio_interface_version()
{
    return ZK_AUDIO_INTERFACE_VERSION;
}
}
