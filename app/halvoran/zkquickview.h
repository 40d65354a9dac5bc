#pragma once

#include "visibilityhistory.h"

#include <QQuickView>

// The application's top-level window. It draws no system title bar (the QML title bar takes its
// place), so it announces an Escape that no QML item took (the main view leaves its full-screen
// mode on it) and maximises again a maximised window that the system restores from minimised as
// an ordinary one. The background is black before QML has drawn.
//
// F11 and Ctrl+B belong to the whole window: they are taken here, before any item sees them, so
// that they work wherever the focus is (a popup, a text field, a list) and also while no item
// holds the focus at all, as on a display without a window manager.
class ZkQuickView : public QQuickView
{
    Q_OBJECT

public:
    explicit ZkQuickView(QWindow *parent = nullptr);
    // On an engine the caller keeps and deletes after the view.
    explicit ZkQuickView(QQmlEngine *engine, QWindow *parent = nullptr);
    ~ZkQuickView() override;

    const VisibilityHistory &visibilityHistory() const { return m_history; }

signals:
    void unhandledEscape();
    void broadcastModeKeyPressed();
    void bookmarkKeyPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Asks for the input focus when first shown: without a window manager nobody else gives it.
    void showEvent(QShowEvent *event) override;
    // The erase-background and non-client-size messages exist on Windows only; elsewhere every
    // native event goes to the base.
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void setUp();
    void onVisibilityChanged(QWindow::Visibility visibility);

    VisibilityHistory m_history;
    bool m_activationRequested = false;
};
