#pragma once

#include "plottracedata.h"
#include "plottypes.h"
#include "zkrhiitem.h"

#include <QColor>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QRhiBuffer;
class QRhiGraphicsPipeline;
class QRhiShaderResourceBindings;
class QShader;

// One trace of a GPU plot: its colour and the (x, y) pairs from the data source.
struct PlotTrace
{
    QColor colour;
    PlotTraceData data;
};

// Reads a Qt shader pack; logs `failure` and the path when the result is invalid.
QShader loadShaderPack(const QString &path, const char *failure);

// Straight alpha over the target; the one blend every plot pipeline uses.
void setAlphaBlend(QRhiGraphicsPipeline *pipeline);

// Reads a Qt shader pack; logs "Failed to load shader" and the path when the result is invalid.
QShader loadShader(const QString &path);

// Renders a GpuTimePlot: grid, live traces, reference traces and the cursor as one vertex stream
// drawn by one line-strip pipeline.
class PlotRenderer : public ZkRhiItemRenderer
{
public:
    PlotRenderer();
    ~PlotRenderer() override;

    void initialize(QRhiCommandBuffer *cb) override;
    void synchronize(ZkRhiItem *item) override;
    void render(QRhiCommandBuffer *cb) override;

    // The stream of this frame (x, y, colour words per vertex), rebuilt from the geometry of the
    // last synchronisation.
    const std::vector<std::uint32_t> &assembleStream();
    // timeStart, timeEnd, valueLow, valueHigh.
    const std::array<float, 4> &uniforms() const { return m_uniforms; }

private:
    void releaseResources();

    std::vector<PlotTrace> m_traces;
    std::vector<PlotTrace> m_referenceTraces;
    bool m_referenceAvailable = false;
    float m_valueMin = 0;
    float m_valueMax = 0;
    IdList m_plottedIds;
    ColorList m_plottedColors;
    QColor m_gridlineColor;
    QColor m_backgroundColor;
    int m_autoscaleIndex = 0;
    std::vector<float> m_cursorVertices;
    std::vector<float> m_verticalGridVertices;
    std::vector<float> m_horizontalGridVertices;
    QRhi *m_rhi = nullptr;
    QRhiBuffer *m_vertexBuffer = nullptr;
    QRhiBuffer *m_uniformBuffer = nullptr;
    QRhiShaderResourceBindings *m_shaderResourceBindings = nullptr;
    QRhiGraphicsPipeline *m_pipeline = nullptr;
    std::array<float, 4> m_uniforms {};
    std::vector<std::uint32_t> m_vertexWords;
    // The runs of the stream being assembled, in stream order (kept between frames).
    struct Run
    {
        const float *pairs;
        std::size_t pairCount;
        std::uint32_t colour;
        bool end;
    };
    std::vector<Run> m_runs;
    bool m_resourcesReady = false;
    bool m_loggedMissing = false;
};
