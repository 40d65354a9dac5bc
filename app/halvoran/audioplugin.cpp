#include "audioplugin.h"

#include "audio/halvoranaudio.h"
#include "soundeffects.h"
#include "voiceaudioio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(lcAudioPlugin, "zelkor.audio")

namespace {

// Where a build or an installation puts the module: beside the executable, in the library folder
// of the installation, or, in a build with tests, where the build tree made it (the test programs
// run elsewhere).
QStringList candidates()
{
    const QDir executableDir(QCoreApplication::applicationDirPath());
    QStringList paths { executableDir.filePath(QStringLiteral("halvoran_audio.so")),
                        QDir::cleanPath(
                            executableDir.filePath(QStringLiteral(ZK_AUDIO_MODULE_FROM_BIN))) };
    if (!QStringLiteral(ZK_AUDIO_MODULE_BUILT).isEmpty())
        paths << QStringLiteral(ZK_AUDIO_MODULE_BUILT);
    return paths;
}

struct Module
{
    // Kept to the end of the process, never unloaded: the effects and devices it made live as
    // long.
    std::unique_ptr<QLibrary> library;
    ZkAudioMakeSoundEffect makeSoundEffect = nullptr;
    ZkAudioMakeVoiceAudioIo makeVoiceAudioIo = nullptr;
};

const Module &module()
{
    static const Module loaded = [] {
        Module found;
        for (const QString &path : candidates()) {
            if (!QFileInfo::exists(path))
                continue;
            auto library = std::make_unique<QLibrary>(path);
            const auto version = reinterpret_cast<ZkAudioInterfaceVersion>(
                library->resolve("zk_audio_interface_version"));
            if (!version || version() != ZK_AUDIO_INTERFACE_VERSION) {
                qCWarning(lcAudioPlugin)
                    << "Audio module" << path << "not usable:"
                    << (version ? QStringLiteral("another version") : library->errorString());
                continue;
            }
            found.makeSoundEffect = reinterpret_cast<ZkAudioMakeSoundEffect>(
                library->resolve("zk_audio_make_sound_effect"));
            found.makeVoiceAudioIo = reinterpret_cast<ZkAudioMakeVoiceAudioIo>(
                library->resolve("zk_audio_make_voice_audio_io"));
            if (found.makeSoundEffect && found.makeVoiceAudioIo) {
                qCInfo(lcAudioPlugin) << "Audio module" << path;
                found.library = std::move(library);
                return found;
            }
            found = {};
        }
        qCWarning(lcAudioPlugin) << "No audio module found in" << candidates()
                                 << "; sounds and voice are off";
        return found;
    }();
    return loaded;
}

// The voice link without an audio module: nothing is captured or played.
class SilentVoiceAudioIo : public VoiceAudioIo
{
public:
    QIODevice *startCapture(const QAudioFormat &) override { return nullptr; }
    void stopCapture() override { }
    QIODevice *startPlayback(const QAudioFormat &) override { return nullptr; }
    void stopPlayback() override { }
};

// The module's devices, made when the voice link first starts capture or playback.
class DeferredVoiceAudioIo : public VoiceAudioIo
{
public:
    explicit DeferredVoiceAudioIo(QObject *owner)
        : m_owner(owner)
    {
    }
    QIODevice *startCapture(const QAudioFormat &format) override
    {
        return devices().startCapture(format);
    }
    void stopCapture() override
    {
        if (m_devices)
            m_devices->stopCapture();
    }
    QIODevice *startPlayback(const QAudioFormat &format) override
    {
        return devices().startPlayback(format);
    }
    void stopPlayback() override
    {
        if (m_devices)
            m_devices->stopPlayback();
    }

private:
    VoiceAudioIo &devices()
    {
        if (!m_devices) {
            if (const auto make = module().makeVoiceAudioIo)
                m_devices.reset(make(m_owner));
            else
                m_devices = std::make_unique<SilentVoiceAudioIo>();
        }
        return *m_devices;
    }

    QObject *m_owner;
    std::unique_ptr<VoiceAudioIo> m_devices;
};

} // namespace

namespace audioplugin {

void install()
{
    if (soundeffects::hasMaker())
        return;
    soundeffects::setMaker([](const QUrl &source, float volume, QObject *parent) -> QObject * {
        const auto make = module().makeSoundEffect;
        return make ? make(source, volume, parent) : nullptr;
    });
}

std::unique_ptr<VoiceAudioIo> makeVoiceAudioIo(QObject *owner)
{
    return std::make_unique<DeferredVoiceAudioIo>(owner);
}

} // namespace audioplugin
