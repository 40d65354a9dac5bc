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
