/*
 * Defines the logging category lcDeviceLogs under the name "zelkor.devicelogs".
 */
#include "devicelogslog.h"

Q_LOGGING_CATEGORY(lcDeviceLogs, "zelkor.devicelogs")
