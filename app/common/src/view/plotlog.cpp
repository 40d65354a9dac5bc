/*
 * Defines the logging category through which the plot code reports failures.
 */
#include "plotlog.h"

Q_LOGGING_CATEGORY(lcPlots, "zelkor.plots")
