/*
 * Defines the logging category object that the header declares for its users.
 */
#include "cataloguelog.h"

Q_LOGGING_CATEGORY(lcCatalogue, "zelkor.catalogue")
