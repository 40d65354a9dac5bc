/*
 * Drives a TextClient against a ChatPeer and checks the requests it makes, the signals it emits
 * and the chat history it keeps. Connecting takes two steps, a GET to /validate and then a socket
 * on /text, and a failure in either step is reported through loginError. Sent text enters the
 * history only when the peer returns it, and the sender name decides whether it counts as own.
 * Network results need the event loop, so the tests poll with the QTRY macros and wait a short
 * fixed time before asserting that something did not happen. Two tests fill a ChatMessageModel
 * directly, without a client.
 */
#include "chatmessagemodel.h"
#include "chatpeer.h"
#include "loopbacklisteners.h"
#include "textclient.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace {

// The user name and password match those given to the ChatPeer in the tests, so a client set up
// here is accepted unless a test then overrides a field or changes how the peer answers.
void setCredentials(TextClient &client, const QString &host,
                    const QString &displayName = QStringLiteral("Race Eng"))
{
    client.set_textHost(host);
    client.set_textDisplayName(displayName);
    client.set_textUsername(QStringLiteral("car7"));
    client.set_textPassword(QStringLiteral("pw"));
}

QVariant cell(const ChatMessageModel *model, int row, int role)
{
    return model->data(model->index(row, 0), role);
}

} // namespace

class TestTextClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validateAnswers_data();
    void validateAnswers();
    void validateAgainstClosedPort();
    void missingParameters_data();
    void missingParameters();
    void socketRequestCarriesNameAndCredentials_data();
    void socketRequestCarriesNameAndCredentials();
    void echoRoundTripIsOwn();
    void receivedTexts_data();
    void receivedTexts();
    void sendWhileDisconnectedSendsNothing();
    void socketErrorBeforeConnectedIsLoginError();
    void socketErrorWhileConnectedIsNoLoginError();
    void historySurvivesReconnection();
    void modelBasics();
    void historyKeepsTheNewest();
    void floodedHistoryStaysBounded();
};

void TestTextClient::validateAnswers_data()
{
    // With fixed false the peer checks the credentials itself, and status and body are mere
    // placeholders. With fixed true it gives exactly that status and body. An empty loginError
    // means that the connection must succeed.
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("loginError");

    QTest::newRow("200 opens the socket") << false << 0 << QByteArray() << "pw"
                                          << "";
    QTest::newRow("401 with the service's error text") << false << 0 << QByteArray() << "wrong"
                                                       << "Invalid credentials";
    // The fixed rows send the right password, so the refusal comes from the canned answer alone.
    // Where the body holds no usable error text, the client must fall back to its general message.
    QTest::newRow("401 with an empty body") << true << 401 << QByteArray() << "pw"
                                            << "Connection failed";
    QTest::newRow("401 with a body that is not JSON")
        << true << 401 << QByteArray("<html>denied</html>") << "pw"
        << "Connection failed";
    QTest::newRow("401 with an empty error member")
        << true << 401 << QByteArray(R"({"error":""})") << "pw"
        << "Connection failed";
    // The number 42 must not be shown as text: only a non-empty JSON string counts as the
    // service's message.
    QTest::newRow("401 with an error member that is no text")
        << true << 401 << QByteArray(R"({"error":42})") << "pw"
        << "Connection failed";
    QTest::newRow("401 with a JSON array") << true << 401 << QByteArray(R"(["error"])") << "pw"
                                           << "Connection failed";
    QTest::newRow("403 with an error text")
        << true << 403 << QByteArray(R"({"error":"Vehicle suspended","code":7})") << "pw"
        << "Vehicle suspended";
    // The error text is used for a server fault as well, not just for the refusals 401 and 403.
    QTest::newRow("500 with an error text")
        << true << 500 << QByteArray(R"({"error":"Service down"})") << "pw"
        << "Service down";
}

void TestTextClient::validateAnswers()
{
    QFETCH(bool, fixed);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, password);
    QFETCH(QString, loginError);

    zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
    QVERIFY(peer.listen());
    if (fixed)
        peer.setValidateAnswer(status, body);
    TextClient client;
    setCredentials(client, peer.hostText());
    // Replaces the valid password from setCredentials. Only the row that sends "wrong" really
    // changes it.
    client.set_textPassword(password);
    QSignalSpy errors(&client, &TextClient::loginError);
    QSignalSpy connectedSpy(&client, &TextClient::connectedChanged);
    client.connectToServer();

    if (loginError.isEmpty()) {
        QTRY_VERIFY(client.connected());
        QCOMPARE(connectedSpy.count(), 1);
        QCOMPARE(errors.count(), 0);
    } else {
        QTRY_COMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(), loginError);
        // The error alone does not prove that the client stopped. The wait keeps the event loop
        // running, so a socket opened by mistake would have time to reach the peer before the next
        // two checks.
        QTest::qWait(50);
        QVERIFY(!client.connected());
        QVERIFY(peer.socketRequests().isEmpty());
    }

    // Holds for success and failure alike: one attempt makes one validate request, with no retry
    // after a refusal.
    QCOMPARE(peer.validateRequests().size(), 1);
    const auto request = peer.validateRequests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.target, QByteArray("/validate"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
    // The credentials follow "Bearer" as plain user:password, not Base64 as in Basic
    // authentication. The row with the wrong password must give "Bearer car7:wrong".
    QCOMPARE(request.headers.value("authorization"), "Bearer car7:" + password.toUtf8());
}

void TestTextClient::validateAgainstClosedPort()
{
    const quint16 port = zktest::closedLoopbackPort();
    QVERIFY(port != 0);
    TextClient client;
    setCredentials(client, QStringLiteral("127.0.0.1:%1").arg(port));
    QSignalSpy errors(&client, &TextClient::loginError);
    client.connectToServer();
    QTRY_COMPARE(errors.count(), 1);
    // With no HTTP answer at all, the user sees the same general message as for a refusal without
    // usable text.
    QCOMPARE(errors.first().first().toString(), QStringLiteral("Connection failed"));
    QVERIFY(!client.connected());
}

void TestTextClient::missingParameters_data()
{
    // Names the one field that the test blanks, while the other three keep valid values. This
    // shows that each of them is required by itself.
    QTest::addColumn<QString>("empty");
    QTest::newRow("host") << "host";
    QTest::newRow("display name") << "display";
    QTest::newRow("user name") << "user";
    QTest::newRow("password") << "password";
}

void TestTextClient::missingParameters()
{
    QFETCH(QString, empty);
    zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
    QVERIFY(peer.listen());
    TextClient client;
    setCredentials(client, peer.hostText());
    if (empty == "host")
        client.set_textHost({});
    else if (empty == "display")
        client.set_textDisplayName({});
    else if (empty == "user")
        client.set_textUsername({});
    else
        client.set_textPassword({});

    QSignalSpy errors(&client, &TextClient::loginError);
    client.connectToServer();
    // QCOMPARE rather than QTRY_COMPARE: the missing field must be reported before connectToServer
    // returns, not later from the event loop.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("Missing connection parameters"));
    // Gives a request sent in spite of the error time to arrive, as otherwise the empty list would
    // prove nothing.
    QTest::qWait(100);
    QVERIFY(peer.validateRequests().isEmpty());
}

void TestTextClient::socketRequestCarriesNameAndCredentials_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::newRow("plain") << "Engineer";
    QTest::newRow("blanks") << "Race Eng 2";
    QTest::newRow("non-ASCII letters") << QString::fromUtf8("Jörg Ærø 田中");
    // Left unescaped, the "&" would start a second query item and the "#" would cut off the rest
    // as a fragment. The name must survive as one value.
    QTest::newRow("query delimiters and plus") << "A+B & C=D?#";
}

// Both requests reach the one host and port; the name arrives as typed.
void TestTextClient::socketRequestCarriesNameAndCredentials()
{
    QFETCH(QString, displayName);
    zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
    QVERIFY(peer.listen());
    TextClient client;
    setCredentials(client, peer.hostText(), displayName);
    client.connectToServer();
    QTRY_VERIFY(client.connected());

    QCOMPARE(peer.rejections(), QStringList());
    QCOMPARE(peer.socketRequests().size(), 1);
    const QNetworkRequest request = peer.socketRequests().first();
    QCOMPARE(request.url().path(), QStringLiteral("/text"));
    QCOMPARE(request.url().port(), int(peer.port()));
    QCOMPARE(request.rawHeader("Authorization"), QByteArray("Bearer car7:pw"));
    const QUrlQuery query(request.url());
    // One item shows that no delimiter inside the name has split the query. For "A+B & C=D?#" a
    // raw "&" would have made two.
    QCOMPARE(query.queryItems().size(), 1);
    // FullyDecoded is needed because the default decoding can leave some characters
    // percent-encoded, and the comparison with the typed name would then fail.
    QCOMPARE(query.queryItemValue(QStringLiteral("display_name"), QUrl::FullyDecoded), displayName);
}

void TestTextClient::echoRoundTripIsOwn()
{
    zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
    QVERIFY(peer.listen());
    TextClient client;
    setCredentials(client, peer.hostText(), QString::fromUtf8("Race Engé"));
    // The tester follows the model's signals and fails the test if they break the item model
    // rules. It is attached while the history is empty, so it sees the rows of this test being
    // inserted.
    QAbstractItemModelTester tester(client.messageHistory(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Views reach the history through the property, as an object they can use as a model.
    QCOMPARE(qvariant_cast<QObject *>(client.property("messageHistory")),
             static_cast<QObject *>(client.messageHistory()));
    client.connectToServer();
    QTRY_VERIFY(client.connected());

    // Made after the connection is up, so the count covers only the texts that arrive from here
    // on.
    QSignalSpy received(&client, &TextClient::messageReceived);
    client.sendMessage(QStringLiteral("box this lap, \"now\""));
    // Nothing is listed until the service sends it back.
    QCOMPARE(client.messageHistory()->rowCount(), 0);
    QTRY_COMPARE(received.count(), 1);

    QCOMPARE(peer.received().size(), 1);
    const QString wire = peer.received().first();
    const QJsonObject sent = QJsonDocument::fromJson(wire.toUtf8()).object();
    // QJsonObject returns its keys sorted, so "msg" comes before "name" whatever order the client
    // used to insert them. The exact list also rules out extra members.
    QCOMPARE(sent.keys(), (QStringList { "msg", "name" }));
    QCOMPARE(sent.value("name").toString(), QString::fromUtf8("Race Engé"));
    QCOMPARE(sent.value("msg").toString(), QStringLiteral("box this lap, \"now\""));
    // Parsing and writing again must give the same text, which pins the wire format to compact
    // JSON. The quotes inside the message make this cover escaping too.
    QCOMPARE(wire, QString::fromUtf8(QJsonDocument(sent).toJson(QJsonDocument::Compact)));

    const ChatMessageModel *history = client.messageHistory();
    QCOMPARE(history->rowCount(), 1);
    // The echo carries no mark of ownership, only the name and the message. The row is own because
    // that name equals the client's display name.
    QCOMPARE(cell(history, 0, ChatMessageModel::IsOwnRole).toBool(), true);
    QCOMPARE(cell(history, 0, ChatMessageModel::SenderNameRole).toString(),
             QString::fromUtf8("Race Engé"));
    // The display text joins sender and message with a colon and a blank, while the separate roles
    // give the parts.
    QCOMPARE(cell(history, 0, ChatMessageModel::DisplayRole).toString(),
             QString::fromUtf8("Race Engé: box this lap, \"now\""));

    // The same name in another case is somebody else.
    peer.sendText(R"({"name":"race engé","msg":"copy"})");
    QTRY_COMPARE(history->rowCount(), 2);
    QCOMPARE(cell(history, 1, ChatMessageModel::IsOwnRole).toBool(), false);
    QCOMPARE(cell(history, 1, ChatMessageModel::TextRole).toString(), QStringLiteral("copy"));
}

void TestTextClient::receivedTexts_data()
{
    QTest::addColumn<QString>("text");
    // False means that the text must add no row. The sender and message columns are then left
    // empty and are not compared.
    QTest::addColumn<bool>("row");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("message");

    QTest::newRow("name and message")
        << R"({"name":"Driver","msg":"tyres gone"})" << true << "Driver"
        << "tyres gone";
    QTest::newRow("other members ignored")
        << R"({"name":"Driver","msg":"ok","ts":123,"extra":{}})" << true << "Driver"
        << "ok";
    QTest::newRow("message without a name") << R"({"msg":"who am I"})" << true << "Unknown"
                                            << "who am I";
    // A name of the wrong type is treated like a missing one: the sender becomes "Unknown" and the
    // message is kept.
    QTest::newRow("name that is no text") << R"({"name":7,"msg":"x"})" << true << "Unknown"
                                          << "x";
    // A message that is not a string still makes a row, but with empty text. The number is not
    // converted to "5".
    QTest::newRow("message that is a number") << R"({"name":"Driver","msg":5})" << true << "Driver"
                                              << "";
    // The model stores markup unchanged and does not escape it, so a view that shows these roles
    // has to treat them as plain text.
    QTest::newRow("markup stays as received")
        << R"({"name":"<b>Pit</b>","msg":"<img src=x>"})" << true << "<b>Pit</b>"
        << "<img src=x>";
    // Valid JSON is not enough. The top level must be an object, even if the array holds a
    // well-formed message.
    QTest::newRow("JSON array") << R"([{"name":"Driver","msg":"x"}])" << false << ""
                                << "";
    QTest::newRow("not JSON at all") << "hello" << false << ""
                                     << "";
    QTest::newRow("empty text") << "" << false << ""
                                << "";
}

void TestTextClient::receivedTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, row);

    zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
    QVERIFY(peer.listen());
    TextClient client;
    // Close to the fallback name "Unknown" but not equal to it. A nameless message must not count
    // as own, and a comparison by prefix would show up here.
    setCredentials(client, peer.hostText(), QStringLiteral("Unknown2"));
    client.connectToServer();
    QTRY_VERIFY(client.connected());

    QSignalSpy received(&client, &TextClient::messageReceived);
    peer.sendText(text);
    // messageReceived is emitted for texts that give no row too, and it carries the raw text. That
    // makes it a usable point to wait for before checking that the history stayed empty.
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toString(), text);
    const ChatMessageModel *history = client.messageHistory();
    QCOMPARE(history->rowCount(), row ? 1 : 0);
    if (!row)
        return;
    // QTEST takes the expected value from the named data column, so sender and message need no
    // QFETCH.
    QTEST(cell(history, 0, ChatMessageModel::SenderNameRole).toString(), "sender");
    QTEST(cell(history, 0, ChatMessageModel::TextRole).toString(), "message");
    QCOMPARE(cell(history, 0, ChatMessageModel::IsOwnRole).toBool(), false);
}

void TestTextClient::sendWhileDisconnectedSendsNothing()
{
    zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
    QVERIFY(peer.listen());
    TextClient client;
    setCredentials(client, peer.hostText());
    QSignalSpy errors(&client, &TextClient::loginError);
    // The caller learns that nothing went, so that it can keep the text.
    QVERIFY(!client.sendMessage(QStringLiteral("lost?")));

    client.connectToServer();
    QTRY_VERIFY(client.connected());
    QVERIFY(client.sendMessage(QStringLiteral("while open")));
    // Waits until the peer has the message before closing, so the disconnection cannot overtake
    // it.
    QTRY_COMPARE(peer.received().size(), 1);
    client.disconnectFromServer();
    QTRY_VERIFY(!client.connected());
    QVERIFY(!client.sendMessage(QStringLiteral("after close")));
    QTest::qWait(100);
    // Neither refused text may turn up, so the first was not queued until the connection opened.
    // The name is the default from setCredentials.
    QCOMPARE(peer.received(), QStringList { R"({"msg":"while open","name":"Race Eng"})" });
    // A refused send is reported by the return value alone. loginError is kept for failures to
    // connect.
    QCOMPARE(errors.count(), 0);
}

void TestTextClient::socketErrorBeforeConnectedIsLoginError()
{
    zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
    QVERIFY(peer.listen());
    // The peer still has the right credentials, so the attempt is meant to fail at the socket step
    // and not at validation.
    peer.setDropUpgrades(true);
    TextClient client;
    setCredentials(client, peer.hostText());
    QSignalSpy errors(&client, &TextClient::loginError);
    client.connectToServer();
    QTRY_COMPARE(errors.count(), 1);
    // The wording differs from "Connection failed", which the validate step uses, so the two
    // stages can be told apart.
    QCOMPARE(errors.first().first().toString(),
             QString::fromUtf8("Connection rejected \u2014 check credentials or server status"));
    QVERIFY(!client.connected());
}

void TestTextClient::socketErrorWhileConnectedIsNoLoginError()
{
    zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
    QVERIFY(peer.listen());
    TextClient client;
    setCredentials(client, peer.hostText());
    client.connectToServer();
    QTRY_VERIFY(client.connected());

    // Both spies start once the client is connected. The single connectedChanged expected below is
    // therefore the change to disconnected, not the earlier one.
    QSignalSpy errors(&client, &TextClient::loginError);
    QSignalSpy connectedSpy(&client, &TextClient::connectedChanged);
    peer.abortClients();
    QTRY_VERIFY(!client.connected());
    QCOMPARE(connectedSpy.count(), 1);
    // A socket error might be reported just after the state change, so the event loop runs a
    // little longer before the count is taken as final.
    QTest::qWait(50);
    QCOMPARE(errors.count(), 0);
}

void TestTextClient::historySurvivesReconnection()
{
    zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
    QVERIFY(peer.listen());
    TextClient client;
    setCredentials(client, peer.hostText(), QStringLiteral("First"));
    client.connectToServer();
    QTRY_VERIFY(client.connected());
    client.sendMessage(QStringLiteral("one"));
    QTRY_COMPARE(client.messageHistory()->rowCount(), 1);

    client.disconnectFromServer();
    QTRY_VERIFY(!client.connected());
    // Disconnecting leaves the rows in place. The second connection then adds to them and does not
    // start a new list.
    QCOMPARE(client.messageHistory()->rowCount(), 1);

    // The new name is set between the connections, so the second one is opened as "Second".
    client.set_textDisplayName(QStringLiteral("Second"));
    client.connectToServer();
    QTRY_VERIFY(client.connected());
    peer.sendText(R"({"name":"First","msg":"two"})");
    QTRY_COMPARE(client.messageHistory()->rowCount(), 2);
    const ChatMessageModel *history = client.messageHistory();
    // Ownership is settled when a message arrives and stays with the row. Row 0 remains own
    // although its sender "First" is no longer the display name.
    QCOMPARE(cell(history, 0, ChatMessageModel::IsOwnRole).toBool(), true);
    // Same sender name as row 0, but it arrived while the client was "Second", so it counts as
    // somebody else's.
    QCOMPARE(cell(history, 1, ChatMessageModel::IsOwnRole).toBool(), false);
}

void TestTextClient::modelBasics()
{
    ChatMessageModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // The values are the sender, the text and the own flag, in that order. The model takes the
    // flag as given and does not work it out from the name.
    model.addMessage({ QStringLiteral("Driver"), QStringLiteral("in"), false });
    model.addMessage({ QStringLiteral("Me"), QStringLiteral("out"), true });
    QCOMPARE(inserted.count(), 2);
    // The arguments of rowsInserted are parent, first and last. The second message is appended as
    // row 1 alone, so both first and last are 1.
    QCOMPARE(inserted.at(1).at(1).toInt(), 1);
    QCOMPARE(inserted.at(1).at(2).toInt(), 1);

    QCOMPARE(model.rowCount(), 2);
    // The model is a flat list, so an item has no child rows. Returning the full count for a valid
    // parent would make it look like an endless tree.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(cell(&model, 0, Qt::DisplayRole).toString(), QStringLiteral("Driver: in"));
    QCOMPARE(cell(&model, 1, ChatMessageModel::IsOwnRole), QVariant(true));
    QVERIFY(!cell(&model, 0, Qt::ToolTipRole).isValid());
    // With two rows, row 2 is one past the end. Such an index must give an invalid QVariant, and
    // so must the root index below.
    QVERIFY(!model.data(model.index(2, 0), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());

    const QHash<int, QByteArray> roles = model.roleNames();
    // The role numbers and names are written out as literals, so renumbering or renaming a role
    // fails here. QML delegates reach roles by these names, and a changed name would break them at
    // run time only.
    QCOMPARE(roles.size(), 4);
    QCOMPARE(roles.value(0), QByteArray("display"));
    QCOMPARE(roles.value(257), QByteArray("senderName"));
    QCOMPARE(roles.value(258), QByteArray("messageText"));
    QCOMPARE(roles.value(259), QByteArray("isOwn"));
}

void TestTextClient::historyKeepsTheNewest()
{
    ChatMessageModel model;
    // Fills the model exactly to the limit with the texts "0", "1" and so on. Nothing may be
    // dropped yet, as the row count after the loop shows.
    for (int i = 0; i < ChatMessageModel::MaxMessages; ++i)
        model.addMessage({ QStringLiteral("S"), QString::number(i), false });
    QCOMPARE(model.rowCount(), ChatMessageModel::MaxMessages);
    // Watching only the step past the limit: the tester reads every row on each change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.addMessage({ QStringLiteral("S"), QStringLiteral("newest"), false });
    QCOMPARE(model.rowCount(), ChatMessageModel::MaxMessages);
    // One message over the limit drops exactly one row, the oldest at index 0.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 0);
    QCOMPARE(removed.first().at(2).toInt(), 0);
    QCOMPARE(inserted.count(), 1);
    // The new row gets index MaxMessages - 1, which means the old row was removed first. Inserting
    // before removing would report MaxMessages and let the model exceed its limit for a moment.
    QCOMPARE(inserted.first().at(1).toInt(), ChatMessageModel::MaxMessages - 1);
    // Text "0" has gone, so the row that held "1" has moved up to the front.
    QCOMPARE(cell(&model, 0, ChatMessageModel::TextRole).toString(), QStringLiteral("1"));
    QCOMPARE(cell(&model, ChatMessageModel::MaxMessages - 1, ChatMessageModel::TextRole).toString(),
             QStringLiteral("newest"));
}

// A service that floods the chat: the history holds the newest messages and no more.
void TestTextClient::floodedHistoryStaysBounded()
{
    zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
    QVERIFY(peer.listen());
    TextClient client;
    setCredentials(client, peer.hostText());
    client.connectToServer();
    QTRY_VERIFY(client.connected());
    // With 250 messages over the limit, m0 to m249 must be dropped and m250 becomes the oldest one
    // kept.
    const int sent = ChatMessageModel::MaxMessages + 250;
    for (int i = 0; i < sent; ++i)
        peer.sendText(QStringLiteral(R"({"name":"Flood","msg":"m%1"})").arg(i));
    // The spy can be made after the sends because the client handles incoming texts in the event
    // loop, which first runs in the wait below.
    QSignalSpy received(&client, &TextClient::messageReceived);
    // This many messages may take longer than the default QTRY timeout. Waiting for the full count
    // matters, since the history reaches its limit well before the last message is in.
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), sent, 60000);
    const ChatMessageModel *history = client.messageHistory();
    QCOMPARE(history->rowCount(), ChatMessageModel::MaxMessages);
    QCOMPARE(cell(history, 0, ChatMessageModel::TextRole).toString(), QStringLiteral("m250"));
    // The last row must be the last message sent, so the limit drops old messages and does not
    // turn new ones away.
    QCOMPARE(cell(history, history->rowCount() - 1, ChatMessageModel::TextRole).toString(),
             QStringLiteral("m%1").arg(sent - 1));
}

// Sets up a QCoreApplication, whose event loop serves the sockets and timers, so the tests run
// without a display.
QTEST_GUILESS_MAIN(TestTextClient)
#include "tst_textclient.moc"
