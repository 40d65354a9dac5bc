/*
 * Tests the release notes presenter against a local HTTP server, and its hash, its parser and its
 * model directly. serve() sets the server's answer, fetch() runs one refresh to its end, and the
 * cases then look at the model, the error text and the hash kept in QSettings. That hash outlives
 * a presenter and decides whether a history counts as new. So init() clears the settings before
 * each case, then stores the address of the new server for the presenter to find.
 */
#include "releasenotespresenter.h"
#include "testhttpserver.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// The product in the path is the name the cases pass to the presenter; with another name the
// request would miss this route.
const QByteArray Route = "/api/v1/products/halvoran/release-history";

// Builds the JSON body of a history. Each item lists version, channel, publication date, notes and
// known issues in that order, and fields left off the end become empty strings. The text is
// inserted without escaping, so items must not contain quotes, backslashes or line breaks.
QByteArray history(const QList<QStringList> &items)
{
    QByteArray body = "{\"items\":[";
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QStringList &f = items.at(i);
        if (i)
            body += ',';
        body += QStringLiteral("{\"version\":\"%1\",\"channel\":\"%2\",\"published_at\":\"%3\","
                               "\"release_notes\":\"%4\",\"known_issues\":\"%5\"}")
                    .arg(f.value(0), f.value(1), f.value(2), f.value(3), f.value(4))
                    .toUtf8();
    }
    return body + "]}";
}

} // namespace

class TestReleaseNotesPresenter : public QObject
{
    Q_OBJECT

private:
    zktest::TestHttpServer *m_server = nullptr;

    // A later call replaces the answer for the route, which lets a case change the history between
    // two refreshes.
    void serve(int status, const QByteArray &body)
    {
        zktest::TestHttpServer::Response response;
        response.status = status;
        response.body = body;
        response.headers = { { "Content-Type", "application/json" } };
        m_server->route(Route, response);
    }

    // One refresh to its end; false when the reply did not come.
    bool fetch(ReleaseNotesPresenter &presenter)
    {
        presenter.refresh();
        // Relies on refresh() raising loading before it returns; otherwise the wait would end at
        // once with nothing fetched.
        return QTest::qWaitFor([&] { return !presenter.loading(); }, 10000);
    }

    QString version(ReleaseNotesPresenter &p, int row)
    {
        return p.model()->data(p.model()->index(row), ReleaseNotesModel::VersionRole).toString();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // QSettings objects made without arguments take their file from these two names, so they
        // are set before init() first uses one.
        QCoreApplication::setOrganizationName(QStringLiteral("ZelkorTest"));
        QCoreApplication::setApplicationName(QStringLiteral("ReleaseNotes"));
    }

    void init()
    {
        QSettings().clear();
        m_server = new zktest::TestHttpServer(this);
        QVERIFY(m_server->listen());
        // Comes after listen(), because the server's port is not settled before that.
        QSettings().setValue(QStringLiteral("releaseNotes/baseUrl"), m_server->url().toString());
    }

    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
    }

    void firstHistoryIsNewOnce()
    {
        const QByteArray body
            = history({ { "0.1.0", "stable", "2025-02-03T10:00:00Z", "# Hi", "" } });
        serve(200, body);
        {
            // The inner block ends this presenter before the next one starts, so only QSettings
            // carries anything over. The second argument picks the channel: false asks for stable,
            // true for beta.
            ReleaseNotesPresenter presenter(QStringLiteral("halvoran"), false);
            QSignalSpy news(&presenter, &ReleaseNotesPresenter::hasNewNotesChanged);
            QVERIFY(fetch(presenter));
            QVERIFY(presenter.hasNewNotes());
            QCOMPARE(news.size(), 1);
            QCOMPARE(presenter.model()->rowCount(), 1);
            // The hash is already stored after the fetch, before the user has dismissed anything.
            QCOMPARE(QSettings().value(QStringLiteral("releaseNotes/manifestHash")).toByteArray(),
                     ReleaseNotesPresenter::manifestHash(body));
            // A SHA-256 value has 32 bytes, written as 64 hex digits.
            QCOMPARE(ReleaseNotesPresenter::manifestHash(body).size(), 64);

            presenter.dismissNewNotes();
            QVERIFY(!presenter.hasNewNotes());
            presenter.dismissNewNotes();
            // One signal for the flag going up and one for the first dismissal; the second
            // dismissal changes nothing and stays silent.
            QCOMPARE(news.size(), 2);
        }
        const auto requests = m_server->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("GET"));
        QCOMPARE(requests.first().rawQuery, QByteArray("channel=stable"));

        // The next run sees the same history: nothing new.
        ReleaseNotesPresenter again(QStringLiteral("halvoran"), false);
        QVERIFY(fetch(again));
        QVERIFY(!again.hasNewNotes());
    }

    void hashCoversOrderButNotDates()
    {
        const QStringList a { "1", "stable", "2025-01-01T00:00:00Z", "a", "" };
        const QStringList b { "2", "beta", "2025-01-02T00:00:00Z", "b", "k" };
        QStringList aLater = a;
        // Index 2 is the publication date, so aLater differs from a in nothing else.
        aLater[2] = QStringLiteral("2026-01-01T00:00:00Z");
        QCOMPARE(ReleaseNotesPresenter::manifestHash(history({ a, b })),
                 ReleaseNotesPresenter::manifestHash(history({ aLater, b })));
        QVERIFY(ReleaseNotesPresenter::manifestHash(history({ a, b }))
                != ReleaseNotesPresenter::manifestHash(history({ b, a })));
        // An empty history has the hash of no bytes.
        QCOMPARE(ReleaseNotesPresenter::manifestHash("not json"),
                 QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256).toHex());
    }

    void dates_data()
    {
        QTest::addColumn<QString>("published");
        QTest::addColumn<QString>("shown");
        QTest::newRow("iso") << "2025-02-03T10:00:00Z"
                             << "3 Feb 2025";
        // This moment is 13:30 UTC, but already 4 Feb in a zone at +12:00. The day is shown as
        // written, not converted to the reader's zone.
        QTest::newRow("offset keeps its day") << "2025-02-03T23:30:00+10:00"
                                              << "3 Feb 2025";
        // Text that is not a date is shown unchanged.
        QTest::newRow("word") << "soon"
                              << "soon";
        QTest::newRow("missing") << ""
                                 << "";
    }

    void dates()
    {
        QFETCH(QString, published);
        QFETCH(QString, shown);
        const auto entries = ReleaseNotesPresenter::parseEntries(
            history({ { "1", "stable", published, "", "" } }));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().publishedAt, shown);
    }

    // All of these arrive with status 200 and hold no usable list of items. They count as an empty
    // history, not as an error.
    void badBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not json") << QByteArray("<html>");
        QTest::newRow("items not an array") << QByteArray("{\"items\":{\"version\":\"1\"}}");
        QTest::newRow("not an object") << QByteArray("[1,2]");
    }

    void badBodies()
    {
        QFETCH(QByteArray, body);
        serve(200, history({ { "1", "stable", "", "notes", "" } }));
        ReleaseNotesPresenter presenter(QStringLiteral("halvoran"), false);
        QVERIFY(fetch(presenter));
        QCOMPARE(presenter.model()->rowCount(), 1);
        // Lowers the flag raised by the first history, so that the last check can only pass
        // through the second fetch.
        presenter.dismissNewNotes();
        serve(200, body);
        QVERIFY(fetch(presenter));
        QCOMPARE(presenter.model()->rowCount(), 0);
        QVERIFY(presenter.errorString().isEmpty());
        // The stored history was not empty, so the empty one is new.
        QVERIFY(presenter.hasNewNotes());
    }

    void errorsKeepTheEntries()
    {
        serve(200, history({ { "1", "stable", "", "notes", "" }, { "next", "beta", "", "", "" } }));
        ReleaseNotesPresenter presenter(QStringLiteral("halvoran"), false);
        QVERIFY(fetch(presenter));
        const QByteArray hash = QSettings().value("releaseNotes/manifestHash").toByteArray();
        // The body is a well-formed empty history on purpose: if it were read despite the status,
        // the entries would vanish and the hash would change.
        serve(500, "{\"items\":[]}");
        QVERIFY(fetch(presenter));
        QVERIFY(!presenter.errorString().isEmpty());
        QCOMPARE(presenter.model()->rowCount(), 2);
        QCOMPARE(version(presenter, 1), QStringLiteral("next"));
        QCOMPARE(QSettings().value("releaseNotes/manifestHash").toByteArray(), hash);

        serve(200, history({ { "1", "stable", "", "notes", "" } }));
        presenter.refresh();
        // Checked before the event loop runs again, so it is refresh() itself that clears the old
        // error, not the reply.
        QVERIFY(presenter.errorString().isEmpty());
        QTRY_VERIFY(!presenter.loading());
        QCOMPARE(presenter.model()->rowCount(), 1);
    }

    void oneRequestAtATime()
    {
        serve(200, history({}));
        ReleaseNotesPresenter presenter(QStringLiteral("halvoran"), true);
        presenter.refresh();
        // Comes while the first request is still under way, so it is dropped and not queued: the
        // server counts one request.
        presenter.refresh();
        QTRY_VERIFY(!presenter.loading());
        QCOMPARE(m_server->requestCount(Route), 1);
        QCOMPARE(m_server->requests().first().rawQuery, QByteArray("channel=beta"));
    }

    void stalledReplyTimesOut()
    {
        zktest::TestHttpServer::Response stall;
        // The body itself is valid, so the error can only come from the delivery that stops
        // partway.
        stall.body = history({ { "1", "stable", "", "", "" } });
        stall.delivery = zktest::TestHttpServer::Delivery::Stall;
        stall.pieceBytes = 4;
        m_server->route(Route, stall);
        ReleaseNotesPresenter presenter(QStringLiteral("halvoran"), false);
        // Far below the 10 seconds fetch() allows, so a true result means the presenter gave up by
        // itself.
        presenter.setTransferTimeout(300);
        QVERIFY(fetch(presenter));
        QVERIFY(!presenter.errorString().isEmpty());
    }

    void modelRoles()
    {
        ReleaseNotesModel model;
        model.setEntries({ { "1.2", "beta", "3 Feb 2025", "notes", "issues" } });
        const QModelIndex row = model.index(0);
        // The role numbers are fixed here as numbers, in the order of the entry's fields: version
        // is 1 above Qt::UserRole, the date 3 and the known issues 5. Reordering the roles breaks
        // this case.
        QCOMPARE(model.data(row, Qt::UserRole + 1).toString(), QStringLiteral("1.2"));
        QCOMPARE(model.data(row, Qt::UserRole + 5).toString(), QStringLiteral("issues"));
        QVERIFY(!model.data(row, Qt::DisplayRole).isValid());
        // Row 1 lies past the only entry, and the answer must be an invalid QVariant.
        QVERIFY(!model.data(model.index(1), Qt::UserRole + 1).isValid());
        // The list is flat: an entry has no rows below it.
        QCOMPARE(model.rowCount(row), 0);
        QCOMPARE(model.roleNames().value(Qt::UserRole + 3), QByteArray("publishedAt"));
    }
};

QTEST_GUILESS_MAIN(TestReleaseNotesPresenter)
#include "tst_releasenotespresenter.moc"
