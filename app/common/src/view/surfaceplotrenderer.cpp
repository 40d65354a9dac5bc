/*
 * Draws the table surface in one render pass per frame from a private copy of the item's shared
 * state. synchronize takes that copy under the mutex and marks the mesh dirty when the table
 * differs; render then rebuilds the vertex list, uploads it with the camera matrix and draws the
 * strip. The GPU objects come from initialize, which has to run before render, since without a
 * QRhi render returns at once. A missing shader or buffer leaves a pass that clears the target and
 * draws nothing.
 */
#include "surfaceplotrenderer.h"

#include "plotlog.h"
#include "plotrenderer.h"
#include "tablesurfaceplot.h"

#include <QMutexLocker>
#include <cstring>
#include <private/qrhi_p.h>
#include <private/qshader_p.h>

namespace {

// Element by element; a NaN never equals anything, so a table holding one always counts as new.
bool sameValues(const QList<float> &a, const QList<float> &b)
{
    // The length is settled first, so the loop can index both lists by the same i.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

bool sameTable(const SurfaceTableData &a, const SurfaceTableData &b)
{
    // The single values go first and the cells last, so a table whose range has moved is told
    // apart without walking its cells.
    if (a.hasData != b.hasData || !(a.zMin == b.zMin) || !(a.zMax == b.zMax))
        return false;
    if (!sameValues(a.xValues, b.xValues) || !sameValues(a.yValues, b.yValues))
        return false;
    if (a.zValues.size() != b.zValues.size())
        return false;
    for (qsizetype i = 0; i < a.zValues.size(); ++i)
        if (!sameValues(a.zValues[i], b.zValues[i]))
            return false;
    return true;
}

} // namespace

QShader loadSurfaceShader(const QString &path)
{
    return loadShaderPack(path, "TableSurfacePlot: failed to load shader");
}

SurfacePlotRenderer::SurfacePlotRenderer() = default;

SurfacePlotRenderer::~SurfacePlotRenderer()
{
    releaseResources();
}

// Each pointer is nulled after its delete, so this can run again from the destructor, and a null
// m_pipeline lets initialize build a new set. The vertex list stays in main memory and needs no
// rebuild for a new device.
void SurfacePlotRenderer::releaseResources()
{
    delete m_pipeline;
    m_pipeline = nullptr;
    delete m_vertexBuffer;
    m_vertexBuffer = nullptr;
    delete m_uniformBuffer;
    m_uniformBuffer = nullptr;
    delete m_bindings;
    m_bindings = nullptr;
    m_pipelineReady = false;
}

void SurfacePlotRenderer::initialize(QRhiCommandBuffer *)
{
    // GPU objects belong to the QRhi that made them, so a different one means starting over.
    if (rhi() != m_rhi) {
        releaseResources();
        m_rhi = rhi();
    }
    // The pipeline pointer stands for the whole set: once it exists, later calls return here, even
    // if a create() failed.
    if (m_pipeline || !m_rhi || !renderTarget())
        return;
    m_uniformBuffer = m_rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, 64);
    bool ok = m_uniformBuffer->create();
    m_vertexBuffer
        = m_rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::VertexBuffer, InitialVertexBufferBytes);
    // create() stands before ok, so it still runs after an earlier failure; the result is judged
    // once, in m_pipelineReady.
    ok = m_vertexBuffer->create() && ok;
    m_bindings = m_rhi->newShaderResourceBindings();
    m_bindings->setBindings({ QRhiShaderResourceBinding::uniformBuffer(
        0, QRhiShaderResourceBinding::VertexStage, m_uniformBuffer) });
    ok = m_bindings->create() && ok;

    QRhiVertexInputLayout layout;
    // One vertex takes 7 floats or 28 bytes: the position at byte 0 and the colour after its three
    // floats, at byte 12.
    layout.setBindings({ { SurfaceVertexFloats * 4 } });
    layout.setAttributes({ { 0, 0, QRhiVertexInputAttribute::Float3, 0 },
                           { 0, 1, QRhiVertexInputAttribute::Float4, 12 } });
    const QShader vertex = loadSurfaceShader(QStringLiteral(":/shaders/surfaceplot.vert.qsb"));
    const QShader fragment = loadSurfaceShader(QStringLiteral(":/shaders/surfaceplot.frag.qsb"));
    m_pipeline = m_rhi->newGraphicsPipeline();
    m_pipeline->setShaderStages(
        { { QRhiShaderStage::Vertex, vertex }, { QRhiShaderStage::Fragment, fragment } });
    m_pipeline->setVertexInputLayout(layout);
    m_pipeline->setShaderResourceBindings(m_bindings);
    m_pipeline->setRenderPassDescriptor(renderTarget()->renderPassDescriptor());
    m_pipeline->setTopology(QRhiGraphicsPipeline::TriangleStrip);
    setAlphaBlend(m_pipeline);
    m_pipeline->setDepthTest(true);
    m_pipeline->setDepthWrite(true);
    m_pipeline->setDepthOp(QRhiGraphicsPipeline::Less);
    // Both sides of the surface can face the camera, so no triangle is culled; the depth test
    // sorts out what hides what.
    m_pipeline->setCullMode(QRhiGraphicsPipeline::None);
    m_pipeline->setSampleCount(1);
    // Without a valid shader the pipeline cannot be made: the pass then only clears.
    m_pipelineReady = ok && vertex.isValid() && fragment.isValid() && m_pipeline->create();
    m_loggedMissing = false;
}

void SurfacePlotRenderer::synchronize(ZkRhiItem *rhiItem)
{
    auto *item = static_cast<TableSurfacePlot *>(rhiItem);
    m_shared = item->sharedData();
    QMutexLocker lock(&m_shared->mutex);
    // The comparison has to come before the assignment below, which makes both tables equal.
    const bool changed = !sameTable(m_shared->table, m_table);
    m_table = m_shared->table;
    m_rotation = m_shared->rotation;
    m_pitch = m_shared->pitch;
    m_zoom = m_shared->zoom;
    // Only set here, never cleared, so a change is not lost if another synchronize comes before
    // the next render.
    if (changed)
        m_meshDirty = true;
}

void SurfacePlotRenderer::render(QRhiCommandBuffer *cb)
{
    QRhiRenderTarget *target = renderTarget();
    if (!target || !m_rhi)
        return;
    if (m_meshDirty) {
        buildSurfaceVertices(m_table, m_vertices);
        m_meshDirty = false;
        if (m_shared)
            ++m_shared->rendererMeshBuilds;
    }
    const QSize size = target->pixelSize();
    const double aspect = size.height() >= 1 ? double(size.width()) / size.height() : 1.0;
    const QMatrix4x4 mvp = surfaceMvp(m_zoom, m_pitch, m_rotation, aspect);
    const quint32 bytes = quint32(m_vertices.size() * sizeof(float));
    const bool ready = m_pipelineReady && m_vertexBuffer && m_uniformBuffer;
    // An empty table makes drawable false but leaves ready true, so it does not log missing
    // resources.
    bool drawable = ready && m_table.hasData && bytes > 0;

    QRhiResourceUpdateBatch *batch = m_rhi->nextResourceUpdateBatch();
    if (drawable && quint32(m_vertexBuffer->size()) < bytes) {
        // Grows only, to twice what is needed, so a growing table is not reallocated per frame.
        delete m_vertexBuffer;
        // The bindings name only the uniform buffer, so a new vertex buffer needs no new bindings
        // or pipeline. For 100 columns and 50 rows, 10096 vertices need 282688 bytes, more than
        // the initial 229376, and 565376 are allocated.
        m_vertexBuffer = m_rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::VertexBuffer, bytes * 2);
        if (!m_vertexBuffer->create()) {
            qCCritical(lcPlots) << "TableSurfacePlot: failed to create the vertex buffer";
            delete m_vertexBuffer;
            m_vertexBuffer = nullptr;
            m_pipelineReady = false;
            drawable = false;
        }
    }
    if (m_shared && m_vertexBuffer)
        m_shared->rendererVertexBufferBytes = m_vertexBuffer->size();
    if (drawable) {
        // The matrix is 16 floats, which fills the 64 bytes of the uniform buffer. The vertices
        // are uploaded in the same batch, so a buffer replaced above gets its content before the
        // draw.
        batch->updateDynamicBuffer(m_uniformBuffer, 0, 64, mvp.constData());
        batch->updateDynamicBuffer(m_vertexBuffer, 0, bytes, m_vertices.constData());
    } else if (!ready && !m_loggedMissing) {
        m_loggedMissing = true;
        qCCritical(lcPlots) << "TableSurfacePlot: GPU resources missing; the surface is not drawn";
    }

    // Always a pass: without data it clears away the surface of an earlier table.
    cb->beginPass(target, QColor(8, 8, 8, 255), { 1.0f, 0 }, batch);
    if (drawable) {
        cb->setGraphicsPipeline(m_pipeline);
        cb->setViewport({ 0, 0, float(size.width()), float(size.height()), 0.f, 1.f });
        cb->setShaderResources(m_bindings);
        const QRhiCommandBuffer::VertexInput input(m_vertexBuffer, 0);
        cb->setVertexInput(0, 1, &input);
        cb->draw(quint32(m_vertices.size() / SurfaceVertexFloats));
    }
    cb->endPass();
    if (m_shared)
        ++m_shared->rendererPasses;
}
