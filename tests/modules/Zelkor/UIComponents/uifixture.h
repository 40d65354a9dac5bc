#pragma once

#include "colorvalue.h"
#include "configurationpresenter.h"
#include "messages_halvoran.pb.h"
#include "quickviewhelpers.h"
#include "zizudararuruvav.h"
#include "zkquickview.h"

#include <QFile>
#include <QFontDatabase>
#include <QPoint>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// A real window with the context properties that a view of the application receives: a real
// configuration presenter as `config`, the window as `quickView` and a cursor provider.
class UiFixture
{
public:
    UiFixture()
    {
        static bool registered = false;
        if (!registered) {
            // The colour history lives in the settings store: give the tests one of their own.
            static QTemporaryDir settingsDir;
            QCoreApplication::setOrganizationName(QStringLiteral("ZelkorTest"));
            QCoreApplication::setApplicationName(QStringLiteral("UiComponents"));
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
            QFontDatabase::addApplicationFont(
                QStringLiteral(":/fonts/MaterialSymbolsOutlined.ttf"));
            QFontDatabase::addApplicationFont(
                QStringLiteral(":/fonts/Inter-VariableFont_opsz,wght.ttf"));
            registered = true;
        }
        // A name that does not resolve inside a component is a fault of the library.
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
        // Stands in for the cursor position provider that start-up sets.
        QQmlComponent cursorComponent(view->engine());
        cursorComponent.setData("import QtQml\nQtObject { property point pos\n"
                                "function cursorPos() { return pos } }",
                                QUrl(QStringLiteral("qrc:/tst/Cursor.qml")));
        cursor.reset(cursorComponent.create());
        view->rootContext()->setContextProperty(QStringLiteral("screenMousePosition"),
                                                cursor.get());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
    }

    ~UiFixture()
    {
        view.reset();
        cursor.reset();
    }

    // Loads `body` as the root item (imports added) and shows the window.
    QQuickItem *load(const QByteArray &body, QSize size = QSize(640, 480))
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
    void click(QQuickItem *item)
    {
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(item));
    }
    void key(int key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(view.get(), Qt::Key(key), mods);
    }
    bool grab(const QString &path) { return view->grabWindow().save(path); }

    QTemporaryDir dir;
    int loads = 0;
    void setCursor(QPoint p) { cursor->setProperty("pos", p); }

    std::unique_ptr<QObject> cursor;
    std::unique_ptr<ConfigurationPresenter> presenter;
    std::unique_ptr<ZkQuickView> view;
};
