#pragma once

#include "zelkorid.h"

#include <QList>
#include <QMetaType>
#include <QVariant>
#include <utility>

// One live-value batch travels as (qulonglong monotonicTimestampMs, LiveValueList values).
// Signals and slots spell the list type out as QList<std::pair<ZelkorId,QVariant>> or use this
// alias; both name the same registered meta-type.
using LiveValue = std::pair<ZelkorId, QVariant>;
using LiveValueList = QList<LiveValue>;

// Registers the identifier types and the batch types with the meta-type system, including the
// "QVector<QPair<ZelkorId,QVariant>>" alias. Runs during static initialisation; calling it again
// is harmless.
void registerLiveValueTypes();

namespace livevalues {

// Whether `value` holds a double, and the double it holds: inline, without the out-of-line
// meta-type calls of typeId() and toDouble() that a live stage would pay per value.
inline bool holdsDouble(const QVariant &value)
{
    return value.data_ptr().type() == QMetaType::fromType<double>();
}

inline double heldDouble(const QVariant &value)
{
    return value.data_ptr().get<double>();
}

// `to = from`; a double written over a double in place, without the clear and copy calls of
// QVariant's assignment.
inline void assign(QVariant &to, const QVariant &from)
{
    if (holdsDouble(from))
        to.setValue(heldDouble(from));
    else
        to = from;
}

inline void assign(LiveValue &to, const LiveValue &from)
{
    to.first = from.first;
    assign(to.second, from.second);
}

} // namespace livevalues
