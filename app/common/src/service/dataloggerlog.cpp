/*
 * Defines the logging category whose output is filtered as zelkor.datalogger.
 */
#include "dataloggerlog.h"

Q_LOGGING_CATEGORY(lcDataLogger, "zelkor.datalogger")
