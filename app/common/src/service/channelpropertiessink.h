#pragma once

#include "channelproperties.h"

// Where the maths evaluator and its table set publish the channels they compute, so that they
// need not see the rest of the catalogue.
class ChannelPropertiesSink
{
public:
    // Identifiers already known are left alone.
    virtual void addChannelProperties(const ChannelIdToProperties &properties) = 0;

protected:
    ~ChannelPropertiesSink() = default;
};
