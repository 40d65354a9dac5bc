#pragma once

#include <QLoggingCategory>

// The configuration working set: its models, commands and files.
Q_DECLARE_LOGGING_CATEGORY(lcConfig)
