#pragma once

#include <QLoggingCategory>

// Settings store, protected credentials and saved credentials. Never log a secret's value here.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
