#pragma once

#include <memory>

class QObject;
class VoiceAudioIo;

// The audio module (halvoran_audio), loaded the first time the application plays a sound or
// opens an audio device. Without it the application runs silent and says so once in the log.
namespace audioplugin {

// Makes the module's sound effects the ones every presenter plays (soundeffects.h). Loads
// nothing yet.
void install();
// Capture and playback on the system's default devices, the module loaded at the first start of
// either; without the module they never start.
std::unique_ptr<VoiceAudioIo> makeVoiceAudioIo(QObject *owner);

} // namespace audioplugin
