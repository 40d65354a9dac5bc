/*
 * Passes each client property through one template that takes member pointers, so getter, setter
 * and signal must fit each other for the code to compile. A macro builds those pointers from the
 * property name, and the overloads only list the names for their client type.
 */
#include "livelinksettings.h"

#include "settingspresenter.h"
#include "telemetryclient.h"
#include "textclient.h"
#include "voiceclient.h"

namespace zelkor {

namespace {

template<typename Client, typename Getter, typename ClientSetter, typename Signal,
         typename StoreSetter>
void bind(Client *client, SettingsPresenter *settings, Getter get, ClientSetter setClient,
          Signal changed, StoreSetter setStore)
{
    (client->*setClient)((settings->*get)());
    // Connected after the initial set, so that loading a value does not write it straight back to
    // the store.
    QObject::connect(client, changed, settings, setStore);
}

} // namespace

// The name must exist on both sides: for host, the store needs host and set_host, the client
// set_host and hostChanged. A missing one stops the build.
#define ZK_BIND(Client, name)                                                                      \
    bind(client, settings, &SettingsPresenter::name, &Client::set_##name, &Client::name##Changed,  \
         &SettingsPresenter::set_##name)

void bindToSettings(TelemetryClient *client, SettingsPresenter *settings)
{
    ZK_BIND(TelemetryClient, host);
    ZK_BIND(TelemetryClient, username);
    ZK_BIND(TelemetryClient, password);
    ZK_BIND(TelemetryClient, useSSL);
}

void bindToSettings(TextClient *client, SettingsPresenter *settings)
{
    ZK_BIND(TextClient, textHost);
    ZK_BIND(TextClient, textDisplayName);
    ZK_BIND(TextClient, textUsername);
    ZK_BIND(TextClient, textPassword);
    ZK_BIND(TextClient, textUseSSL);
}

void bindToSettings(VoiceClient *client, SettingsPresenter *settings)
{
    ZK_BIND(VoiceClient, voiceHost);
    ZK_BIND(VoiceClient, voiceUsername);
    ZK_BIND(VoiceClient, voicePassword);
    ZK_BIND(VoiceClient, voiceUseSSL);
    ZK_BIND(VoiceClient, pushToTalkMode);
    ZK_BIND(VoiceClient, voicePriority);
}

#undef ZK_BIND

} // namespace zelkor
