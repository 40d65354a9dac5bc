/*
 * Finds the channel catalogue by reading the "channelManager" context property of a QML object,
 * giving null when a step fails or the type differs.
 */
#include "channelmanagercontext.h"

#include "channelmanagercommon.h"

#include <QQmlContext>
#include <QQmlEngine>

ChannelManagerCommon *channelManagerFromContext(QObject *object)
{
    if (!object)
        return nullptr;
    QQmlContext *context = QQmlEngine::contextForObject(object);
    if (!context)
        return nullptr;
    const QVariant property = context->contextProperty(QStringLiteral("channelManager"));
    return qobject_cast<ChannelManagerCommon *>(property.value<QObject *>());
}
