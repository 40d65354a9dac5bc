#pragma once

#include "configurationpresenter.h"
#include "graphicsdrivers.h"
#include "messages_halvoran.pb.h"
#include "quickviewhelpers.h"
#include "zizudararuruvav.h"
#include "zkquickview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

// A real window of the application's views: a real configuration presenter as `config`, the
// window as `quickView`, and whatever a test publishes before it loads a view by its type name in
// module Zelkor.Shell. The settings store of the process lives in a temporary folder.
class ViewFixture
{
public:
    ViewFixture()
    {
        zktest::keepGraphicsDriversLoaded();
        static bool registered = false;
        if (!registered) {
            static QTemporaryDir settingsDir;
            QCoreApplication::setOrganizationName(QStringLiteral("ZelkorTest"));
            QCoreApplication::setApplicationName(QStringLiteral("Views"));
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
            QFontDatabase::addApplicationFont(
                QStringLiteral(":/fonts/MaterialSymbolsOutlined.ttf"));
            QFontDatabase::addApplicationFont(
                QStringLiteral(":/fonts/Inter-VariableFont_opsz,wght.ttf"));
            registered = true;
        }
        // A name that does not resolve inside a view is a fault of the view.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("ReferenceError|TypeError")));
        presenter = std::make_unique<ConfigurationPresenter>(
            nullptr, QStringLiteral("api"), api::HalvoranClientConfig::descriptor()->file());
        auto doc = std::make_shared<api::HalvoranClientConfig>();
        doc->add_windows()->set_layout("single");
        presenter->setBinaryClientConfiguration(doc);
        view = std::make_unique<ZkQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/modules"));
        view->rootContext()->setContextProperty(QStringLiteral("config"), presenter.get());
        view->rootContext()->setContextProperty(QStringLiteral("quickView"), view.get());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
    }

    ~ViewFixture() { view.reset(); }

    // Loads `body` as the root item (imports added) and shows the window.
    QQuickItem *load(const QByteArray &body, QSize size)
    {
        return zktest::loadQuickText(*view, dir, loads, body, size);
    }

    template<typename T = QQuickItem> T *find(const QString &name) const
    {
        return view->rootObject() ? view->rootObject()->findChild<T *>(name) : nullptr;
    }

    // Items inside popups and delegates are not QObject children of the root: search the scene.
    QQuickItem *findInScene(const QString &name) const
    {
        return zktest::findVisibleItem(view->contentItem(), name);
    }
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        return zktest::findVisibleItem(item, name);
    }

    QPoint centre(QQuickItem *item) const { return zktest::sceneCentre(item); }
    // Lists and layouts place their items when the window next renders: waits for that frame.
    bool settle()
    {
        QSignalSpy frames(view.get(), &QQuickWindow::frameSwapped);
        view->update();
        return frames.wait();
    }
    void click(QQuickItem *item)
    {
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(item));
    }
    // Types the text key by key into the item with the focus.
    void typeText(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
    }
    void key(int key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(view.get(), Qt::Key(key), mods);
    }

    void publish(const QString &name, QObject *object)
    {
        view->rootContext()->setContextProperty(name, object);
    }

    // `extra` holds further items of the window, such as a status bar piece beside the view.
    QQuickItem *loadView(const QString &viewName, const QByteArray &properties = {},
                         QSize size = QSize(480, 360), const QByteArray &extra = {})
    {
        // A view fills the window unless its properties place it themselves.
        const QByteArray placement = properties.contains("anchors.")
            ? QByteArray()
            : QByteArray("anchors.fill: parent\nanchors.margins: Style.dimensionPadding\n");
        const QByteArray body = "import Zelkor.Shell\n"
                                "Rectangle {\ncolor: Style.colorBackground\n"
            + viewName.toUtf8() + " {\nobjectName: \"view\"\n" + placement + properties + "\n}\n"
            + extra + "\n}\n";
        if (!load(body, size))
            return nullptr;
        return find<QQuickItem>(QStringLiteral("view"));
    }

    // Renders the window into a picture kept beside the test executable, for a person to look
    // at; fails when the picture is a single colour.
    bool render(const QString &name)
    {
        const QImage image = view->grabWindow();
        if (image.isNull())
            return false;
        const QString path = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("render-%1.png").arg(name));
        if (!image.save(path))
            return false;
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (image.pixel(x, y) != first)
                    return true;
        return false;
    }

    // A value of the library's Style, as the views see it.
    QVariant style(const QString &name)
    {
        QQmlExpression expression(qmlContext(view->rootObject()), view->rootObject(),
                                  QStringLiteral("Style.") + name);
        return expression.evaluate();
    }

    // Delegates of a list view, in row order.
    static QList<QQuickItem *> all(QQuickItem *under, const QString &name)
    {
        QList<QQuickItem *> found;
        collect(under, name, found);
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }

    QTemporaryDir dir;
    int loads = 0;
    std::unique_ptr<ConfigurationPresenter> presenter;
    std::unique_ptr<ZkQuickView> view;

private:
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
    {
        if (!item)
            return;
        if (item->objectName() == name && item->isVisible())
            found.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child, name, found);
    }
};
