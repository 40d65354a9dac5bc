#pragma once

#include "zelkorid.h"

#include <QtGlobal>
#include <cstdint>

// Channel identifier of an upgraded legacy parameter: base id and index, version flag set.
inline uint32_t legacyChannelId(qulonglong parameterId, qulonglong instanceId)
{
    return uint32_t(parameterId & 0xFFFFu) | (uint32_t(instanceId & 0xFFu) << 16)
        | ZelkorId::VersionBit;
}
