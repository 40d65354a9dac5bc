/*
 * Gives lcConfig its single definition, under the name that logging filter rules match.
 */
#include "configlog.h"

Q_LOGGING_CATEGORY(lcConfig, "zelkor.config")
