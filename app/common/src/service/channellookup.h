#pragma once

#include "channelmanagercommon.h"
#include "conversionfactors.h"
#include "zelkorid.h"

#include <QString>
#include <optional>

// What the services (the data logger, live values, low-pass constants, DBC exchange) and the
// presenters over them (the live lists, the configuration's DBC commands) read from the catalogue
// beyond ChannelManagerCommon, so that they need neither the facade's models nor its loading.
// Lookups never fail: an unknown channel gets a neutral answer.
class ChannelLookup : public ChannelManagerCommon
{
    Q_OBJECT

public:
    using ChannelManagerCommon::ChannelManagerCommon;

    // Time constant in seconds of the channel's low-pass filter; 0 for no filtering.
    virtual double lowpassFilterParameters(ZelkorId id) const = 0;
    // From the channel's base units to the units it is shown in; empty when there is none.
    virtual std::optional<ConversionFactors> unitConversion(ZelkorId::Raw id) const = 0;
    // A channel whose last value never goes stale.
    virtual bool neverStale(ZelkorId id) const = 0;

    // The identifiers written into and read back from DBC comments.
    virtual uint dbcZelkorIdForChannel(ZelkorId::Raw channelId) const = 0;
    virtual ZelkorId::Raw resolveChannelIdFromDbcTag(uint zelkorId) const = 0;
    virtual ZelkorId::Raw findChannelIdByVariableName(const QString &variableName) const = 0;
};
