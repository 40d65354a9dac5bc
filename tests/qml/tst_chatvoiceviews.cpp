/*
 * Runs the chat overlay, the chat settings and the voice settings as loaded QML views, with real
 * client objects behind them. A local chat peer plays the service, an in-memory store holds the
 * secrets and a silent device replaces the sound card. Before each test the clients and settings
 * are built anew and published under the names the QML uses, and only then does the test load its
 * view. Input goes in as keys and clicks, and results are read from the items, the clients and the
 * peer. Since sockets and bindings answer through the event loop, such results are awaited with
 * QTRY macros.
 */
#include "chatmessagemodel.h"
#include "chatpeer.h"
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "pttkeyeventfilter.h"
#include "savedcredentialsmodel.h"
#include "settingspresenter.h"
#include "textclient.h"
#include "toastmanager.h"
#include "viewfixture.h"
#include "voiceaudioio.h"
#include "voiceclient.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

// No sound card in the test run: capture gives nothing and playback goes nowhere.
class SilentAudio : public VoiceAudioIo
{
public:
    QIODevice *startCapture(const QAudioFormat &) override
    {
        // The buffer is never filled, so a read returns no data. The returned pointer stays owned
        // by this object, as the playback one does.
        capture.open(QIODevice::ReadOnly);
        return &capture;
    }
    void stopCapture() override { capture.close(); }
    QIODevice *startPlayback(const QAudioFormat &) override
    {
        // Counted so that a test can tell whether playback was started at all, which no sound
        // would reveal.
        ++playbackStarts;
        playback.open(QIODevice::WriteOnly);
        return &playback;
    }
    void stopPlayback() override
    {
        ++playbackStops;
        playback.close();
    }
    QBuffer capture;
    QBuffer playback;
    int playbackStarts = 0;
    int playbackStops = 0;
};

// The "msg" of the first text the peer received.
QString firstSentText(const zktest::ChatPeer &peer)
{
    // Needs at least one received text, since first() on an empty list is invalid; callers wait
    // for the count to reach 1. Text that is not a JSON object with a "msg" string gives an empty
    // string.
    return QJsonDocument::fromJson(peer.received().first().toUtf8())
        .object()
        .value("msg")
        .toString();
}

} // namespace

// The chat window and the chat and voice settings over the real clients, the chat client talking
// to a chat service on the loopback interface.
class TestChatVoiceViews : public QObject
{
    Q_OBJECT

    std::shared_ptr<zktest::MemorySecretStore> secrets;
    std::unique_ptr<SettingsPresenter> settings;
    std::unique_ptr<SavedCredentialsModel> vehicles;
    std::unique_ptr<TextClient> text;
    std::unique_ptr<VoiceClient> voice;
    // Points at the device handed over to the voice client in init(). It owns nothing and must not
    // be used once that client is gone.
    SilentAudio *audio = nullptr;
    std::unique_ptr<ViewFixture> ui;

    // The named input is a composite item, and the editable part inside it is called "field".
    // Focus, text and echoMode are read and set on that inner item, not on the outer one.
    QQuickItem *field(const QString &input)
    {
        return ViewFixture::findIn(ui->findInScene(input), QStringLiteral("field"));
    }
    // Logs in with the same name and password the tests give to their peer, and returns once the
    // client reports the connection. A failed check leaves only this helper, not the calling test,
    // though Qt Test still records the failure.
    void connectChat(zktest::ChatPeer &peer)
    {
        QVERIFY(peer.listen());
        // Read after listen(), when the peer has its address.
        text->set_textHost(peer.hostText());
        text->set_textUsername(QStringLiteral("car7"));
        text->set_textPassword(QStringLiteral("pw"));
        text->set_textDisplayName(QStringLiteral("Engineer"));
        text->connectToServer();
        QTRY_VERIFY(text->connected());
    }

private slots:
    void initTestCase()
    {
        // As the application registers it.
    }
    void init()
    {
        // Stored settings outlive the objects, so they are cleared before anything reads them;
        // otherwise a talk key or playback switch saved by one test would show up in the next.
        QSettings().clear();
        ui = std::make_unique<ViewFixture>();
        secrets = std::make_shared<zktest::MemorySecretStore>();
        // The settings presenter and the saved credentials share this one object, and so the same
        // secret store.
        auto protectedSettings = std::make_shared<ProtectedSettings>(secrets);
        settings = std::make_unique<SettingsPresenter>(protectedSettings);
        vehicles = std::make_unique<SavedCredentialsModel>(protectedSettings);
        text = std::make_unique<TextClient>();
        auto silent = std::make_unique<SilentAudio>();
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
        audio = silent.get();
        voice = std::make_unique<VoiceClient>(std::move(silent));
        // Views find these objects by the published names, so all four must be published before a
        // test calls loadView().
        ui->publish(QStringLiteral("settingsPresenter"), settings.get());
        ui->publish(QStringLiteral("savedCredentialsModel"), vehicles.get());
        ui->publish(QStringLiteral("textClient"), text.get());
        ui->publish(QStringLiteral("voiceClient"), voice.get());
    }
    void cleanup()
    {
        // The fixture goes first, because loaded views still bind to the clients and settings
        // released after it.
        ui.reset();
        voice.reset();
        text.reset();
        vehicles.reset();
        settings.reset();
    }

    void chatOverlaySendsAndShowsPlainText()
    {
        zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
        connectChat(peer);
        // The overlay has a property called textClient itself, so binding it to that same name
        // would refer to itself. The wrapper's chatClient property carries the published object
        // past the clash.
        QQuickItem *overlay = ui->loadView(QStringLiteral("ChatOverlay"),
                                           "textClient: parent.chatClient; x: 20; y: 10",
                                           QSize(420, 460), "property var chatClient: textClient");
        QVERIFY(overlay);
        QVERIFY(!overlay->isVisible());
        overlay->setVisible(true);
        QTRY_COMPARE(ui->findInScene("chatTitle")->property("color").value<QColor>(),
                     ui->style("colorGood").value<QColor>());

        QQuickItem *input = field("chatInput");
        input->forceActiveFocus();
        QTRY_VERIFY(input->hasActiveFocus());
        // Blank text must not be sent. Nothing happening cannot be polled for, so the test waits
        // 50 ms and then checks that the peer still has no message.
        ui->typeText("   ");
        ui->key(Qt::Key_Return);
        QTest::qWait(50);
        QCOMPARE(peer.received().size(), 0);
        // Empties the field by hand, so the spaces do not become part of the next message.
        input->setProperty("text", QString());
        ui->typeText("box <b>now</b>");
        ui->key(Qt::Key_Return);
        QTRY_COMPARE(peer.received().size(), 1);
        QCOMPARE(firstSentText(peer), "box <b>now</b>");
        QCOMPARE(input->property("text").toString(), QString());
        QTRY_COMPARE(text->messageHistory()->rowCount(), 1);

        // Both the name and the message carry markup. They must appear letter for letter, and the
        // textFormat checks make sure that a sender cannot style text or plant a link in the
        // window.
        peer.sendText(
            QString::fromUtf8(QJsonDocument(QJsonObject { { "name", "<i>Pit</i> wall" },
                                                          { "msg", "<a href='x'>copy</a>" } })
                                  .toJson(QJsonDocument::Compact)));
        QTRY_COMPARE(text->messageHistory()->rowCount(), 2);
        // The model can have its second row before the view has built the item for it, so the
        // items are awaited separately.
        QTRY_COMPARE(ViewFixture::all(overlay, "messageText").size(), 2);
        const QList<QQuickItem *> bodies = ViewFixture::all(overlay, "messageText");
        QCOMPARE(bodies.at(0)->property("text").toString(), "box <b>now</b>");
        QCOMPARE(bodies.at(1)->property("text").toString(), "<a href='x'>copy</a>");
        for (QQuickItem *body : bodies)
            QCOMPARE(body->property("textFormat").toInt(), int(Qt::PlainText));
        const QList<QQuickItem *> senders = ViewFixture::all(overlay, "senderName");
        QCOMPARE(senders.size(), 1); // own messages carry no name
        QCOMPARE(senders.first()->property("text").toString(), "<i>Pit</i> wall");
        QCOMPARE(senders.first()->property("textFormat").toInt(), int(Qt::PlainText));
        // Own bubbles stand on the right, the others on the left.
        const QList<QQuickItem *> bubbles = ViewFixture::all(overlay, "bubble");
        // Bubble 0 is the user's own, as it was sent first. Its right edge must lie within 30
        // pixels of the overlay's right edge, and the left edge of the received one within 30
        // pixels of the left.
        QVERIFY(bubbles.at(0)->mapToScene(QPointF(bubbles.at(0)->width(), 0)).x()
                > overlay->mapToScene(QPointF(overlay->width() - 30, 0)).x());
        QVERIFY(bubbles.at(1)->mapToScene(QPointF()).x() < overlay->mapToScene(QPointF(30, 0)).x());
        // The time is checked only for its shape, such as 09:41, since the value depends on the
        // clock.
        QVERIFY(
            QRegularExpression("^\\d\\d:\\d\\d$")
                .match(
                    ViewFixture::all(overlay, "messageTime").first()->property("text").toString())
                .hasMatch());
        QVERIFY(ui->render(QStringLiteral("ChatOverlay")));

        // Closing only hides the overlay, so the item can still be queried afterwards.
        ui->click(ui->findInScene("closeButton"));
        QVERIFY(!overlay->isVisible());
    }

    // Nothing typed is lost while chat is not connected: Send is disabled, Return keeps the text
    // and says why, and the same text goes out once connected.
    void chatOverlayKeepsTextWhileDisconnected()
    {
        QQuickItem *overlay = ui->loadView(QStringLiteral("ChatOverlay"),
                                           "textClient: parent.chatClient; x: 20; y: 10",
                                           QSize(420, 460), "property var chatClient: textClient");
        QVERIFY(overlay);
        overlay->setVisible(true);
        QQuickItem *send = ui->findInScene("sendButton");
        QTRY_VERIFY(!send->isEnabled());
        QQuickItem *input = field("chatInput");
        ui->click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        ui->typeText("box now");
        // The toast manager is shared by the whole process, so the spy starts just before the key
        // press and counts only what follows.
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        ui->key(Qt::Key_Return);
        // Checked without waiting: the toast has to be raised while the key press is being
        // handled.
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.first().at(0).toString(), QStringLiteral("Chat is not connected"));
        QCOMPARE(toasts.first().at(1).toInt(), int(ToastManager::Error));
        QCOMPARE(input->property("text").toString(), QStringLiteral("box now"));
        // The button is disabled, so the click must neither send the text nor clear it.
        ui->click(send);
        QCOMPARE(input->property("text").toString(), QStringLiteral("box now"));
        QVERIFY(ui->render(QStringLiteral("ChatOverlay-disconnected")));

        // The service starts only here; until now there was nothing to connect to. The text typed
        // earlier is still in the field and is sent without being typed again.
        zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
        connectChat(peer);
        QTRY_VERIFY(send->isEnabled());
        ui->click(send);
        QTRY_COMPARE(peer.received().size(), 1);
        QCOMPARE(firstSentText(peer), "box now");
        QCOMPARE(input->property("text").toString(), QString());

        // Dropped by the service while the user types: still nothing lost.
        ui->click(input);
        ui->typeText("pit");
        // Cuts the connection from the service side, so the client has to notice the loss itself.
        // Both the client state and the button are awaited before Return is pressed.
        peer.abortClients();
        QTRY_VERIFY(!text->connected());
        QTRY_VERIFY(!send->isEnabled());
        ui->key(Qt::Key_Return);
        // The second refusal raises a second toast, and the peer's count stays at 1 because "pit"
        // was never sent.
        QCOMPARE(toasts.count(), 2);
        QCOMPARE(input->property("text").toString(), QStringLiteral("pit"));
        QCOMPARE(peer.received().size(), 1);
    }

    // However far it is dragged, the overlay's title bar stays in the window to drag it back.
    void chatOverlayStaysInTheWindow_data()
    {
        QTest::addColumn<QPoint>("by");
        // The view is 600 by 500, so a 900 pixel drag passes the edge in both directions wherever
        // it starts.
        QTest::newRow("far left and up") << QPoint(-900, -900);
        QTest::newRow("far right and down") << QPoint(900, 900);
    }
    void chatOverlayStaysInTheWindow()
    {
        QFETCH(QPoint, by);
        QQuickItem *overlay = ui->loadView(QStringLiteral("ChatOverlay"),
                                           "textClient: parent.chatClient; x: 20; y: 10; "
                                           "anchors.left: undefined", // placed, not filling
                                           QSize(600, 500), "property var chatClient: textClient");
        QVERIFY(overlay);
        overlay->setVisible(true);
        QQuickItem *bar = ui->findInScene("chatTitleBar");
        QTRY_VERIFY(bar);
        const QPoint start = ui->centre(bar) - QPoint(60, 0);
        QTest::mousePress(ui->view.get(), Qt::LeftButton, {}, start);
        // Moves in 20 equal steps, as a hand would: for 900 pixels the first is at 45 and the last
        // at the full distance. The overlay thus gets a run of move events, not a single jump.
        for (int i = 1; i <= 20; ++i)
            QTest::mouseMove(ui->view.get(), start + by * i / 20);
        QTest::mouseRelease(ui->view.get(), Qt::LeftButton, {}, start + by);
        // The bar is converted to scene coordinates, which match the window rectangle below.
        // contains() asks for the whole bar to be inside, not merely a corner of it.
        const QRectF title = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
        const QRectF window(0, 0, ui->view->width(), ui->view->height());
        QVERIFY2(window.contains(title),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(title.x())
                                .arg(title.y())
                                .arg(title.width())
                                .arg(title.height())));
    }

    void textSettingsLockWhileConnected()
    {
        zktest::ChatPeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
        // connectChat() is not used here, because the login has to go through the view's own
        // button.
        QVERIFY(peer.listen());
        QQuickItem *view = ui->loadView(QStringLiteral("TextSettingsView"), {}, QSize(460, 420));
        QVERIFY(view);
        QCOMPARE(ui->findInScene("title")->property("text").toString(), "Text Chat Settings");
        // 2 is TextInput.Password, so the typed characters are masked.
        QCOMPARE(field("passwordInput")->property("echoMode").toInt(), 2);
        const QStringList editors { "displayNameInput", "usernameInput", "passwordInput",
                                    "sslBox",           "savedVehicles", "serverChoice" };
        // Shows that the editors start out enabled; without this the locked check further down
        // would also pass for items that are never enabled.
        for (const QString &name : editors)
            QVERIFY2(ui->findInScene(name)->isEnabled(), qPrintable(name));

        // A wrong password: the error text shows until the next edit.
        text->set_textHost(peer.hostText());
        text->set_textUsername(QStringLiteral("car7"));
        text->set_textPassword(QStringLiteral("wrong"));
        text->set_textDisplayName(QStringLiteral("Engineer"));
        // The peer now answers the login check with 401, so the attempt is refused and the client
        // stays disconnected.
        peer.setValidateAnswer(401, R"({"error":"Invalid credentials"})");
        ui->click(ui->findInScene("connectButton"));
        // The error item cannot be found until the login fails, so the search itself is repeated.
        QTRY_VERIFY(ui->findInScene("loginError"));
        QVERIFY(!ui->findInScene("loginError")->property("text").toString().isEmpty());
        QCOMPARE(ui->findInScene("loginError")->property("color").value<QColor>(),
                 ui->style("colorError").value<QColor>());
        QQuickItem *pw = field("passwordInput");
        pw->forceActiveFocus();
        QTRY_VERIFY(pw->hasActiveFocus());
        pw->setProperty("text", QString());
        ui->typeText("pw");
        // Return commits the edit. The new password must reach the client, and the error must go
        // away before any new login is tried.
        ui->key(Qt::Key_Return);
        QTRY_COMPARE(text->textPassword(), "pw");
        QTRY_VERIFY(!ui->findInScene("loginError"));

        peer.setValidateAnswer(200, "{}");
        ui->click(ui->findInScene("connectButton"));
        QTRY_VERIFY(text->connected());
        QTRY_COMPARE(ui->findInScene("connectButton")->property("text").toString(), "Disconnect");
        // The client's state reaches the editors through bindings, so each is given time to lock.
        for (const QString &name : editors)
            QTRY_VERIFY2(!ViewFixture::findIn(view, name)->isEnabled(), qPrintable(name));
        QVERIFY(ui->render(QStringLiteral("TextSettingsView")));
        // The same button now disconnects, after which the SSL box stands in for the whole group
        // being unlocked again.
        ui->click(ui->findInScene("connectButton"));
        QTRY_VERIFY(!text->connected());
        QTRY_VERIFY(ui->findInScene("sslBox")->isEnabled());
    }

    void voiceKeyCaptureFollowsTheTalkKey()
    {
        // Installed on the application, the filter sees key events before the focused item does.
        // That lets it keep the talk key from the capture field. It lives on the stack and is
        // taken out again at the end of the test.
        PttKeyEventFilter filter(voice.get(), settings.get());
        qApp->installEventFilter(&filter);
        QQuickItem *view = ui->loadView(QStringLiteral("VoiceSettingsView"), {}, QSize(520, 640));
        QVERIFY(view);
        QCOMPARE(ui->findInScene("title")->property("text").toString(), "Voice Settings");
        settings->set_voicePttKeyCode(Qt::Key_F2);
        QQuickItem *keyField = ui->findInScene("pttKeyField");
        // The field shows the name the voice client gives the key, so the expected text is taken
        // from there too and does not depend on the platform's key names.
        QTRY_COMPARE(keyField->property("text").toString(), voice->keyToString(Qt::Key_F2));

        // Push-to-talk on: the talk key talks and never reaches the capture.
        voice->set_pushToTalkMode(true);
        ui->click(ui->findInScene("rebindButton"));
        QCOMPARE(keyField->property("text").toString(), "Press key...");
        QCOMPARE(ui->findInScene("rebindButton")->property("text").toString(), "Cancel");
        // F2 is the current talk key, so the capture must still be waiting afterwards and the
        // stored code must be unchanged.
        ui->key(Qt::Key_F2);
        QCOMPARE(settings->voicePttKeyCode(), int(Qt::Key_F2));
        QCOMPARE(keyField->property("text").toString(), "Press key...");
        // Any other key is the new talk key.
        ui->key(Qt::Key_F5);
        QCOMPARE(settings->voicePttKeyCode(), int(Qt::Key_F5));
        QTRY_COMPARE(keyField->property("text").toString(), voice->keyToString(Qt::Key_F5));
        QCOMPARE(ui->findInScene("rebindButton")->property("text").toString(), "Rebind");
        QCOMPARE(ui->findInScene("vadStatus")->property("text").toString(), "Status: PTT Inactive");

        // Cancel leaves the key as it was; a key without a name shows its code.
        ui->click(keyField);
        ui->click(ui->findInScene("rebindButton"));
        ui->key(Qt::Key_F7);
        QCOMPARE(settings->voicePttKeyCode(), int(Qt::Key_F5));
        // 0x01ffffff is 33554431 in decimal, the number in the fallback text. Whether Qt has a
        // name for this code is left open, so either result is accepted.
        settings->set_voicePttKeyCode(0x01ffffff);
        QTRY_COMPARE(keyField->property("text").toString(),
                     voice->keyToString(0x01ffffff).isEmpty() ? QString("Key(33554431)")
                                                              : voice->keyToString(0x01ffffff));
        qApp->removeEventFilter(&filter);
    }

    void voicePlaybackAndPriority()
    {
        QQuickItem *view = ui->loadView(QStringLiteral("VoiceSettingsView"), {}, QSize(520, 640));
        QVERIFY(view);
        QQuickItem *playback = ui->findInScene("playbackBox");
        QVERIFY(playback->property("checked").toBool()); // unset reads as on
        ui->click(playback);
        // Read by its key from the settings, which shows that the click was stored and did not
        // only change the box.
        QCOMPARE(settings->read("voicePlaybackEnabled").toBool(), false);
        QVERIFY(!playback->property("checked").toBool());
        QCOMPARE(audio->playbackStarts, 0); // not connected
        ui->click(playback);
        QCOMPARE(settings->read("voicePlaybackEnabled").toBool(), true);

        voice->set_voicePriority(7);
        QTRY_COMPARE(ui->findInScene("priorityValue")->property("text").toString(), "7");
        // Push-to-talk is not switched on in this test, so the label reports the voice state,
        // unlike the "PTT Inactive" seen above.
        QCOMPARE(ui->findInScene("vadStatus")->property("text").toString(), "Status: Silent");
        QCOMPARE(field("passwordInput")->property("echoMode").toInt(), 2);
        QVERIFY(ui->render(QStringLiteral("VoiceSettingsView")));
    }
};

QTEST_MAIN(TestChatVoiceViews)
#include "tst_chatvoiceviews.moc"
