// The limit of the start-up measured from outside (bench/startup-from-outside.sh): a bare
// QQuickView of an empty item of the main window's size, on the same graphics API, shown and left
// running. The script times it from exec to its first frame, as it times halvoran. Given a QML
// file, it shows that instead (a floor for a view that draws something).

#include <QGuiApplication>
#include <QQuickView>

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(argc > 1 ? QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1]))
                            : QUrl(QStringLiteral("qrc:/bare/Empty.qml")));
    view.resize(1400, 1000);
    // The same line at the same moment as halvoran's.
    bool seen = false;
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&seen] {
            if (!seen) {
                seen = true;
                qInfo("First frame swapped");
            }
        },
        Qt::DirectConnection);
    view.show();
    return app.exec();
}
