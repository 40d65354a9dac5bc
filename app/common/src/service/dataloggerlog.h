#pragma once

#include <QLoggingCategory>

// The data logger and its presenter: recording, log file saves and loads.
Q_DECLARE_LOGGING_CATEGORY(lcDataLogger)
