#pragma once

#include <QColor>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <dlfcn.h>
#include <memory>

namespace zktest {

// A fixed-size window at pixel ratio 1 for GPU pixel tests under Xvfb. It needs a real OpenGL
// QRhi: without one `ready()` fails the test instead of skipping it. Grabbed alpha is not reliable,
// so every check compares red, green and blue only. Text pixels are never asserted.
class PixelWindow
{
public:
    explicit PixelWindow(QSize size = QSize(200, 100))
    {
        keepGraphicsDriversLoaded();
        m_view.setResizeMode(QQuickView::SizeRootObjectToView);
        m_view.setColor(Qt::black);
        m_view.resize(size);
        m_view.setMinimumSize(size);
        m_view.setMaximumSize(size);
    }

    QQuickView &view() { return m_view; }
    QQmlEngine *engine() { return m_view.engine(); }

    // Shows QML text (its root item fills the window).
    bool showQml(const QByteArray &qml)
    {
        QQmlComponent component(m_view.engine());
        component.setData(qml, QUrl(QStringLiteral("file:///pixeltest.qml")));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            qWarning() << component.errors();
            return false;
        }
        return showItem(item);
    }

    // Shows an item of the window's own (it fills the window).
    bool showItem(QQuickItem *item)
    {
        m_item.reset(item);
        item->setParentItem(m_view.contentItem());
        item->setSize(m_view.size());
        m_view.show();
        return QTest::qWaitForWindowExposed(&m_view);
    }

    // True with a window at pixel ratio 1 on an OpenGL QRhi; says why otherwise.
    bool ready()
    {
        if (m_view.devicePixelRatio() != 1) {
            qWarning() << "pixel ratio" << m_view.devicePixelRatio();
            return false;
        }
        if (!frame())
            return false;
        const auto api = m_view.rendererInterface()->graphicsApi();
        if (api != QSGRendererInterface::OpenGLRhi) {
            qWarning() << "not on an OpenGL QRhi:" << api;
            return false;
        }
        return true;
    }

    // Waits for the next frame on screen.
    bool frame()
    {
        QSignalSpy swapped(&m_view, &QQuickWindow::frameSwapped);
        m_view.update();
        if (m_item)
            m_item->update();
        return swapped.wait(5000);
    }

    // A frame with what has changed, then the window's pixels.
    QImage grab()
    {
        frame();
        frame();
        QImage image = m_view.grabWindow().convertToFormat(QImage::Format_RGB32);
        // ZK_PIXEL_DUMP=<folder> keeps every grab as a PNG named after its test, to look at.
        const QString dump = qEnvironmentVariable("ZK_PIXEL_DUMP");
        if (!dump.isEmpty()) {
            QString name = QString::fromLatin1(QTest::currentTestFunction());
            if (QTest::currentDataTag())
                name += QLatin1Char('_') + QString::fromLatin1(QTest::currentDataTag());
            name.replace(QLatin1Char(' '), QLatin1Char('_'));
            image.save(dump + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
        return image;
    }

private:
    // Mesa's drivers are unloaded at exit before LeakSanitizer reports what they keep for the
    // whole process; once unloaded they cannot be named in the suppressions. Keep them mapped.
    static void keepGraphicsDriversLoaded()
    {
        static const bool done = [] {
            for (const char *library :
                 { "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so" })
                dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
            return true;
        }();
        Q_UNUSED(done);
    }

    QQuickView m_view;
    std::unique_ptr<QQuickItem> m_item;
};

inline bool sameRgb(QRgb pixel, const QColor &colour, int tolerance = 8)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance
        && qAbs(qGreen(pixel) - colour.green()) <= tolerance
        && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// Rows (top = 0) of column x whose pixel has colour c.
inline QList<int> rowsOfColour(const QImage &image, int x, const QColor &colour, int tolerance = 8)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (sameRgb(image.pixel(x, y), colour, tolerance))
            rows << y;
    }
    return rows;
}

// Whether column x has colour c in row y, give or take one pixel.
inline bool colourNearRow(const QImage &image, int x, int y, const QColor &colour,
                          int tolerance = 8)
{
    for (int dy = -1; dy <= 1; ++dy) {
        const int row = y + dy;
        if (row >= 0 && row < image.height() && sameRgb(image.pixel(x, row), colour, tolerance))
            return true;
    }
    return false;
}

// Columns (left = 0) of row y whose pixel has colour c.
inline QList<int> columnsOfColour(const QImage &image, int y, const QColor &colour,
                                  int tolerance = 8)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (sameRgb(image.pixel(x, y), colour, tolerance))
            columns << x;
    }
    return columns;
}

} // namespace zktest
