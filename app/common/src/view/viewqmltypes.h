#pragma once

// Registers the QML types of the view layer in the module "Zelkor" 1.0: GpuTimePlot,
// ChannelProperty and ExprHighlighter. Call once before the first QML engine loads anything that
// uses them.
void registerViewQmlTypes();
