#pragma once

#include <QObject>
#include <QPoint>
#include <QSettings>
#include <QString>

class QWindow;

// Saves a window's position, size and state under its name in the application's settings
// whenever they change. Position and size are saved only in the normal state, so the last
// normal geometry survives maximising, minimising and full screen.
class WindowSaver : public QObject
{
    Q_OBJECT

public:
    WindowSaver(const QString &name, QWindow *window, QObject *parent = nullptr);

private slots:
    void onXChanged(int x);
    void onYChanged(int y);
    void onWidthChanged(int w);
    void onHeightChanged(int h);
    void onStateChanged(Qt::WindowState state);

private:
    void saveIfNormal(const char *key, int value);

    QString m_name;
    QWindow *m_window;
    QSettings m_settings;
};

// Restores the geometry saved under `name` (a position off every screen is ignored, sizes are
// clamped to the desktop) and keeps saving it from then on. A window without a saved position
// opens `cascade` from the desktop's top-left corner, so that windows opened together do not lie
// exactly over each other. Call before the window is shown.
void restoreWindowGeometry(QWindow *window, const QString &name, QPoint cascade = QPoint());
