#pragma once

#include "zelkorid.h"

#include <QList>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace zktest {

// The live-value batch every stage of the chain passes, built from raw ids for readable tables.
using Batch = QList<std::pair<ZelkorId, QVariant>>;

inline Batch batch(std::initializer_list<std::pair<ZelkorId::Raw, QVariant>> pairs)
{
    Batch out;
    for (const auto &[id, value] : pairs)
        out.append({ ZelkorId(id), value });
    return out;
}

inline QList<ZelkorId::Raw> idsOf(const Batch &values)
{
    QList<ZelkorId::Raw> ids;
    for (const auto &pair : values)
        ids.append(pair.first.raw());
    return ids;
}

} // namespace zktest
