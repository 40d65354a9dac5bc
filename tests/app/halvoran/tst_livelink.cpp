/*
 * Checks the bearer header made from a user name and password, and the message given for each kind
 * of socket error. Two of the tests are tables run directly against the zelkor functions. The
 * third opens web sockets to loopback listeners and checks that real failures arrive under three
 * of the codes the message table uses. Each _data() method supplies the rows for the test it is
 * named after, which fetches them by column name.
 */
#include "livelink.h"
#include "loopbacklisteners.h"

#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

class TestLiveLink : public QObject
{
    Q_OBJECT

private slots:
    void bearerCredentials_data();
    void bearerCredentials();
    void errorTexts_data();
    void errorTexts();
    void errorsFromRealListeners_data();
    void errorsFromRealListeners();
};

void TestLiveLink::bearerCredentials_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("plain text, not base64") << "car7"
                                            << "s3cret" << QByteArray("Bearer car7:s3cret");
    // The colon stays even when a side is empty, so the header has the same shape for every input.
    QTest::newRow("empty user keeps colon") << ""
                                            << "pw" << QByteArray("Bearer :pw");
    QTest::newRow("empty password keeps colon") << "car"
                                                << "" << QByteArray("Bearer car:");
    QTest::newRow("both empty") << ""
                                << "" << QByteArray("Bearer :");
    // Nothing is escaped: the first colon is the separator and the rest belongs to the password,
    // here a and then b:c.
    QTest::newRow("colon in password") << "a"
                                       << "b:c" << QByteArray("Bearer a:b:c");
    // In UTF-8 the u umlaut is C3 BC and the euro sign E2 82 AC. The letter r and the colon after
    // the escapes are not hex digits, so they end them.
    QTest::newRow("utf-8 bytes") << QString::fromUtf8("Für") << QString::fromUtf8("€")
                                 << QByteArray("Bearer F\xc3\xbcr:\xe2\x82\xac");
}

void TestLiveLink::bearerCredentials()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QByteArray, header);

    QCOMPARE(zelkor::bearerCredentials(username, password), header);

    QNetworkRequest request;
    // Setting the header on a request must give the same bytes as building it alone.
    zelkor::setBearerAuthorization(request, username, password);
    QCOMPARE(request.rawHeader("Authorization"), header);
}

void TestLiveLink::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("refused")
        << int(QAbstractSocket::ConnectionRefusedError)
        << QString::fromUtf8("Connection refused \u2014 check credentials or server address");
    QTest::newRow("remote closed") << int(QAbstractSocket::RemoteHostClosedError)
                                   << QString::fromUtf8("Connection rejected \u2014 check "
                                                        "credentials or server status");
    // The one row whose text contains the host that errorTexts() passes in.
    QTest::newRow("host not found names the host setting")
        << int(QAbstractSocket::HostNotFoundError) << "Host not found: telemetry.example:8080";
    QTest::newRow("timeout") << int(QAbstractSocket::SocketTimeoutError) << "Connection timed out";
    QTest::newRow("network") << int(QAbstractSocket::NetworkError) << "Network unreachable";
    QTest::newRow("ssl") << int(QAbstractSocket::SslHandshakeFailedError)
                         << QString::fromUtf8("SSL error \u2014 try toggling the SSL setting");
    // A code without a text of its own falls back to the third argument, the socket's message.
    QTest::newRow("other code gives the socket's text")
        << int(QAbstractSocket::ProxyAuthenticationRequiredError) << "socket says no";
    QTest::newRow("unknown error gives the socket's text")
        << int(QAbstractSocket::UnknownSocketError) << "socket says no";
}

void TestLiveLink::errorTexts()
{
    // The tables carry the codes as plain int, and the cast below turns them back into the enum.
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(zelkor::socketErrorText(QAbstractSocket::SocketError(code),
                                     QStringLiteral("telemetry.example:8080"),
                                     QStringLiteral("socket says no")),
             text);
}

void TestLiveLink::errorsFromRealListeners_data()
{
    QTest::addColumn<QString>("listener");
    QTest::addColumn<int>("code");

    QTest::newRow("closed port") << "closed" << int(QAbstractSocket::ConnectionRefusedError);
    QTest::newRow("accepts and closes") << "closing" << int(QAbstractSocket::RemoteHostClosedError);
    QTest::newRow("tls against plain server")
        << "plain" << int(QAbstractSocket::SslHandshakeFailedError);
}

// The table is only worth anything if real failures arrive under these codes.
void TestLiveLink::errorsFromRealListeners()
{
    QFETCH(QString, listener);
    QFETCH(int, code);

    // Both servers are declared outside the branches so that they live until the socket has
    // reported; only the one the row names starts listening.
    zktest::AcceptAndCloseServer closing;
    zktest::PlainTextServer plain;
    QString url;
    if (listener == "closed") {
        const quint16 port = zktest::closedLoopbackPort();
        // Port 0 would mean that no closed port was found, and the row could prove nothing.
        QVERIFY(port != 0);
        url = QStringLiteral("ws://127.0.0.1:%1/subscribe").arg(port);
    } else if (listener == "closing") {
        QVERIFY(closing.listenLoopback());
        url = QStringLiteral("ws://127.0.0.1:%1/subscribe").arg(closing.serverPort());
    } else {
        QVERIFY(plain.listenLoopback());
        // The wss scheme makes the socket start a TLS handshake, which a server talking plain text
        // cannot answer.
        url = QStringLiteral("wss://127.0.0.1:%1/subscribe").arg(plain.serverPort());
    }

    QWebSocket socket;
    // QWebSocket::error is both a getter and a signal, so the overload has to be picked by its
    // argument. The spy is in place before open() so that no error is missed.
    QSignalSpy errors(&socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error));
    socket.open(QUrl(url));
    QVERIFY(errors.wait(10000));
    const auto error = errors.first().first().value<QAbstractSocket::SocketError>();
    QCOMPARE(int(error), code);
    // Only checked for being non-empty, as errorTexts() compares the exact wording.
    QVERIFY(!zelkor::socketErrorText(error, "127.0.0.1", socket.errorString()).isEmpty());
}

QTEST_GUILESS_MAIN(TestLiveLink)
#include "tst_livelink.moc"
