#pragma once

#include "surfacegeometry.h"
#include "zkrhiitem.h"

#include <QList>
#include <memory>

class QRhiBuffer;
class QRhiGraphicsPipeline;
class QRhiShaderResourceBindings;
class QShader;
struct SurfacePlotSharedData;

// Reads a shader pack from the resources; logs "TableSurfacePlot: failed to load shader" and the
// path when the result is not valid. Returned either way.
QShader loadSurfaceShader(const QString &path);

// Draws the coloured surface of a TableSurfacePlot with depth testing, one triangle strip. The
// vertex list is rebuilt only when the snapshot changed; camera changes upload only the matrix.
class SurfacePlotRenderer : public ZkRhiItemRenderer
{
public:
    static constexpr int InitialVertexBufferBytes = 8192 * SurfaceVertexFloats * 4;

    SurfacePlotRenderer();
    ~SurfacePlotRenderer() override;

    void initialize(QRhiCommandBuffer *cb) override;
    void synchronize(ZkRhiItem *item) override;
    void render(QRhiCommandBuffer *cb) override;

private:
    void releaseResources();

    SurfaceTableData m_table;
    double m_rotation = 0;
    double m_pitch = -30;
    double m_zoom = 1;
    QRhi *m_rhi = nullptr;
    QRhiBuffer *m_vertexBuffer = nullptr;
    QRhiBuffer *m_uniformBuffer = nullptr;
    QRhiShaderResourceBindings *m_bindings = nullptr;
    QRhiGraphicsPipeline *m_pipeline = nullptr;
    bool m_pipelineReady = false;
    bool m_loggedMissing = false;
    QList<float> m_vertices;
    bool m_meshDirty = true;
    std::shared_ptr<SurfacePlotSharedData> m_shared;
};
