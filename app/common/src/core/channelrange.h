#pragma once

// Smallest and largest value of a channel.
struct ChannelRange
{
    double min = 0;
    double max = 0;
};
