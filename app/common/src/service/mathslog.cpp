/*
 * Defines the logging category object that the maths code writes to.
 */
#include "mathslog.h"

Q_LOGGING_CATEGORY(lcMaths, "zelkor.maths")
