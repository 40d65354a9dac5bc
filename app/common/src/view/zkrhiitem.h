#pragma once

#include <QQuickItem>

class QRhi;
class QRhiCommandBuffer;
class QRhiRenderTarget;
class ZkRhiItem;
class ZkRhiItemNode;

// Draws one ZkRhiItem into the item's own texture on Qt Quick's render thread. Made by the item's
// createRenderer on the render thread and destroyed there with the item's scene-graph node.
//
// Order of calls: synchronize (GUI thread blocked, the only place to read the item), then, within
// the same frame, initialize when the texture is new (first frame, resize, pixel ratio change),
// then render. A zero-sized item has no texture and gets no calls.
class ZkRhiItemRenderer
{
public:
    ZkRhiItemRenderer() = default;
    virtual ~ZkRhiItemRenderer() = default;
    ZkRhiItemRenderer(const ZkRhiItemRenderer &) = delete;
    ZkRhiItemRenderer &operator=(const ZkRhiItemRenderer &) = delete;

    virtual void initialize(QRhiCommandBuffer *cb) = 0;
    virtual void synchronize(ZkRhiItem *item) = 0;
    virtual void render(QRhiCommandBuffer *cb) = 0;

protected:
    QRhi *rhi() const { return m_rhi; }
    // Colour texture with a depth-stencil buffer; its render-pass descriptors stay valid for
    // the renderer's whole life, so pipelines built against one survive a resize.
    QRhiRenderTarget *renderTarget() const { return m_renderTarget; }
    // Asks for another frame (safe from the render thread).
    void update();

private:
    friend class ZkRhiItemNode;
    QRhi *m_rhi = nullptr;
    QRhiRenderTarget *m_renderTarget = nullptr;
    ZkRhiItem *m_item = nullptr;
};

// A Qt Quick item whose content a ZkRhiItemRenderer draws through QRhi into a texture. Without a
// QRhi (the software scene graph) it logs once and draws nothing.
class ZkRhiItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(
        bool alphaBlending READ alphaBlending WRITE set_alphaBlending NOTIFY alphaBlendingChanged)

public:
    explicit ZkRhiItem(QQuickItem *parent = nullptr);
    ~ZkRhiItem() override;

    // Off: the texture is composited opaque.
    bool alphaBlending() const { return m_alphaBlending; }
    bool set_alphaBlending(bool value);

    virtual ZkRhiItemRenderer *createRenderer() = 0;

Q_SIGNALS:
    void alphaBlendingChanged(bool alphaBlending);

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    bool m_alphaBlending = false;
};
