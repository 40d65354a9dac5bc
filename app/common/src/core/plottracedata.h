#pragma once

#include <cstdint>
#include <vector>

// Out-record of the series queries of a plot data source, owned by the plot. A time series fills
// `values` with (time, value) pairs, time in milliseconds relative to the window end; an XY series
// fills `xValues` and `values` with one float per sample. The 32-bit field between them belongs
// to the renderers (the framebuffer XY renderer keeps its cursor value there); sources leave it
// alone.
struct PlotTraceData
{
    std::vector<float> xValues;
    float xRendererValue = 0;
    std::vector<float> values;
};
