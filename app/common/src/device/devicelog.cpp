/*
 * Defines the logging category lcDevice under the name "zelkor.device".
 */
#include "devicelog.h"

Q_LOGGING_CATEGORY(lcDevice, "zelkor.device")
