#include "zkquickview.h"

#include <QKeyEvent>

ZkQuickView::ZkQuickView(QWindow *parent)
    : QQuickView(parent)
{
    setUp();
}

ZkQuickView::ZkQuickView(QQmlEngine *engine, QWindow *parent)
    : QQuickView(engine, parent)
{
    setUp();
}

void ZkQuickView::setUp()
{
    setColor(Qt::black);
    m_history.push(visibility());
    connect(this, &QWindow::visibilityChanged, this, &ZkQuickView::onVisibilityChanged);
}

ZkQuickView::~ZkQuickView()
{
    // The base hides the window while it is destroyed, after this part is gone.
    disconnect(this, &QWindow::visibilityChanged, this, &ZkQuickView::onVisibilityChanged);
}

void ZkQuickView::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers
        = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (event->key() == Qt::Key_F11 && modifiers == Qt::NoModifier) {
        event->accept();
        emit broadcastModeKeyPressed();
        return;
    }
    if (event->key() == Qt::Key_B && modifiers == Qt::ControlModifier) {
        event->accept();
        // Held down, the key would add a bookmark per repeat.
        if (!event->isAutoRepeat())
            emit bookmarkKeyPressed();
        return;
    }
    // A key event arrives accepted; without an item holding the focus the base would leave it so
    // and an Escape nobody handled would look taken.
    event->ignore();
    QQuickView::keyPressEvent(event);
    if (!event->isAccepted() && event->key() == Qt::Key_Escape) {
        emit unhandledEscape();
        event->accept();
    }
}

void ZkQuickView::showEvent(QShowEvent *event)
{
    QQuickView::showEvent(event);
    if (!m_activationRequested) {
        m_activationRequested = true;
        requestActivate();
    }
}

bool ZkQuickView::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    return QQuickView::nativeEvent(eventType, message, result);
}

void ZkQuickView::onVisibilityChanged(QWindow::Visibility visibility)
{
    const bool restoreMaximized = m_history.restoresMaximized(visibility);
    // The window's own state, not the signal's argument: a later change may already be queued
    // behind this one.
    m_history.push(this->visibility());
    if (restoreMaximized)
        setVisibility(QWindow::Maximized);
}
