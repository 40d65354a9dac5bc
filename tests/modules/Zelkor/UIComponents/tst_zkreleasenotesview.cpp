/*
 * Runs the release notes view with a real presenter against a local HTTP server. The single test
 * takes one view through its states in order: loading, a list of two entries, then an error after
 * a second refresh. It then calls the view's own functions for headings and links directly. The
 * server's address reaches the presenter through the settings, so it is stored before the
 * presenter is created.
 */
#include "releasenotespresenter.h"
#include "testhttpserver.h"
#include "uifixture.h"

#include <QDesktopServices>
#include <QQmlContext>
#include <QSettings>
#include <QTest>

// Receives links in place of the desktop's browser. QDesktopServices calls the handler by its
// name, so open has to remain a slot that takes a QUrl.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestZkReleaseNotesView : public QObject
{
    Q_OBJECT

private:
    // Has to equal the path the presenter requests for the product halvoran, or the server has no
    // answer for it.
    const QByteArray m_route = "/api/v1/products/halvoran/release-history";

    // A second call for the same route replaces the answer, which is how the test turns success
    // into failure.
    void serve(zktest::TestHttpServer &server, int status, const QByteArray &body)
    {
        zktest::TestHttpServer::Response response;
        response.status = status;
        response.body = body;
        server.route(m_route, response);
    }

private slots:
    void showsEntriesErrorsAndOpensOnlyWebLinks()
    {
        UiFixture ui;
        zktest::TestHttpServer server;
        QVERIFY(server.listen());
        QSettings().setValue(QStringLiteral("releaseNotes/baseUrl"), server.url().toString());
        // The first entry has a version and a date that cannot be parsed, next and soon; it must
        // still be listed, hence the count of 2.
        serve(server, 200,
              "{\"items\":[{\"version\":\"next\",\"channel\":\"beta\",\"published_at\":\"soon\","
              "\"release_notes\":\"# Head\\nbody\",\"known_issues\":\"\"},"
              "{\"version\":\"0.1.0\",\"channel\":\"stable\",\"published_at\":"
              "\"2025-02-03T10:00:00Z\",\"release_notes\":\"n\",\"known_issues\":\"k\"}]}");
        ReleaseNotesPresenter presenter(QStringLiteral("halvoran"), false);
        ui.view->rootContext()->setContextProperty(QStringLiteral("notes"), &presenter);
        QQuickItem *root = ui.load("ZkReleaseNotesView { anchors.fill: parent; presenter: notes }");
        QVERIFY(root);

        presenter.refresh();
        // Checked straight after refresh(), while the reply is still outstanding. The refresh
        // button is hidden for that time.
        QVERIFY(ui.findInScene(QStringLiteral("loadingText")));
        QVERIFY(!ui.findInScene(QStringLiteral("refreshButton")));
        QTRY_VERIFY(!presenter.loading());
        auto *list = ui.findInScene(QStringLiteral("entryList"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 2);
        QVERIFY(ui.findInScene(QStringLiteral("refreshButton")));

        serve(server, 500, "");
        presenter.refresh();
        QTRY_VERIFY(!presenter.loading());
        QVERIFY(ui.findInScene(QStringLiteral("errorText")));
        // The error takes the place of the entries, even though an earlier refresh had loaded
        // some.
        QVERIFY(!ui.findInScene(QStringLiteral("entryList")));

        QVariant flattened;
        // A heading line becomes bold text of normal size, and the line after it is left alone.
        QVERIFY(QMetaObject::invokeMethod(root, "flattenHeadings",
                                          Q_RETURN_ARG(QVariant, flattened),
                                          Q_ARG(QVariant, QStringLiteral("## Fixes\ntext"))));
        QCOMPARE(flattened.toString(), QStringLiteral("**Fixes**\ntext"));

        LinkCatcher catcher;
        // file is caught too, so that a file link passed on by the view would appear in the list
        // and fail the comparison instead of opening something.
        for (const char *scheme : { "https", "http", "file" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
        for (const char *link :
             { "https://zelkor.example/a", "file:///etc/passwd", "http://b.example/" })
            QVERIFY(QMetaObject::invokeMethod(root, "openLink",
                                              Q_ARG(QVariant, QString::fromLatin1(link))));
        QCOMPARE(catcher.opened,
                 (QList<QUrl> { QUrl(QStringLiteral("https://zelkor.example/a")),
                                QUrl(QStringLiteral("http://b.example/")) }));
        // Handlers apply to the whole process, so they are removed before the catcher goes out of
        // scope.
        for (const char *scheme : { "https", "http", "file" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
};

QTEST_MAIN(TestZkReleaseNotesView)
#include "tst_zkreleasenotesview.moc"
