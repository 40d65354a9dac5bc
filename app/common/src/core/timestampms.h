#pragma once

#include <QtGlobal>

// Milliseconds on the data logger's time axis (also the plot cursor's).
using TimestampMs = qint64;
