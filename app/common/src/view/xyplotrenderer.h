// Built and tested, not constructed by the application (README.md says why).
#pragma once

#include "plottypes.h"
#include "zkrhiitem.h"

#include <QColor>
#include <array>
#include <cstdint>
#include <vector>

class QRhiBuffer;
class QRhiGraphicsPipeline;
class QRhiShaderResourceBindings;

// One y channel of the XY plot: its colour and values in sample order.
struct XyTrace
{
    QColor colour;
    std::vector<float> values;
};

// Renders a GpuXyPlot: grid, connected traces and the cursor in one line-strip draw, unconnected
// traces as round points in a second draw.
class XYPlotRenderer : public ZkRhiItemRenderer
{
public:
    XYPlotRenderer();
    ~XYPlotRenderer() override;

    void initialize(QRhiCommandBuffer *cb) override;
    void synchronize(ZkRhiItem *item) override;
    void render(QRhiCommandBuffer *cb) override;

    // The line and point streams of this frame from the last synchronisation.
    void assembleStreams(std::vector<std::uint32_t> &lines, std::vector<std::uint32_t> &points);
    // xStart, xEnd, valueLow, valueHigh.
    const std::array<float, 4> &uniforms() const { return m_uniforms; }

private:
    void releasePipelines();
    void releaseBuffers();

    std::vector<XyTrace> m_traces;
    std::vector<float> m_xValues;
    std::vector<float> m_xTimes;
    std::uint32_t m_xChannelId = 0;
    float m_xValueMin = 0;
    float m_xValueMax = 0;
    float m_valueMin = 0;
    float m_valueMax = 0;
    IdList m_plottedIds;
    ColorList m_plottedColors;
    QColor m_gridlineColor;
    QColor m_backgroundColor;
    int m_autoscaleIndex = 0;
    bool m_autoScaleX = false;
    bool m_connectPoints = false;
    std::vector<float> m_cursorVertices;
    QRhi *m_rhi = nullptr;
    QRhiBuffer *m_lineVertexBuffer = nullptr;
    QRhiBuffer *m_pointVertexBuffer = nullptr;
    QRhiBuffer *m_lineUniformBuffer = nullptr;
    QRhiBuffer *m_pointUniformBuffer = nullptr;
    QRhiShaderResourceBindings *m_lineBindings = nullptr;
    QRhiShaderResourceBindings *m_pointBindings = nullptr;
    QRhiGraphicsPipeline *m_linePipeline = nullptr;
    QRhiGraphicsPipeline *m_pointPipeline = nullptr;
    std::array<float, 4> m_uniforms {};
    std::vector<std::uint32_t> m_lineWords;
    std::vector<std::uint32_t> m_pointWords;
    bool m_loggedMissing = false;
};
