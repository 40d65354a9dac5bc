// The one file of the view layer that reaches into Qt's private headers: Qt 6.4 gives an item no
// public way to render through QRhi into a texture of its own.
#include "zkrhiitem.h"

#include "plotlog.h"

#include <QMetaObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <atomic>
#include <memory>
#include <private/qquickwindow_p.h>
#include <private/qrhi_p.h>
#include <private/qsgplaintexture_p.h>

// Scene-graph node that owns the renderer and the texture it draws into. sync, called from
// updatePaintNode, sizes the texture and copies the item's state. render, hooked to the window's
// beforeRendering, then fills the texture, which the scene graph draws as a plain textured
// rectangle.
class ZkRhiItemNode : public QSGSimpleTextureNode
{
public:
    ZkRhiItemNode(ZkRhiItem *item, QQuickWindow *window, QRhi *rhi)
        : m_window(window)
        , m_rhi(rhi)
    {
        // createRenderer may return null; sync then reports false and updatePaintNode drops the
        // node.
        m_renderer.reset(item->createRenderer());
        if (m_renderer) {
            m_renderer->m_item = item;
            m_renderer->m_rhi = rhi;
        }
        // m_sgTexture owns the texture object, so the node must not delete it too.
        setOwnsTexture(false);
        // The direct connection runs render() on the thread that emits the signal, before the
        // window's own pass samples the texture. A queued call would miss the frame.
        m_connection = QObject::connect(
            window, &QQuickWindow::beforeRendering, window, [this] { render(); },
            Qt::DirectConnection);
    }

    ~ZkRhiItemNode() override
    {
        // The connected lambda holds this node's address, so it is cut before anything is freed.
        QObject::disconnect(m_connection);
        // The renderer's pipelines refer to the pass descriptor: it goes first.
        m_renderer.reset();
        m_sgTexture.reset();
        // The target refers to the pass descriptor and both attachments, so it goes before them.
        m_target.reset();
        m_passDescriptor.reset();
        m_depthStencil.reset();
        m_texture.reset();
    }

    QRhi *rhi() const { return m_rhi; }

    // GUI thread blocked. False when the item has no pixels: the caller drops the node.
    bool sync(ZkRhiItem *item)
    {
        const qreal ratio = m_window->effectiveDevicePixelRatio();
        // Rounding can leave nothing of a tiny item: a width of 0.3 at ratio 1 gives 0 pixels, and
        // sync returns false although the width is positive.
        const QSize pixels(qRound(item->width() * ratio), qRound(item->height() * ratio));
        if (pixels.isEmpty() || !m_renderer)
            return false;
        if (pixels != m_pixelSize || !m_texture) {
            if (!createTarget(pixels))
                return false;
            // No command buffer is at hand during the sync, so initialize waits for render().
            m_needsInitialize = true;
        }
        m_sgTexture->setHasAlphaChannel(item->alphaBlending());
        setTexture(m_sgTexture.get());
        setRect(0, 0, item->width(), item->height());
        // Where the framebuffer's y axis points up, the rendered image is stored bottom row first
        // and has to be flipped.
        setTextureCoordinatesTransform(m_rhi->isYUpInFramebuffer()
                                           ? QSGSimpleTextureNode::MirrorVertically
                                           : QSGSimpleTextureNode::NoTransform);
        setFiltering(QSGTexture::Linear);
        // Runs after createTarget, so the renderer already sees the current render target.
        m_renderer->synchronize(item);
        m_renderPending = true;
        // The pixels change even when the texture object stays the same, so the node is marked by
        // hand.
        markDirty(QSGNode::DirtyMaterial);
        return true;
    }

private:
    bool createTarget(QSize pixels)
    {
        // Users go before what they use. m_passDescriptor stays, because the renderer's pipelines
        // may be built against it.
        m_sgTexture.reset();
        m_target.reset();
        m_depthStencil.reset();
        m_texture.reset();
        m_pixelSize = pixels;
        m_texture.reset(
            m_rhi->newTexture(QRhiTexture::RGBA8, pixels, 1,
                              QRhiTexture::RenderTarget | QRhiTexture::UsedAsTransferSource));
        m_depthStencil.reset(m_rhi->newRenderBuffer(QRhiRenderBuffer::DepthStencil, pixels, 1));
        if (!m_texture->create() || !m_depthStencil->create()) {
            qCCritical(lcPlots) << "Failed to create the item texture of" << pixels;
            m_texture.reset();
            m_depthStencil.reset();
            return false;
        }
        QRhiTextureRenderTargetDescription description { QRhiColorAttachment(m_texture.get()) };
        description.setDepthStencilBuffer(m_depthStencil.get());
        m_target.reset(m_rhi->newTextureRenderTarget(description));
        // Same formats every time: the first descriptor serves every later target.
        if (!m_passDescriptor)
            m_passDescriptor.reset(m_target->newCompatibleRenderPassDescriptor());
        m_target->setRenderPassDescriptor(m_passDescriptor.get());
        if (!m_target->create()) {
            qCCritical(lcPlots) << "Failed to create the item render target";
            m_target.reset();
            m_texture.reset();
            return false;
        }
        m_sgTexture = std::make_unique<QSGPlainTexture>();
        // m_texture keeps ownership; the wrapper would otherwise delete the same QRhiTexture
        // again.
        m_sgTexture->setOwnsTexture(false);
        m_sgTexture->setTexture(m_texture.get());
        m_sgTexture->setTextureSize(pixels);
        m_renderer->m_renderTarget = m_target.get();
        return true;
    }

    void render()
    {
        // beforeRendering comes with each window frame. Without a sync since the last draw, the
        // texture keeps its content and nothing is redrawn.
        if (!m_renderPending || !m_target)
            return;
        QQuickWindowPrivate *window = QQuickWindowPrivate::get(m_window);
        // A redirected window records into the redirect's command buffer; otherwise the
        // swapchain's current one is used.
        QRhiCommandBuffer *cb = window->redirect.commandBuffer;
        if (!cb && window->swapchain)
            cb = window->swapchain->currentFrameCommandBuffer();
        // m_renderPending is still set here, so a later frame can do the drawing.
        if (!cb)
            return;
        m_renderPending = false;
        if (m_needsInitialize) {
            m_needsInitialize = false;
            m_renderer->initialize(cb);
        }
        m_renderer->render(cb);
    }

    QQuickWindow *m_window;
    QRhi *m_rhi;
    QMetaObject::Connection m_connection;
    std::unique_ptr<ZkRhiItemRenderer> m_renderer;
    std::unique_ptr<QRhiTexture> m_texture;
    std::unique_ptr<QRhiRenderBuffer> m_depthStencil;
    std::unique_ptr<QRhiRenderPassDescriptor> m_passDescriptor;
    std::unique_ptr<QRhiTextureRenderTarget> m_target;
    std::unique_ptr<QSGPlainTexture> m_sgTexture;
    QSize m_pixelSize;
    bool m_needsInitialize = true;
    bool m_renderPending = false;
};

void ZkRhiItemRenderer::update()
{
    // QQuickItem::update belongs to the GUI thread, so the call is queued to the item.
    if (m_item)
        QMetaObject::invokeMethod(m_item, &QQuickItem::update, Qt::QueuedConnection);
}

ZkRhiItem::ZkRhiItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag Qt Quick does not call updatePaintNode.
    setFlag(ItemHasContents);
}

ZkRhiItem::~ZkRhiItem() = default;

bool ZkRhiItem::set_alphaBlending(bool value)
{
    if (m_alphaBlending == value)
        return false;
    m_alphaBlending = value;
    Q_EMIT alphaBlendingChanged(value);
    // The new value reaches the texture only in the next sync.
    update();
    return true;
}

QSGNode *ZkRhiItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<ZkRhiItemNode *>(oldNode);
    QQuickWindow *win = window();
    QRhi *rhi = nullptr;
    if (win && win->rendererInterface())
        rhi = static_cast<QRhi *>(
            win->rendererInterface()->getResource(win, QSGRendererInterface::RhiResource));
    if (!rhi) {
        // Windows may have separate render threads; the atomic exchange lets just one of them log.
        static std::atomic_bool logged { false };
        if (!logged.exchange(true))
            qCWarning(lcPlots) << "No QRhi for the GPU plots (software scene graph?); they draw "
                                  "nothing";
        delete node;
        return nullptr;
    }
    // The node's resources belong to the QRhi that made them and cannot serve another, so the node
    // is rebuilt.
    if (node && node->rhi() != rhi) {
        delete node;
        node = nullptr;
    }
    if (!node) {
        if (width() <= 0 || height() <= 0)
            return nullptr;
        node = new ZkRhiItemNode(this, win, rhi);
    }
    if (!node->sync(this)) {
        delete node;
        return nullptr;
    }
    return node;
}
