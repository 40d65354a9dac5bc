/*
 * Defines the logging category behind the settings code's messages.
 */
#include "settingslogging.h"

Q_LOGGING_CATEGORY(lcSettings, "zelkor.settings")
