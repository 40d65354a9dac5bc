#pragma once

#include <QLoggingCategory>

// Floating gauges and the track map. The per-point category is off below warnings by default: a
// long track would otherwise write a line for every point it holds.
Q_DECLARE_LOGGING_CATEGORY(lcGauges)
Q_DECLARE_LOGGING_CATEGORY(lcTrack)
Q_DECLARE_LOGGING_CATEGORY(lcTrackPoints)
