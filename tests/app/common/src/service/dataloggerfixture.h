#pragma once

#include "catalogueharness.h"
#include "datalogger.h"

#include <QList>
#include <QVariant>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace zktest {

// Channels of the logger tests: a plain one, one converted from degC to degF (offset 0,
// multiplier 1.8, offset 32) and one low-passed at 1 Hz.
constexpr ZelkorId::Raw Plain = VersionBit | 144;
constexpr ZelkorId::Raw Temp = VersionBit | 150;
constexpr ZelkorId::Raw Smooth = VersionBit | 160;
constexpr ZelkorId::Raw Unknown = VersionBit | 999;

inline QString loggerCatalogueSql()
{
    return unitTablesSql()
        + QStringLiteral(R"(
INSERT INTO channels_src (qualified_id, name, units, units_id, dec_places, lowpass_frequency_hz)
VALUES (%1, 'Speed', 'km/h', 3, 0, 0), (%2, 'Oil Temp', 'degC', 1, 1, 0),
       (%3, 'Damper', 'mm', 0, 2, 1);
)")
              .arg(Plain)
              .arg(Temp)
              .arg(Smooth);
}

using Batch = QList<std::pair<ZelkorId, QVariant>>;

inline Batch batch(std::initializer_list<std::pair<ZelkorId::Raw, QVariant>> pairs)
{
    Batch out;
    for (const auto &[id, value] : pairs)
        out.append({ ZelkorId(id), value });
    return out;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// (time, value) pairs of a series with times.
inline QList<std::pair<float, float>> pairsOf(const std::vector<float> &series)
{
    QList<std::pair<float, float>> out;
    for (std::size_t i = 0; i + 1 < series.size(); i += 2)
        out.append({ series[i], series[i + 1] });
    return out;
}

} // namespace zktest
