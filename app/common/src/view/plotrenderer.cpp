/*
 * Turns a plot item's settings and channel data into one line-strip draw. initialize creates the
 * GPU objects for the current QRhi, synchronize copies the item's state and rebuilds grid, trace
 * and cursor geometry, and render packs that geometry through assembleStream, uploads it and draws
 * it. Members carry the data between these steps: m_uniforms and the float vectors lead from
 * synchronize to render, and m_resourcesReady tells render whether the objects were built. A frame
 * without them still clears to the background colour.
 */
#include "plotrenderer.h"

#include "dataloggerpresenter.h"
#include "gputimeplot.h"
#include "plotgeometry.h"
#include "plotlog.h"

#include <QFile>
#include <QQuickWindow>
#include <private/qrhi_p.h>
#include <private/qshader_p.h>

using namespace plotgeometry;

// A file that cannot be opened leaves the default shader, which is invalid, so a missing file and
// unreadable content end in the same log line. The invalid shader is still returned; the caller
// has to test isValid.
QShader loadShaderPack(const QString &path, const char *failure)
{
    QFile file(path);
    QShader shader;
    if (file.open(QIODevice::ReadOnly))
        shader = QShader::fromSerialized(file.readAll());
    if (!shader.isValid())
        qCCritical(lcPlots) << failure << path;
    return shader;
}

void setAlphaBlend(QRhiGraphicsPipeline *pipeline)
{
    QRhiGraphicsPipeline::TargetBlend blend;
    blend.enable = true;
    blend.srcColor = QRhiGraphicsPipeline::SrcAlpha;
    blend.dstColor = QRhiGraphicsPipeline::OneMinusSrcAlpha;
    // Colour is mixed by source alpha, but the alpha channel takes the source's value as it is:
    // red 1.0 at alpha 0.25 over red 0.2 gives 0.25 + 0.15 = 0.4, with 0.25 left as the target's
    // alpha.
    blend.srcAlpha = QRhiGraphicsPipeline::One;
    blend.dstAlpha = QRhiGraphicsPipeline::Zero;
    pipeline->setTargetBlends({ blend });
}

QShader loadShader(const QString &path)
{
    return loadShaderPack(path, "Failed to load shader");
}

PlotRenderer::PlotRenderer() = default;

PlotRenderer::~PlotRenderer()
{
    releaseResources();
}

// Deletes the users before what they refer to: pipeline, then bindings, then buffers. Nulling the
// pointers makes a second call harmless and lets initialize take a null m_pipeline to mean that
// nothing is built.
void PlotRenderer::releaseResources()
{
    delete m_pipeline;
    m_pipeline = nullptr;
    delete m_shaderResourceBindings;
    m_shaderResourceBindings = nullptr;
    delete m_uniformBuffer;
    m_uniformBuffer = nullptr;
    delete m_vertexBuffer;
    m_vertexBuffer = nullptr;
    m_resourcesReady = false;
}

void PlotRenderer::initialize(QRhiCommandBuffer *)
{
    // Resources belong to the QRhi that made them, so a change of QRhi drops the old set before
    // the new one is recorded.
    if (rhi() != m_rhi) {
        releaseResources();
        m_rhi = rhi();
    }
    // A non-null pipeline counts as built even when its create failed, so a failed build is logged
    // once and not repeated until the QRhi changes.
    if (m_pipeline || !m_rhi || !renderTarget())
        return;
    releaseResources();

    // A starting size, not a limit: at 12 bytes per vertex it holds 3333 vertices, and render
    // enlarges it when a stream needs more.
    m_vertexBuffer = m_rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::VertexBuffer, 40000);
    const bool vertexOk = m_vertexBuffer->create();
    if (!vertexOk)
        qCCritical(lcPlots) << "Failed to create vertex buffer";
    // Exactly the four floats of m_uniforms, 4 bytes apiece.
    m_uniformBuffer = m_rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, 16);
    const bool uniformOk = m_uniformBuffer->create();
    if (!uniformOk)
        qCCritical(lcPlots) << "Failed to create vertex uniform buffer";

    m_shaderResourceBindings = m_rhi->newShaderResourceBindings();
    m_shaderResourceBindings->setBindings({ QRhiShaderResourceBinding::uniformBuffer(
        0, QRhiShaderResourceBinding::VertexStage, m_uniformBuffer) });
    const bool bindingsOk = m_shaderResourceBindings->create();

    m_pipeline = m_rhi->newGraphicsPipeline();
    const QShader vertex = loadShader(QStringLiteral(":/shaders/timeplot.vert.qsb"));
    const QShader fragment = loadShader(QStringLiteral(":/shaders/timeplot.frag.qsb"));
    m_pipeline->setShaderStages(
        { { QRhiShaderStage::Vertex, vertex }, { QRhiShaderStage::Fragment, fragment } });
    QRhiVertexInputLayout layout;
    // Must match the words that assembleStream writes: two floats of position at offset 0, then
    // the packed colour as one unsigned integer at offset 8.
    layout.setBindings({ { BytesPerVertex } });
    layout.setAttributes({ { 0, 0, QRhiVertexInputAttribute::Float2, 0 },
                           { 0, 1, QRhiVertexInputAttribute::UInt, 8 } });
    m_pipeline->setVertexInputLayout(layout);
    m_pipeline->setShaderResourceBindings(m_shaderResourceBindings);
    m_pipeline->setRenderPassDescriptor(renderTarget()->renderPassDescriptor());
    m_pipeline->setTopology(QRhiGraphicsPipeline::LineStrip);
    setAlphaBlend(m_pipeline);
    // The short circuit keeps create from running with an invalid shader.
    const bool pipelineOk = vertex.isValid() && fragment.isValid() && m_pipeline->create();
    if (!bindingsOk || !pipelineOk)
        qCCritical(lcPlots) << "Failed to create the time plot pipeline";
    m_resourcesReady = vertexOk && uniformOk && bindingsOk && pipelineOk;
    m_loggedMissing = false;
}

// Copies the item's settings first, then rebuilds the geometry. Without a presenter it stops in
// between, so the ids may be newer than the traces; assembleStream allows for that.
void PlotRenderer::synchronize(ZkRhiItem *rhiItem)
{
    auto *item = static_cast<GpuTimePlot *>(rhiItem);
    m_plottedIds = item->plottedIds();
    m_valueMin = float(item->valueMin());
    m_valueMax = float(item->valueMax());
    m_plottedColors = item->plottedColors();
    m_gridlineColor = item->gridlineColor();
    m_backgroundColor = item->backgroundColor();
    m_autoscaleIndex = item->autoscaleIndex();

    DataLoggerPresenter *presenter = item->presenter();
    if (!presenter)
        return;

    float low = m_valueMin;
    float high = m_valueMax;
    // A valid index takes the limits from that slot's channel: index 1 with ids {7, 9} scales to
    // the range of 9. An index of -1, or one past the list, keeps the item's fixed limits.
    if (m_autoscaleIndex >= 0 && m_autoscaleIndex < m_plottedIds.size()) {
        const ChannelRange range = presenter->getValueRange(
            PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, m_plottedIds[m_autoscaleIndex]);
        low = float(range.min);
        high = float(range.max);
    }
    widenEmptySpan(low, high);
    // Time is counted back from the window's end at 0, so a window of 10000 ms runs from -10000 to
    // 0.
    const double total = presenter->windowTotalTimeMs();
    // A window of no length (a presenter that has seen no data yet) would hide everything too.
    float timeStart = float(-total);
    float timeEnd = 0;
    widenEmptySpan(timeStart, timeEnd);
    m_uniforms = { timeStart, timeEnd, low, high };

    // Far more samples than pixel columns cost the rasteriser without changing a pixel.
    const int columns = item->window()
        ? int(item->width() * item->window()->effectiveDevicePixelRatio())
        : int(item->width());
    const std::size_t slotCount = std::size_t(m_plottedIds.size());
    m_traces.resize(slotCount);
    for (std::size_t i = 0; i < slotCount; ++i) {
        PlotTrace &trace = m_traces[i];
        // Cleared before the id is tested, so that a slot that has become empty does not keep its
        // old samples. The vector's storage stays for the next fill.
        trace.data.values.clear();
        const ZelkorId::Raw id = m_plottedIds[qsizetype(i)];
        if (id == 0)
            continue;
        presenter->getTimeSeries(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, id, trace.data);
        decimateToColumns(trace.data.values, float(-total), 0, columns);
        // Slots beyond the colour list are white: with three ids and two colours, the third trace
        // is white.
        trace.colour = qsizetype(i) < m_plottedColors.size() ? m_plottedColors[qsizetype(i)]
                                                             : QColor(Qt::white);
    }

    timeGrid(m_verticalGridVertices, presenter->timePerDivisionMs(), total, low, high);
    valueGrid(m_horizontalGridVertices, total, low, high);

    m_cursorVertices.clear();
    // The cursor exists only while the plot does not follow new data. With the window's end at
    // 12000 ms and the cursor at 9500 ms it stands at x = -2500, from high to low.
    if (!presenter->followNewData()) {
        const float x = float(-(presenter->windowEndTimeMs() - presenter->cursorTimeMs()));
        m_cursorVertices = { x, high, x, low };
    }

    // Reset first, because m_referenceTraces keeps its samples when the reference goes away and
    // this flag is what stops them from being drawn.
    m_referenceAvailable = false;
    if (!presenter->availableDataIndexes()[PlotDataSource::INDEX_REFERENCE])
        return;
    m_referenceAvailable = true;
    const PlotDataSource::ColorOverride override
        = presenter->dataIndexColorOverride(PlotDataSource::INDEX_REFERENCE);
    const QColor colour = override ? override->first : QColor(140, 140, 140, 255);
    m_referenceTraces.resize(slotCount);
    for (std::size_t i = 0; i < slotCount; ++i) {
        PlotTrace &trace = m_referenceTraces[i];
        trace.data.values.clear();
        const ZelkorId::Raw id = m_plottedIds[qsizetype(i)];
        if (id == 0)
            continue;
        presenter->getTimeSeries(PlotDataSource::INDEX_REFERENCE, id, trace.data);
        decimateToColumns(trace.data.values, float(-total), 0, columns);
        trace.colour = colour;
    }
}

// The order of the runs is the painting order: grid at the bottom, live traces, references over
// them, cursor on top. A run points into the geometry vectors without copying, so they must not
// change until the words are written. The returned reference is overwritten by the next call.
const std::vector<std::uint32_t> &PlotRenderer::assembleStream()
{
    m_runs.clear();
    const auto run = [this](const std::vector<float> &pairs, std::uint32_t colour, bool end) {
        m_runs.push_back({ pairs.data(), pairs.size() / 2, colour, end });
    };
    const std::uint32_t grid = packRgba(m_gridlineColor);
    run(m_horizontalGridVertices, grid, true);
    run(m_verticalGridVertices, grid, true);
    // The lists can differ in length when the ids were copied but no presenter was there to
    // rebuild the traces.
    const std::size_t slotCount = std::min(m_traces.size(), std::size_t(m_plottedIds.size()));
    for (std::size_t i = 0; i < slotCount; ++i) {
        if (m_plottedIds[qsizetype(i)] != 0)
            run(m_traces[i].data.values, packRgba(m_traces[i].colour), true);
    }
    if (m_referenceAvailable && !m_plottedIds.isEmpty()) {
        const std::size_t references = std::min(m_referenceTraces.size(), slotCount);
        for (std::size_t i = 0; i < references; ++i) {
            if (m_plottedIds[qsizetype(i)] != 0)
                run(m_referenceTraces[i].data.values, packRgba(m_referenceTraces[i].colour), true);
        }
    }
    // The one run passed with end false: it is the last of the stream.
    run(m_cursorVertices, CursorColour, false);

    // Sized once, without clearing first: a stream as long as the last frame's is not written
    // twice (zeroed, then filled).
    std::size_t total = 0;
    // This pass and the writing pass below must see the same runs with the same arguments, since
    // writeRun writes through a bare pointer into exactly this many words.
    for (const Run &r : m_runs)
        total += runWords(total, r.pairCount, r.end);
    m_vertexWords.resize(total);
    std::size_t at = 0;
    for (const Run &r : m_runs)
        at = writeRun(m_vertexWords.data(), at, r.pairs, r.pairCount, r.colour, r.end);
    return m_vertexWords;
}

void PlotRenderer::render(QRhiCommandBuffer *cb)
{
    QRhiRenderTarget *target = renderTarget();
    if (!target || !m_rhi)
        return;
    // From here on there is no early return, so the batch reaches beginPass on every path.
    QRhiResourceUpdateBatch *batch = m_rhi->nextResourceUpdateBatch();
    const bool ready = m_resourcesReady && m_vertexBuffer && m_uniformBuffer && m_pipeline;
    if (ready)
        batch->updateDynamicBuffer(m_uniformBuffer, 0, sizeof m_uniforms, m_uniforms.data());

    const std::vector<std::uint32_t> &words = assembleStream();
    const quint32 bytes = quint32(words.size() * sizeof(std::uint32_t));
    bool drawable = ready;
    // The buffer grows and does not shrink: 4000 vertices need 48000 bytes and replace the initial
    // 40000. Recreating the same object keeps m_vertexBuffer valid, and the shader bindings do not
    // refer to it.
    if (ready && quint32(m_vertexBuffer->size()) < bytes) {
        m_vertexBuffer->destroy();
        m_vertexBuffer->setSize(bytes);
        if (!m_vertexBuffer->create()) {
            qCCritical(lcPlots) << "Failed to recreate vertex buffer";
            drawable = false;
            // This frame then only clears, and later frames take the missing-resources branch
            // below.
            m_resourcesReady = false;
        }
    }
    if (drawable && bytes > 0)
        batch->updateDynamicBuffer(m_vertexBuffer, 0, bytes, words.data());
    if (!ready && !m_loggedMissing) {
        // Keep clearing so the plot shows its background, but draw nothing through a
        // resource that is not there.
        m_loggedMissing = true;
        qCCritical(lcPlots) << "Time plot resources missing; drawing the background only";
    }

    const QColor clear = m_backgroundColor.isValid() ? m_backgroundColor : QColor(Qt::black);
    cb->beginPass(target, clear, { 1.0f, 0 }, batch);
    if (drawable && bytes > 0) {
        const QSize size = target->pixelSize();
        cb->setGraphicsPipeline(m_pipeline);
        cb->setViewport({ 0, 0, float(size.width()), float(size.height()) });
        cb->setShaderResources(m_shaderResourceBindings);
        const QRhiCommandBuffer::VertexInput input(m_vertexBuffer, 0);
        cb->setVertexInput(0, 1, &input);
        // Three words make a vertex, so 9000 words draw 3000 vertices.
        cb->draw(quint32(words.size() / WordsPerVertex));
    }
    cb->endPass();
}
