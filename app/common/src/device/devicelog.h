#pragma once

#include <QLoggingCategory>

// Diagnostics of the device client and its data-stream thread.
Q_DECLARE_LOGGING_CATEGORY(lcDevice)
