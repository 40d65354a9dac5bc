#pragma once

#include <QLoggingCategory>

// Diagnostics of output-channel conflict checking: writer tables that disagree with a document's
// schema.
Q_DECLARE_LOGGING_CATEGORY(lcOutputConflicts)
