#pragma once

#include <QLoggingCategory>

// Diagnostics of the channel catalogue, its unit tables and enumeration texts.
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
