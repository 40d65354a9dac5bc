/*
 * Draws channels against an X channel with two QRhi pipelines, one for a line strip and one for
 * points. initialize creates the GPU objects, synchronize copies settings and samples from the
 * item, and render turns those copies into vertex lists, uploads them and records the pass. The
 * grid, connected traces and cursor share a single strip, in which vertices of colour 0 hide the
 * jumps from one piece to the next. GPU objects that could not be created stay null, and render
 * skips the draws that need them.
 */
#include "xyplotrenderer.h"

#include "gpuxyplot.h"
#include "plotgeometry.h"
#include "plotlog.h"
#include "plotrenderer.h"

#include <algorithm>
#include <cmath>
#include <private/qrhi_p.h>
#include <private/qshader_p.h>

using namespace plotgeometry;

namespace {

// Only a starting size: ensureSize grows a buffer when a frame needs more.
constexpr quint32 InitialVertexBytes = 120000;
// Five 4-byte floats: X start, X end, low, high, and a last one that is 0 for lines and 1 for
// points.
constexpr quint32 UniformBytes = 20;

// The caller owns the result. If a shader does not load or creation fails, the half-built pipeline
// is deleted and null returned.
QRhiGraphicsPipeline *newPipeline(QRhi *rhi, QRhiShaderResourceBindings *bindings,
                                  QRhiRenderPassDescriptor *pass,
                                  QRhiGraphicsPipeline::Topology topology)
{
    QRhiGraphicsPipeline *pipeline = rhi->newGraphicsPipeline();
    const QShader vertex = loadShader(QStringLiteral(":/shaders/xyplot.vert.qsb"));
    const QShader fragment = loadShader(QStringLiteral(":/shaders/xyplot.frag.qsb"));
    pipeline->setShaderStages(
        { { QRhiShaderStage::Vertex, vertex }, { QRhiShaderStage::Fragment, fragment } });
    QRhiVertexInputLayout layout;
    layout.setBindings({ { BytesPerVertex } });
    // A vertex is two floats for the position, then the packed colour at byte 8. This must match
    // the order in which appendVertex is given its values.
    layout.setAttributes({ { 0, 0, QRhiVertexInputAttribute::Float2, 0 },
                           { 0, 1, QRhiVertexInputAttribute::UInt, 8 } });
    pipeline->setVertexInputLayout(layout);
    pipeline->setShaderResourceBindings(bindings);
    pipeline->setRenderPassDescriptor(pass);
    pipeline->setTopology(topology);
    // Needed for the line strip: its joining vertices have colour 0, which is invisible only when
    // alpha is blended.
    setAlphaBlend(pipeline);
    if (!vertex.isValid() || !fragment.isValid() || !pipeline->create()) {
        delete pipeline;
        return nullptr;
    }
    return pipeline;
}

// Grows a dynamic vertex buffer to exactly `bytes`; false when it cannot.
bool ensureSize(QRhiBuffer *buffer, quint32 bytes, const char *failure)
{
    // A buffer that is large enough is kept, so it never shrinks.
    if (quint32(buffer->size()) >= bytes)
        return true;
    // The same QRhiBuffer object is created again, so pointers to it stay valid, but its contents
    // are lost and the caller has to upload the whole stream.
    buffer->destroy();
    buffer->setSize(bytes);
    if (buffer->create())
        return true;
    qCCritical(lcPlots) << failure;
    return false;
}

} // namespace

XYPlotRenderer::XYPlotRenderer() = default;

// Pipelines and bindings go before the buffers that the bindings refer to.
XYPlotRenderer::~XYPlotRenderer()
{
    releasePipelines();
    releaseBuffers();
}

// Deletes the pipelines before the bindings they were built with. The pointers are set to null, so
// a repeated call does nothing.
void XYPlotRenderer::releasePipelines()
{
    delete m_linePipeline;
    m_linePipeline = nullptr;
    delete m_pointPipeline;
    m_pointPipeline = nullptr;
    delete m_lineBindings;
    m_lineBindings = nullptr;
    delete m_pointBindings;
    m_pointBindings = nullptr;
}

void XYPlotRenderer::releaseBuffers()
{
    // Goes through the addresses of the members so that the members themselves, not copies, become
    // null.
    for (QRhiBuffer **buffer : { &m_lineVertexBuffer, &m_pointVertexBuffer, &m_lineUniformBuffer,
                                 &m_pointUniformBuffer }) {
        delete *buffer;
        *buffer = nullptr;
    }
}

// May run repeatedly: once the line pipeline exists, a call with the same rendering interface
// changes nothing. A failure returns early and leaves the remaining pointers null.
void XYPlotRenderer::initialize(QRhiCommandBuffer *)
{
    if (!renderTarget()) {
        qCWarning(lcPlots)
            << "Render target unavailable in initialize; skipping pipeline creation.";
        return;
    }
    if (rhi() != m_rhi) {
        // Objects belong to the interface that created them. Releasing the pipelines also clears
        // m_linePipeline, so the check below lets everything be built anew, buffers included.
        releasePipelines();
        m_rhi = rhi();
        if (!m_rhi) {
            qCWarning(lcPlots) << "RHI is null; cannot initialize.";
            return;
        }
    }
    if (m_linePipeline)
        return;
    // An earlier attempt may have stopped halfway, for instance with buffers but no bindings; its
    // remains are freed before the pointers are overwritten.
    releasePipelines();
    releaseBuffers();
    // Lets render report missing resources once more after this new attempt.
    m_loggedMissing = false;

    const auto buffer = [this](QRhiBuffer *&out, QRhiBuffer::UsageFlags usage, quint32 size,
                               const char *failure) {
        out = m_rhi->newBuffer(QRhiBuffer::Dynamic, usage, size);
        if (out->create())
            return true;
        qCCritical(lcPlots) << failure;
        delete out;
        out = nullptr;
        return false;
    };
    // The chain stops at the first failure; buffers made up to then stay until the next attempt or
    // the destructor.
    if (!buffer(m_lineVertexBuffer, QRhiBuffer::VertexBuffer, InitialVertexBytes,
                "Failed to create line vertex buffer")
        || !buffer(m_pointVertexBuffer, QRhiBuffer::VertexBuffer, InitialVertexBytes,
                   "Failed to create point vertex buffer")
        || !buffer(m_lineUniformBuffer, QRhiBuffer::UniformBuffer, UniformBytes,
                   "Failed to create line uniform buffer")
        || !buffer(m_pointUniformBuffer, QRhiBuffer::UniformBuffer, UniformBytes,
                   "Failed to create point uniform buffer"))
        return;

    const auto stages
        = QRhiShaderResourceBinding::VertexStage | QRhiShaderResourceBinding::FragmentStage;
    const auto bindings
        = [&](QRhiShaderResourceBindings *&out, QRhiBuffer *uniforms, const char *failure) {
              out = m_rhi->newShaderResourceBindings();
              out->setBindings({ QRhiShaderResourceBinding::uniformBuffer(0, stages, uniforms) });
              if (out->create())
                  return true;
              qCCritical(lcPlots) << failure;
              delete out;
              out = nullptr;
              return false;
          };
    if (!bindings(m_lineBindings, m_lineUniformBuffer, "Failed to create line SRB")
        || !bindings(m_pointBindings, m_pointUniformBuffer, "Failed to create point SRB"))
        return;

    // The pipelines are created against the render pass layout of the current target.
    QRhiRenderPassDescriptor *pass = renderTarget()->renderPassDescriptor();
    m_linePipeline = newPipeline(m_rhi, m_lineBindings, pass, QRhiGraphicsPipeline::LineStrip);
    if (!m_linePipeline) {
        qCCritical(lcPlots) << "Failed to create line pipeline";
        return;
    }
    // Not retried until the rendering interface changes: the line pipeline ends initialisation
    // early from now on, and the points are then skipped.
    m_pointPipeline = newPipeline(m_rhi, m_pointBindings, pass, QRhiGraphicsPipeline::Points);
    if (!m_pointPipeline)
        qCCritical(lcPlots) << "Failed to create point pipeline";
}

// Copies all that render needs into members, so that drawing does not touch the item or its
// presenter. The item must be a GpuXyPlot, as the cast is not checked.
void XYPlotRenderer::synchronize(ZkRhiItem *rhiItem)
{
    auto *item = static_cast<GpuXyPlot *>(rhiItem);
    m_backgroundColor = item->backgroundColor();
    m_gridlineColor = item->gridlineColor();
    m_plottedIds = item->plottedIds();
    m_plottedColors = item->plottedColors();
    m_xChannelId = item->xChannelId();
    m_xValueMin = float(item->xValueMin());
    m_xValueMax = float(item->xValueMax());
    m_autoScaleX = item->autoScaleX();
    m_valueMin = float(item->valueMin());
    m_valueMax = float(item->valueMax());
    m_autoscaleIndex = item->autoscaleIndex();
    m_connectPoints = item->connectPoints();

    DataLoggerPresenter *presenter = item->presenter();
    // Without a presenter the samples, limits and cursor of the last call remain, although the
    // settings above are already new.
    if (!presenter)
        return;
    constexpr auto Live = PlotDataSource::INDEX_REALTIME_FIXED_WINDOW;

    m_xValues.clear();
    m_xTimes.clear();
    PlotTraceData series;
    if (m_xChannelId != 0) {
        presenter->getTimeSeries(Live, m_xChannelId, series);
        m_xTimes.reserve(series.values.size() / 2);
        m_xValues.reserve(series.values.size() / 2);
        // Series are flat lists of time and value in turn: { 0, 5, 10, 7 } gives times 0, 10 and
        // values 5, 7. The i + 1 test drops a time left without its value.
        for (std::size_t i = 0; i + 1 < series.values.size(); i += 2) {
            m_xTimes.push_back(series.values[i]);
            m_xValues.push_back(series.values[i + 1]);
        }
    }

    float xStart = m_xValueMin;
    float xEnd = m_xValueMax;
    // The fixed limits are replaced only if an X channel is set and has samples, as minmax_element
    // on an empty list would give nothing to read.
    if (m_xChannelId != 0 && m_autoScaleX && !m_xValues.empty()) {
        const auto [lowest, highest] = std::minmax_element(m_xValues.begin(), m_xValues.end());
        xStart = *lowest;
        xEnd = *highest;
    }
    float low = m_valueMin;
    float high = m_valueMax;
    // The index is a position in the list of plotted channels, not a channel id. A negative or too
    // large one keeps the fixed limits.
    if (m_autoscaleIndex >= 0 && m_autoscaleIndex < m_plottedIds.size()) {
        const ChannelRange range = presenter->getValueRange(Live, m_plottedIds[m_autoscaleIndex]);
        low = float(range.min);
        high = float(range.max);
    }
    // Done before the limits are stored, so that grid, cursor and shaders all work with the same
    // widened span.
    widenEmptySpan(xStart, xEnd);
    widenEmptySpan(low, high);
    m_uniforms = { xStart, xEnd, low, high };

    const std::size_t slotCount = std::size_t(m_plottedIds.size());
    // Traces stay aligned with m_plottedIds by position. An id of 0 is an unused slot whose trace
    // was just emptied.
    m_traces.resize(slotCount);
    for (std::size_t i = 0; i < slotCount; ++i) {
        XyTrace &trace = m_traces[i];
        trace.values.clear();
        const ZelkorId::Raw id = m_plottedIds[qsizetype(i)];
        if (id == 0)
            continue;
        series.values.clear();
        presenter->getTimeSeries(Live, id, series);
        trace.values.reserve(series.values.size() / 2);
        // Starts at 1 to take only the values; the times are not kept, since traces are paired
        // with the X samples by index.
        for (std::size_t j = 1; j < series.values.size(); j += 2)
            trace.values.push_back(series.values[j]);
        trace.colour = qsizetype(i) < m_plottedColors.size() ? m_plottedColors[qsizetype(i)]
                                                             : QColor(Qt::white);
    }

    m_cursorVertices.clear();
    // The cursor appears only while the plot is not following new data.
    if (!presenter->followNewData() && m_xChannelId != 0 && !m_xTimes.empty()) {
        // Sample times are compared relative to the window's end: a cursor at 8000 with the window
        // ending at 10000 looks for -2000. The subtraction comes before the cast, as large times
        // would lose precision in a float.
        const float target = float(presenter->cursorTimeMs() - presenter->windowEndTimeMs());
        std::size_t best = 0;
        // Linear search for the nearest sample; the strict comparison keeps the earlier one on a
        // tie.
        for (std::size_t k = 1; k < m_xTimes.size(); ++k) {
            if (std::abs(m_xTimes[k] - target) < std::abs(m_xTimes[best] - target))
                best = k;
        }
        const float x = m_xValues[best];
        // Two points, top and bottom of a vertical line at the X value of that sample.
        m_cursorVertices = { x, high, x, low };
    }
}

// Fills both lists from the synchronised members. Order in the strip is drawing order: grid,
// traces, cursor.
void XYPlotRenderer::assembleStreams(std::vector<std::uint32_t> &lines,
                                     std::vector<std::uint32_t> &points)
{
    lines.clear();
    points.clear();
    const auto [xStart, xEnd, low, high] = m_uniforms;
    const std::uint32_t grid = packRgba(m_gridlineColor);
    // Nine lines at tenths of the span: low 0 and high 50 put k = 3 at 15.
    for (int k = 1; k <= 9; ++k) {
        const float y = (high - low) * float(k) / 10 + low;
        const float a = (k % 2) ? xStart - 1000 : xEnd + 1000;
        const float b = (k % 2) ? xEnd + 1000 : xStart - 1000;
        appendVertex(lines, a, y, grid);
        appendVertex(lines, b, y, grid);
        appendVertex(lines, b, y, 0);
    }
    for (int k = 1; k <= 9; ++k) {
        const float x = (xEnd - xStart) * float(k) / 10 + xStart;
        const float a = (k % 2) ? low - 1000 : high + 1000;
        const float b = (k % 2) ? high + 1000 : low - 1000;
        // The way from the last horizontal line to the first vertical one crosses the plot; with
        // colour 0 at both ends it stays invisible.
        if (k == 1)
            appendVertex(lines, x, a, 0);
        appendVertex(lines, x, a, grid);
        appendVertex(lines, x, b, grid);
        appendVertex(lines, x, b, 0);
    }
    // The ids can be newer than the traces when synchronize returned without a presenter, so the
    // shorter list decides.
    const std::size_t slotCount = std::min(m_traces.size(), std::size_t(m_plottedIds.size()));
    for (std::size_t i = 0; i < slotCount; ++i) {
        const XyTrace &trace = m_traces[i];
        if (m_plottedIds[qsizetype(i)] == 0 || trace.values.empty() || m_xValues.empty())
            continue;
        // The n-th value of a trace belongs to the n-th X sample; the surplus of the longer list
        // is ignored.
        const std::size_t n = std::min(trace.values.size(), m_xValues.size());
        const std::uint32_t colour = packRgba(trace.colour);
        if (m_connectPoints) {
            appendVertex(lines, m_xValues[0], trace.values[0], 0);
            for (std::size_t j = 0; j < n; ++j)
                appendVertex(lines, m_xValues[j], trace.values[j], colour);
            appendVertex(lines, m_xValues[n - 1], trace.values[n - 1], 0);
        } else {
            for (std::size_t j = 0; j < n; ++j)
                appendVertex(points, m_xValues[j], trace.values[j], colour);
        }
    }
    // Added last so that the cursor lies over the grid and the connected traces.
    if (!m_cursorVertices.empty()) {
        appendVertex(lines, m_cursorVertices[0], m_cursorVertices[1], 0);
        appendVertex(lines, m_cursorVertices[0], m_cursorVertices[1], CursorColour);
        appendVertex(lines, m_cursorVertices[2], m_cursorVertices[3], CursorColour);
        appendVertex(lines, m_cursorVertices[2], m_cursorVertices[3], 0);
    }
}

void XYPlotRenderer::render(QRhiCommandBuffer *cb)
{
    QRhiRenderTarget *target = renderTarget();
    if (!target) {
        qCWarning(lcPlots) << "Render target is null; skipping render.";
        return;
    }
    if (!m_rhi)
        return;
    // Built first, because the sizes decide which draws and buffers are needed below.
    assembleStreams(m_lineWords, m_pointWords);
    QRhiResourceUpdateBatch *batch = m_rhi->nextResourceUpdateBatch();
    const quint32 lineBytes = quint32(m_lineWords.size() * sizeof(std::uint32_t));
    const quint32 pointBytes = quint32(m_pointWords.size() * sizeof(std::uint32_t));

    bool drawLines = lineBytes > 0 && m_linePipeline && m_lineVertexBuffer && m_lineUniformBuffer;
    bool drawPoints
        = pointBytes > 0 && m_pointPipeline && m_pointVertexBuffer && m_pointUniformBuffer;
    // Reported once until initialize starts over, not with every frame.
    const bool missing = (lineBytes > 0 && !drawLines) || (pointBytes > 0 && !drawPoints);
    if (missing && !m_loggedMissing) {
        m_loggedMissing = true;
        qCCritical(lcPlots) << "XY plot resources missing; skipping their draws";
    }
    const std::array<float, 5> lineUniforms { m_uniforms[0], m_uniforms[1], m_uniforms[2],
                                              m_uniforms[3], 0.0f };
    if (m_lineUniformBuffer)
        batch->updateDynamicBuffer(m_lineUniformBuffer, 0, UniformBytes, lineUniforms.data());
    if (drawLines) {
        // Resizing has to happen before the upload is queued and the pass begins. If it fails, the
        // lines are left out of this frame.
        drawLines
            = ensureSize(m_lineVertexBuffer, lineBytes, "Failed to recreate line vertex buffer");
        if (drawLines)
            batch->updateDynamicBuffer(m_lineVertexBuffer, 0, lineBytes, m_lineWords.data());
    }
    if (drawPoints) {
        // Same limits as for the lines; only the last float differs.
        const std::array<float, 5> pointUniforms { m_uniforms[0], m_uniforms[1], m_uniforms[2],
                                                   m_uniforms[3], 1.0f };
        batch->updateDynamicBuffer(m_pointUniformBuffer, 0, UniformBytes, pointUniforms.data());
        drawPoints
            = ensureSize(m_pointVertexBuffer, pointBytes, "Failed to recreate point vertex buffer");
        if (drawPoints)
            batch->updateDynamicBuffer(m_pointVertexBuffer, 0, pointBytes, m_pointWords.data());
    }

    const QColor clear = m_backgroundColor.isValid() ? m_backgroundColor : QColor(Qt::black);
    // The pass runs even when there is nothing to draw: it clears the target and submits the
    // queued updates.
    cb->beginPass(target, clear, { 1.0f, 0 }, batch);
    const QSize size = target->pixelSize();
    const QRhiViewport viewport(0, 0, float(size.width()), float(size.height()));
    if (drawLines) {
        cb->setGraphicsPipeline(m_linePipeline);
        cb->setViewport(viewport);
        cb->setShaderResources(m_lineBindings);
        const QRhiCommandBuffer::VertexInput input(m_lineVertexBuffer, 0);
        cb->setVertexInput(0, 1, &input);
        cb->draw(quint32(m_lineWords.size() / WordsPerVertex));
    }
    // Recorded after the lines, so points lie over the grid and the cursor.
    if (drawPoints) {
        cb->setGraphicsPipeline(m_pointPipeline);
        cb->setViewport(viewport);
        cb->setShaderResources(m_pointBindings);
        const QRhiCommandBuffer::VertexInput input(m_pointVertexBuffer, 0);
        cb->setVertexInput(0, 1, &input);
        cb->draw(quint32(m_pointWords.size() / WordsPerVertex));
    }
    cb->endPass();
    // The per-frame lists are released at the end of the frame.
    m_lineWords = {};
    // Assigning an empty list gives the memory back, which clear() would keep.
    m_pointWords = {};
}
