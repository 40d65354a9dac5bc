#include "applicationprocess.h"

#include <QFile>
#include <QSettings>
#include <QTest>

// The built application started as a user starts it, driven through the harness and asked to
// quit: it must end by itself with status 0 and leave nothing on stderr that a sanitizer wrote.
class TestHalvoranExit : public QObject
{
    Q_OBJECT

private:
    static bool sanitizerSpoke(const QByteArray &text)
    {
        return text.contains("ERROR: AddressSanitizer") || text.contains("ERROR: LeakSanitizer")
            || text.contains("runtime error:") || text.contains("SUMMARY:");
    }

private slots:
    void quitsCleanly()
    {
        zktest::ApplicationProcess app(QStringLiteral(ZK_HALVORAN_EXE));
        QVERIFY2(app.start(), qPrintable(app.lastError()));
        // The first window's root is reachable and sees its context properties.
        bool ok = false;
        QCOMPARE(app.evaluate(QStringLiteral("windowIndex"), QString(), &ok).toInt(), 0);
        QVERIFY(ok);
        // Properties of an object found by its id or objectName can be set and waited for.
        QVERIFY2(app.setProperty(QStringLiteral("root"), QStringLiteral("opacity"), 0.5),
                 qPrintable(app.lastError()));
        QVERIFY2(app.waitForValue(QStringLiteral("opacity"), 0.5, QStringLiteral("root")),
                 qPrintable(app.lastError()));
        QVERIFY(!app.setProperty(QStringLiteral("noSuchObject"), QStringLiteral("opacity"), 1));
        QVERIFY(app.lastError().contains(QStringLiteral("noSuchObject")));
        QVERIFY2(app.quit(), qPrintable(app.lastError()));
        const QByteArray errors = app.standardError();
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(errors), errors.constData());
    }

    void startsWithTheStoredServersAndWritesNothingAtStart()
    {
        zktest::ApplicationProcess app(QStringLiteral(ZK_HALVORAN_EXE));
        {
            QSettings settings(app.settingsPath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("settings/host"), QStringLiteral("telemetry.test"));
            settings.setValue(QStringLiteral("settings/voiceHost"), QStringLiteral("voice.test"));
            settings.setValue(QStringLiteral("settings/textHost"), QStringLiteral("chat.test"));
        }
        QVERIFY2(app.start(), qPrintable(app.lastError()));
        QVERIFY2(app.waitForValue(QStringLiteral("telemetryClient.host"),
                                  QStringLiteral("telemetry.test")),
                 qPrintable(app.lastError()));
        QCOMPARE(app.evaluate(QStringLiteral("voiceClient.voiceHost")).toString(),
                 QStringLiteral("voice.test"));
        QCOMPARE(app.evaluate(QStringLiteral("textClient.textHost")).toString(),
                 QStringLiteral("chat.test"));
        // Every service is wired and reaches the views.
        for (const char *name :
             { "dataLoggerPresenter", "realtimeChannelData", "realtimeChannelValuesModel",
               "liveDataListModel", "liveEventListModel", "mathsPresenter",
               "constantsYamlPresenter", "clientSetupPackPresenter", "workspace",
               "channelAlertPresenter", "sessionBookmarkPresenter", "access", "helpPresenter",
               "releaseNotesPresenter", "channelPreferencesPresenter" }) {
            QCOMPARE(app.evaluate(QStringLiteral("%1 !== null").arg(QLatin1String(name))),
                     QVariant(true));
        }
        QVERIFY(!QFile::exists(app.dataPath(QStringLiteral("client.bin"))));
        QVERIFY2(app.quit(), qPrintable(app.lastError()));
        QCOMPARE(app.exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(app.standardError()), app.standardError().constData());
    }
};

QTEST_GUILESS_MAIN(TestHalvoranExit)
#include "tst_halvoranexit.moc"
