#pragma once

#include <QLoggingCategory>

// Diagnostics of the maths evaluator and its table channels.
Q_DECLARE_LOGGING_CATEGORY(lcMaths)
