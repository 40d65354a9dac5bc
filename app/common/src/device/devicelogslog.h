#pragma once

#include <QLoggingCategory>

// Diagnostics of the device log list, log transfers and crash-report forwarding.
Q_DECLARE_LOGGING_CATEGORY(lcDeviceLogs)
