#pragma once

#include <QLoggingCategory>

// "zelkor.config": the configuration document, its commands, files and clipboard.
Q_DECLARE_LOGGING_CATEGORY(lcConfig)
