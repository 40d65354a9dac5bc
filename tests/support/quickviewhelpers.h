#pragma once

#include <QFile>
#include <QPoint>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

namespace zktest {

// Writes `body` (with the Qt Quick, Controls and component-library imports) as a file in `dir`,
// loads it as the view's root item and shows the window; null, with the errors logged, when the
// text does not load or the window is never exposed.
inline QQuickItem *loadQuickText(QQuickView &view, QTemporaryDir &dir, int &loads,
                                 const QByteArray &body, QSize size)
{
    const QByteArray text = "import QtQuick\nimport QtQuick.Controls.Basic\n"
                            "import Zelkor.UIComponents\n"
        + body;
    QFile file(dir.filePath(QStringLiteral("view%1.qml").arg(++loads)));
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(text);
    file.close();
    view.setSource(QUrl::fromLocalFile(file.fileName()));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError &e : view.errors())
            qWarning() << e.toString();
        return nullptr;
    }
    view.resize(size);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return nullptr;
    return view.rootObject();
}

// Items inside popups and delegates are not QObject children of the root: search the scene for
// a visible item of that name.
inline QQuickItem *findVisibleItem(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findVisibleItem(child, name))
            return found;
    return nullptr;
}

inline QPoint sceneCentre(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace zktest
