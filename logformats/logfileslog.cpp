/*
 * Defines the logging category that the log file code reports under.
 */
#include "logfileslog.h"

Q_LOGGING_CATEGORY(lcLogFiles, "zelkor.logfiles")
