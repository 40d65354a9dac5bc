#pragma once

class SettingsPresenter;
class TelemetryClient;
class TextClient;
class VoiceClient;

// The start-up wiring of a live-link client to the settings store: each property is set once from
// the store's property of the same name and its change signal then goes to the store's setter,
// so the stored values are the client's initial values and every later change is saved.
namespace zelkor {

void bindToSettings(TelemetryClient *client, SettingsPresenter *settings);
void bindToSettings(TextClient *client, SettingsPresenter *settings);
void bindToSettings(VoiceClient *client, SettingsPresenter *settings);

} // namespace zelkor
