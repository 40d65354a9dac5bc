#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ChannelAlertPresenter;
class ChannelPreferencesPresenter;
class ConfigurationPresenter;
class DataLoggerPresenter;
class HelpPresenter;
class QJSEngine;
class QQmlContext;
class QQmlEngine;
class QQuickWindow;
class TextClient;
class VoiceClient;
class WorkspacePresenter;

// The objects a window hands its views (the context properties of `WindowContext`), as one typed
// singleton of module Zelkor: views name them `App.config`, `App.voiceClient`, ..., so that the
// QML tools see what a view reads and of which type, and a name no window sets is caught by the
// linter rather than by a user. Each window has an engine of its own and so an instance of its
// own, which reads the engine's root context when asked; whoever sets a context property (a
// window, a test) therefore reaches the views through it. A window sets them all before its
// views load and never changes them, hence CONSTANT. Objects of types QML does not know are plain
// QObjects here.
class AppContext : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    // The property types, complete for the meta-object only.
    Q_MOC_INCLUDE("channelalertpresenter.h")
    Q_MOC_INCLUDE("channelpreferencespresenter.h")
    Q_MOC_INCLUDE("configurationpresenter.h")
    Q_MOC_INCLUDE("dataloggerpresenter.h")
    Q_MOC_INCLUDE("helppresenter.h")
    Q_MOC_INCLUDE("textclient.h")
    Q_MOC_INCLUDE("voiceclient.h")
    Q_MOC_INCLUDE("workspacepresenter.h")
    Q_MOC_INCLUDE(<QQuickWindow>)

    Q_PROPERTY(int windowIndex READ windowIndex CONSTANT)
    Q_PROPERTY(QQuickWindow *quickView READ quickView CONSTANT)
    Q_PROPERTY(bool isBetaBuild READ isBetaBuild CONSTANT)
    Q_PROPERTY(HelpPresenter *helpPresenter READ helpPresenter CONSTANT)
    Q_PROPERTY(QObject *releaseNotesPresenter READ releaseNotesPresenter CONSTANT)
    Q_PROPERTY(QObject *realtimeChannelData READ realtimeChannelData CONSTANT)
    Q_PROPERTY(QObject *realtimeChannelValuesModel READ realtimeChannelValuesModel CONSTANT)
    Q_PROPERTY(ConfigurationPresenter *config READ config CONSTANT)
    Q_PROPERTY(QObject *liveDataListModel READ liveDataListModel CONSTANT)
    Q_PROPERTY(QObject *liveEventListModel READ liveEventListModel CONSTANT)
    Q_PROPERTY(QObject *channelManager READ channelManager CONSTANT)
    Q_PROPERTY(QObject *processPresenter READ processPresenter CONSTANT)
    Q_PROPERTY(QObject *settingsPresenter READ settingsPresenter CONSTANT)
    Q_PROPERTY(QObject *mathsPresenter READ mathsPresenter CONSTANT)
    Q_PROPERTY(QObject *constantsYamlPresenter READ constantsYamlPresenter CONSTANT)
    Q_PROPERTY(QObject *clientSetupPackPresenter READ clientSetupPackPresenter CONSTANT)
    Q_PROPERTY(WorkspacePresenter *workspace READ workspace CONSTANT)
    Q_PROPERTY(QObject *savedCredentialsModel READ savedCredentialsModel CONSTANT)
    Q_PROPERTY(VoiceClient *voiceClient READ voiceClient CONSTANT)
    Q_PROPERTY(TextClient *textClient READ textClient CONSTANT)
    Q_PROPERTY(DataLoggerPresenter *dataLoggerPresenter READ dataLoggerPresenter CONSTANT)
    Q_PROPERTY(ChannelAlertPresenter *channelAlertPresenter READ channelAlertPresenter CONSTANT)
    // Typeless, so that a stand-in recording what the views ask for can take its place.
    Q_PROPERTY(QObject *sessionBookmarkPresenter READ sessionBookmarkPresenter CONSTANT)
    Q_PROPERTY(QObject *access READ access CONSTANT)
    Q_PROPERTY(QObject *telemetryClient READ telemetryClient CONSTANT)
    Q_PROPERTY(ChannelPreferencesPresenter *channelPreferencesPresenter READ
                   channelPreferencesPresenter CONSTANT)
    Q_PROPERTY(QObject *screenMousePosition READ screenMousePosition CONSTANT)

public:
    explicit AppContext(QQmlContext *context);

    static AppContext *create(QQmlEngine *qml, QJSEngine *js);

    int windowIndex() const;
    QQuickWindow *quickView() const;
    bool isBetaBuild() const;
    HelpPresenter *helpPresenter() const;
    QObject *releaseNotesPresenter() const { return object("releaseNotesPresenter"); }
    QObject *realtimeChannelData() const { return object("realtimeChannelData"); }
    QObject *realtimeChannelValuesModel() const { return object("realtimeChannelValuesModel"); }
    ConfigurationPresenter *config() const;
    QObject *liveDataListModel() const { return object("liveDataListModel"); }
    QObject *liveEventListModel() const { return object("liveEventListModel"); }
    QObject *channelManager() const { return object("channelManager"); }
    QObject *processPresenter() const { return object("processPresenter"); }
    QObject *settingsPresenter() const { return object("settingsPresenter"); }
    QObject *mathsPresenter() const { return object("mathsPresenter"); }
    QObject *constantsYamlPresenter() const { return object("constantsYamlPresenter"); }
    QObject *clientSetupPackPresenter() const { return object("clientSetupPackPresenter"); }
    WorkspacePresenter *workspace() const;
    QObject *savedCredentialsModel() const { return object("savedCredentialsModel"); }
    VoiceClient *voiceClient() const;
    TextClient *textClient() const;
    DataLoggerPresenter *dataLoggerPresenter() const;
    ChannelAlertPresenter *channelAlertPresenter() const;
    QObject *sessionBookmarkPresenter() const { return object("sessionBookmarkPresenter"); }
    QObject *access() const { return object("access"); }
    QObject *telemetryClient() const { return object("telemetryClient"); }
    ChannelPreferencesPresenter *channelPreferencesPresenter() const;
    QObject *screenMousePosition() const { return object("screenMousePosition"); }

private:
    QObject *object(const char *name) const;
    // Null when the window set no such object, or one of another type.
    template<class T> T *typed(const char *name) const { return qobject_cast<T *>(object(name)); }

    QPointer<QQmlContext> m_context;
};
