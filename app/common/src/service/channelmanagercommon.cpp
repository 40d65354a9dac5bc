/*
 * Hands the parent to QObject, whose ownership then governs the object's lifetime.
 */
#include "channelmanagercommon.h"

ChannelManagerCommon::ChannelManagerCommon(QObject *parent)
    : QObject(parent)
{
}
