#pragma once

#include <QLoggingCategory>

// Readers and writers of recorded log files (log22 images and legacy DLF recordings).
Q_DECLARE_LOGGING_CATEGORY(lcLogFiles)
