#pragma once

#include <QLoggingCategory>

// The GPU plots: their renderers, resources and shaders.
Q_DECLARE_LOGGING_CATEGORY(lcPlots)
