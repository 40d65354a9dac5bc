#pragma once

#include "channelproperties.h"
#include "zelkorid.h"

// Where the maths evaluator and its table set publish the channels they compute, so that they
// need not see the rest of the catalogue.
class ChannelPropertiesSink
{
public:
    // Identifiers already known are left alone.
    virtual void addChannelProperties(const ChannelIdToProperties &properties) = 0;
    // Whether the catalogue holds the channel. A reload forgets what was published; this tells a
    // publisher whether it must name its channels again.
    virtual bool hasChannel(ZelkorId::Raw id) const = 0;

protected:
    ~ChannelPropertiesSink() = default;
};
