#pragma once

class ChannelManagerCommon;
class QObject;

// The catalogue published to the QML context of object as "channelManager"; null when object
// has no context or the property holds something else.
ChannelManagerCommon *channelManagerFromContext(QObject *object);
