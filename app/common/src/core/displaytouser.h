#pragma once

#include <QLoggingCategory>

// Progress lines meant for the user rather than for diagnosis ("displayToUser", on from debug).
Q_DECLARE_LOGGING_CATEGORY(displayToUser)
