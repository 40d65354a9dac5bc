/*
 * Defines the logging categories once, for all files including the header.
 */
#include "gaugeslog.h"

Q_LOGGING_CATEGORY(lcGauges, "zelkor.gauges")
Q_LOGGING_CATEGORY(lcTrack, "zelkor.track")
Q_LOGGING_CATEGORY(lcTrackPoints, "zelkor.track.points", QtWarningMsg)
