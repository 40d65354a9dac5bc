/*
 * Answers each property a view reads on `App` by looking up the context property of the same name
 * in the engine's root context. Nothing is cached here, so a getter called from C++ returns
 * whatever the context holds at that moment. Getters for classes known to QML go through typed(),
 * whose qobject_cast needs the complete class, which is why they are defined here beside the
 * presenter headers and not inline.
 */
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
    // The guarded pointer turns null once the context is destroyed. An unknown name yields an
    // invalid variant, which converts to a null pointer, so callers get null in both cases.
    return m_context ? m_context->contextProperty(QString::fromLatin1(name)).value<QObject *>()
                     : nullptr;
}

int AppContext::windowIndex() const
{
    // An unset property also converts to 0, so 0 does not prove that the window has that index.
    return m_context ? m_context->contextProperty(QStringLiteral("windowIndex")).toInt() : 0;
}

bool AppContext::isBetaBuild() const
{
    return m_context && m_context->contextProperty(QStringLiteral("isBetaBuild")).toBool();
}

QQuickWindow *AppContext::quickView() const
{
    return typed<QQuickWindow>("quickView");
}

HelpPresenter *AppContext::helpPresenter() const
{
    return typed<HelpPresenter>("helpPresenter");
}

ConfigurationPresenter *AppContext::config() const
{
    return typed<ConfigurationPresenter>("config");
}

WorkspacePresenter *AppContext::workspace() const
{
    return typed<WorkspacePresenter>("workspace");
}

VoiceClient *AppContext::voiceClient() const
{
    return typed<VoiceClient>("voiceClient");
}

TextClient *AppContext::textClient() const
{
    return typed<TextClient>("textClient");
}

DataLoggerPresenter *AppContext::dataLoggerPresenter() const
{
    return typed<DataLoggerPresenter>("dataLoggerPresenter");
}

ChannelAlertPresenter *AppContext::channelAlertPresenter() const
{
    return typed<ChannelAlertPresenter>("channelAlertPresenter");
}

ChannelPreferencesPresenter *AppContext::channelPreferencesPresenter() const
{
    return typed<ChannelPreferencesPresenter>("channelPreferencesPresenter");
}
