#pragma once

#include "zelkorid.h"

#include <QColor>
#include <QList>

// Channel slots of a plot (0 = empty slot) and their colours, by position.
using IdList = QList<ZelkorId::Raw>;
using ColorList = QList<QColor>;
