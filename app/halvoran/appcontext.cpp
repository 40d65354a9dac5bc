#include "appcontext.h"

#include "channelalertpresenter.h"
#include "channelpreferencespresenter.h"
#include "configurationpresenter.h"
#include "dataloggerpresenter.h"
#include "helppresenter.h"
#include "textclient.h"
#include "voiceclient.h"
#include "workspacepresenter.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

AppContext::AppContext(QQmlContext *context)
    : m_context(context)
{
}

AppContext *AppContext::create(QQmlEngine *qml, QJSEngine *)
{
    // The engine owns the instance (its ownership is JavaScript's) and outlives every view.
    return new AppContext(qml->rootContext());
}

QObject *AppContext::object(const char *name) const
{
    return m_context ? m_context->contextProperty(QString::fromLatin1(name)).value<QObject *>()
                     : nullptr;
}

int AppContext::windowIndex() const
{
    return m_context ? m_context->contextProperty(QStringLiteral("windowIndex")).toInt() : 0;
}

bool AppContext::isBetaBuild() const
{
    return m_context && m_context->contextProperty(QStringLiteral("isBetaBuild")).toBool();
}

QQuickWindow *AppContext::quickView() const
{
    return qobject_cast<QQuickWindow *>(object("quickView"));
}

HelpPresenter *AppContext::helpPresenter() const
{
    return qobject_cast<HelpPresenter *>(object("helpPresenter"));
}

ConfigurationPresenter *AppContext::config() const
{
    return qobject_cast<ConfigurationPresenter *>(object("config"));
}

WorkspacePresenter *AppContext::workspace() const
{
    return qobject_cast<WorkspacePresenter *>(object("workspace"));
}

VoiceClient *AppContext::voiceClient() const
{
    return qobject_cast<VoiceClient *>(object("voiceClient"));
}

TextClient *AppContext::textClient() const
{
    return qobject_cast<TextClient *>(object("textClient"));
}

DataLoggerPresenter *AppContext::dataLoggerPresenter() const
{
    return qobject_cast<DataLoggerPresenter *>(object("dataLoggerPresenter"));
}

ChannelAlertPresenter *AppContext::channelAlertPresenter() const
{
    return qobject_cast<ChannelAlertPresenter *>(object("channelAlertPresenter"));
}

ChannelPreferencesPresenter *AppContext::channelPreferencesPresenter() const
{
    return qobject_cast<ChannelPreferencesPresenter *>(object("channelPreferencesPresenter"));
}
