/*
 * Sends key events through the push-to-talk filter and checks both of its effects: whether the
 * voice client reports voice activity, and which events still reach the receiver. init() builds
 * new settings, voice client and filter for each case and installs the filter on the application,
 * so it sees an event before its target does. The cases switch the mode on the voice client and
 * the key in the settings, and the filter must follow both. main() points QSettings at a temporary
 * folder before anything reads it.
 */
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "pttkeyeventfilter.h"
#include "settingspresenter.h"
#include "voiceclient.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Stands for the focused item: records the key events that reach it.
class KeyRecorder : public QObject
{
public:
    QList<std::pair<QEvent::Type, bool>> received; // type, auto-repeat

protected:
    // Runs only for events the filter let through, so a key missing from the list was taken by the
    // filter.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            received.append({ e->type(), static_cast<QKeyEvent *>(e)->isAutoRepeat() });
        return QObject::event(e);
    }
};

} // namespace

class TestPttKeyEventFilter : public QObject
{
    Q_OBJECT

private:
    // The filter is handed plain pointers to the other two. Members are destroyed in reverse
    // order, so it must stay declared last.
    std::unique_ptr<SettingsPresenter> settings;
    std::unique_ptr<VoiceClient> voice;
    std::unique_ptr<PttKeyEventFilter> filter;

    void send(QObject *target, QEvent::Type type, int key,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        // sendEvent() is synchronous: application filters run first, then the target, and the
        // result can be checked on return. It does not take ownership, so an event on the stack is
        // fine.
        QCoreApplication::sendEvent(target, &event);
    }

private Q_SLOTS:
    void init()
    {
        // Each case starts from the stored defaults, not from what the last case saved.
        QSettings().clear();
        settings = std::make_unique<SettingsPresenter>(
            std::make_shared<ProtectedSettings>(std::make_shared<zktest::MemorySecretStore>()));
        voice = std::make_unique<VoiceClient>();
        filter = std::make_unique<PttKeyEventFilter>(voice.get(), settings.get());
        qApp->installEventFilter(filter.get());
    }

    void cleanup()
    {
        // The filter goes first, while the objects it points to still exist. Destroying it also
        // takes it off the application.
        filter.reset();
        voice.reset();
        settings.reset();
    }

    void keyTable_data()
    {
        QTest::addColumn<bool>("pushToTalk");
        QTest::addColumn<int>("configured");
        QTest::addColumn<int>("key");
        // Kept as a plain int, which is why the rows cast their flags; keyTable() turns it back
        // into Qt::KeyboardModifiers.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<bool>("talks");

        const int none = Qt::NoModifier;
        QTest::newRow("default F1 talks")
            << true << int(Qt::Key_F1) << int(Qt::Key_F1) << none << false << true;
        QTest::newRow("key code 0 means F1")
            << true << 0 << int(Qt::Key_F1) << none << false << true;
        QTest::newRow("rebound key talks")
            << true << int(Qt::Key_V) << int(Qt::Key_V) << none << false << true;
        QTest::newRow("F1 is ordinary once rebound")
            << true << int(Qt::Key_V) << int(Qt::Key_F1) << none << false << false;
        QTest::newRow("other keys pass")
            << true << int(Qt::Key_F1) << int(Qt::Key_A) << none << false << false;
        QTest::newRow("auto-repeat passes")
            << true << int(Qt::Key_F1) << int(Qt::Key_F1) << none << true << false;
        QTest::newRow("continuous mode passes")
            << false << int(Qt::Key_F1) << int(Qt::Key_F1) << none << false << false;
        QTest::newRow("with shift") << true << int(Qt::Key_F1) << int(Qt::Key_F1)
                                    << int(Qt::ShiftModifier) << false << true;
        QTest::newRow("with ctrl and alt")
            << true << int(Qt::Key_F1) << int(Qt::Key_F1)
            << int(Qt::ControlModifier | Qt::AltModifier) << false << true;
    }

    void keyTable()
    {
        QFETCH(bool, pushToTalk);
        QFETCH(int, configured);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(bool, talks);

        voice->set_pushToTalkMode(pushToTalk);
        settings->set_voicePttKeyCode(configured);
        KeyRecorder focused;

        send(&focused, QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), autoRepeat);
        QCOMPARE(voice->voiceActivityDetected(), talks);
        send(&focused, QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), autoRepeat);
        // Holds for both outcomes: a talk key has been let go, and any other key never started
        // talking.
        QVERIFY(!voice->voiceActivityDetected());
        // Taking the key means taking press and release alike. A receiver that got only one of
        // them would see a key stuck down or a release without a press.
        QCOMPARE(focused.received.size(), talks ? 0 : 2);
    }

    void holdingTheKeyTalksOnce()
    {
        voice->set_pushToTalkMode(true);
        KeyRecorder focused;
        QSignalSpy activity(voice.get(), &VoiceClient::voiceActivityDetectedChanged);

        send(&focused, QEvent::KeyPress, Qt::Key_F1);
        // Some platforms report a held key as pairs of release and press, both marked auto-repeat.
        // Such a release must not end the talking.
        for (int i = 0; i < 3; ++i) {
            send(&focused, QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier, true);
            send(&focused, QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, true);
            QVERIFY(voice->voiceActivityDetected());
        }
        send(&focused, QEvent::KeyRelease, Qt::Key_F1);

        // One change to true at the first press and one to false at the real release; the repeats
        // add none.
        QCOMPARE(activity.count(), 2);
        QCOMPARE(activity.at(0).first().toBool(), true);
        QCOMPARE(activity.at(1).first().toBool(), false);
        // The repeats in between reach the focused item.
        QCOMPARE(focused.received.size(), 6);
        for (const auto &[type, repeat] : focused.received)
            QVERIFY(repeat);
    }

    // A real text field with the focus: the talk key never types into it in push-to-talk mode.
    void textFieldWithFocus_data()
    {
        QTest::addColumn<bool>("pushToTalk");
        QTest::addColumn<QString>("text");
        QTest::newRow("push-to-talk: the key is taken") << true << "a";
        QTest::newRow("continuous: the key types") << false << "vav";
    }

    void textFieldWithFocus()
    {
        QFETCH(bool, pushToTalk);
        voice->set_pushToTalkMode(pushToTalk);
        settings->set_voicePttKeyCode(Qt::Key_V);
        QLineEdit edit;
        // The keys go through the application to the widget, so the filter sees them first. With V
        // as the talk key, "vav" leaves only "a".
        QTest::keyClicks(&edit, QStringLiteral("vav"));
        QTEST(edit.text(), "text");
    }

    // The key and the mode are read at every event, not when the filter was made.
    void followsRebindingAndModeChanges()
    {
        KeyRecorder focused;
        voice->set_pushToTalkMode(true);
        send(&focused, QEvent::KeyPress, Qt::Key_F1);
        QVERIFY(voice->voiceActivityDetected());
        send(&focused, QEvent::KeyRelease, Qt::Key_F1);

        settings->set_voicePttKeyCode(Qt::Key_Space);
        send(&focused, QEvent::KeyPress, Qt::Key_F1);
        QVERIFY(!voice->voiceActivityDetected());
        send(&focused, QEvent::KeyPress, Qt::Key_Space);
        QVERIFY(voice->voiceActivityDetected());
        send(&focused, QEvent::KeyRelease, Qt::Key_Space);

        voice->set_pushToTalkMode(false);
        send(&focused, QEvent::KeyPress, Qt::Key_Space);
        QVERIFY(!voice->voiceActivityDetected());
        // The two are the F1 press after the rebinding and the Space press in continuous mode; the
        // rest was taken.
        QCOMPARE(focused.received.size(), 2);
    }

    void otherEventsPass()
    {
        voice->set_pushToTalkMode(true);
        KeyRecorder focused;
        // The filter is called directly here, and false means the event goes on to its target.
        // These are plain QEvent objects, so the type has to be checked before any cast to
        // QKeyEvent.
        QEvent shortcut(QEvent::ShortcutOverride);
        QVERIFY(!filter->eventFilter(&focused, &shortcut));
        QEvent timer(QEvent::Timer);
        QVERIFY(!filter->eventFilter(&focused, &timer));
        QVERIFY(!voice->voiceActivityDetected());
    }
};

// Written out instead of using a QTest macro, because the environment must be set before the
// application object exists. QApplication is needed for the QLineEdit case.
int main(int argc, char **argv)
{
    QTemporaryDir config;
    // On Unix, QSettings keeps its files below this folder. The folder object outlives the
    // application and is removed at the end.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZelkorTest"));
    // The random part gives each run its own settings file name.
    QCoreApplication::setApplicationName(QStringLiteral("tst_pttkeyeventfilter-")
                                         + QUuid::createUuid().toString(QUuid::Id128));
    TestPttKeyEventFilter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pttkeyeventfilter.moc"
