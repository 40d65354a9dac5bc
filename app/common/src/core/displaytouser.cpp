#include "displaytouser.h"

Q_LOGGING_CATEGORY(displayToUser, "displayToUser")
