#pragma once

// What the audio module (halvoran_audio) exports and the application resolves by name
// (audioplugin.h). A change of these functions changes the version, so that a stale module is
// refused instead of called.
#define ZK_AUDIO_INTERFACE_VERSION 1

class QObject;
class QUrl;
class VoiceAudioIo;

extern "C" {
// A sound effect of the file at `source`: a QObject with a play() slot and the properties
// source and volume.
using ZkAudioMakeSoundEffect = QObject *(*)(const QUrl &source, float volume, QObject *parent);
// Capture and playback on the system's default devices; the caller owns it.
using ZkAudioMakeVoiceAudioIo = VoiceAudioIo *(*)(QObject *owner);
using ZkAudioInterfaceVersion = int (*)();
}
