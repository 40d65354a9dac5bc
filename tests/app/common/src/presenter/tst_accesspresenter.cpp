/*
 * Tests how AccessPresenter gets its level from an environment variable, a forced level or a typed
 * code, and which signals and log lines result. A code is the day's four digits followed by text
 * that is searched for keywords, which QSettings can replace. The tests share the process
 * environment and the settings, so init() resets both before each run, and main() first sets up a
 * temporary settings directory and a unique application name.
 */
#include "accesspresenter.h"
#include "logcapture.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// The name contains the application name, so it is only right once main() has set that. The UUID
// there gives each process its own variable.
QByteArray variableName()
{
    return (QCoreApplication::applicationName() + QLatin1String(" Access Level")).toLocal8Bit();
}

QString today()
{
    return AccessPresenter::dayCode(QDate::currentDate());
}

} // namespace

class TestAccessPresenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so a variable set for one
    // row isn't seen by the next.
    void init()
    {
        qunsetenv(variableName().constData());
        QSettings().clear();
    }

    void startLevelFromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("set");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("logged");
        // An unset variable still logs a forced level, whereas text that isn't a number gives 0
        // without that log line. Numbers outside the named levels are kept: 9 and -2 both come
        // back from level().
        QTest::newRow("unset") << QByteArray() << false << 0 << true;
        QTest::newRow("developer") << QByteArray("3") << true << 3 << true;
        QTest::newRow("internal") << QByteArray("4") << true << 4 << true;
        QTest::newRow("above internal") << QByteArray("9") << true << 9 << true;
        QTest::newRow("negative") << QByteArray("-2") << true << -2 << true;
        QTest::newRow("not a number") << QByteArray("dev") << true << 0 << false;
    }

    void startLevelFromEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, set);
        QFETCH(int, level);
        QFETCH(bool, logged);
        if (set)
            qputenv(variableName().constData(), value);
        // Capture starts before construction so that it includes what the presenter logs while
        // taking its start level.
        zktest::LogCapture log;
        AccessPresenter access;
        QCOMPARE(access.level(), level);
        QCOMPARE(access.dealer(), level > 0);
        QCOMPARE(access.oem(), level > 1);
        QCOMPARE(access.developer(), level > 2);
        QCOMPARE(access.internal(), level > 3);
        QCOMPARE(access.beta(), false);
        // Access means the level is at least the requested one, so with level -2 even All, which
        // is 0, is refused.
        QVERIFY(access.hasAccess(AccessLevel::Level::All) == (level >= 0));
        QCOMPARE(access.hasAccess(AccessLevel::Level::Developer), level >= 3);
        QCOMPARE(access.hasAccess(AccessLevel::Level::Internal), level >= 4);
        QCOMPARE(log.contains(QStringLiteral("Forcing access level to")), logged);
    }

    void forceEmitsOnlyOnChange()
    {
        AccessPresenter access;
        QSignalSpy level(&access, &AccessPresenter::levelChanged);
        QSignalSpy developer(&access, &AccessPresenter::developerChanged);
        QSignalSpy dealer(&access, &AccessPresenter::dealerChanged);
        // init() removed the variable, so the level is already 0, the value of All, and forcing it
        // changes nothing.
        access.forceAccessLevel(AccessLevel::Level::All);
        QCOMPARE(level.count(), 0);
        access.forceAccessLevel(AccessLevel::Level::Developer);
        QCOMPARE(level.count(), 1);
        QCOMPARE(level.at(0).at(0).toInt(), 3);
        QCOMPARE(developer.count(), 1);
        access.forceAccessLevel(AccessLevel::Level::Developer);
        QCOMPARE(level.count(), 1);
        QCOMPARE(developer.count(), 1);
        // Going from 3 to 2 turns developer off, its second change, but dealer stays on because 2
        // is still above 0, so its count remains 1.
        access.forceAccessLevel(AccessLevel::Level::OEM);
        QCOMPARE(developer.count(), 2);
        QCOMPARE(dealer.count(), 1);
    }

    void accessCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("message");
        const QString day = today();
        // Falls back to another code on a day whose own code is 0000.
        const QString wrongDay = day == "0000" ? "0001" : "0000";
        QTest::newRow("four characters") << day << 0 << QString();
        QTest::newRow("wrong day code") << wrongDay + "zjk" << 0 << "Access code incorrect";
        QTest::newRow("developer") << day + "xxzjkyy" << 3 << "Access granted Development";
        QTest::newRow("developer upper case") << day + "ZJK" << 0 << QString();
        QTest::newRow("oem") << day + "wqz" << 2 << "Access granted OEM";
        // Both keywords are present and the dealer one decides, giving 1 although wqz alone gives
        // 2 in the row above.
        QTest::newRow("oem and dealer ends at dealer")
            << day + "quorbi-wqz" << 1 << "Access granted Dealer";
        QTest::newRow("no keyword") << day + "hello" << 0 << QString();
        // The first four characters are zjk and one digit, which fails as a day code, so the
        // keyword never counts.
        QTest::newRow("keyword inside the day code") << "zjk" + day << 0 << "Access code incorrect";
    }

    void accessCodes()
    {
        QFETCH(QString, code);
        QFETCH(int, level);
        QFETCH(QString, message);
        AccessPresenter access;
        // Starts after construction, because the line logged for the start level would break the
        // check for an empty log.
        zktest::LogCapture log;
        access.changeAccessLevel(code);
        QCOMPARE(access.level(), level);
        if (message.isEmpty())
            QVERIFY2(log.lines().isEmpty(), qPrintable(log.text()));
        else
            QVERIFY2(log.contains(message), qPrintable(log.text()));
        // Neither the entered code nor the day code reaches the log.
        QVERIFY(!log.contains(code));
        QVERIFY(!log.contains(today()));
    }

    void keywordsAreSettings()
    {
        // Stored values replace the default keywords, so zjk stops working once falcon is set.
        // Every text contains the empty string, so an emptied keyword has to be ignored, or a
        // correct day code with any suffix could match it.
        QSettings().setValue(AccessPresenter::DeveloperKeywordKey, QStringLiteral("falcon"));
        QSettings().setValue(AccessPresenter::OemKeywordKey, QString());
        AccessPresenter access;
        access.changeAccessLevel(today() + "zjk");
        QCOMPARE(access.level(), 0);
        // An emptied keyword grants nothing.
        access.changeAccessLevel(today() + "anything");
        QCOMPARE(access.level(), 0);
        access.changeAccessLevel(today() + "falcon");
        QCOMPARE(access.level(), 3);
        QVERIFY(AccessPresenter::isKeywordKey(AccessPresenter::DealerKeywordKey));
        QVERIFY(!AccessPresenter::isKeywordKey(QStringLiteral("settings/host")));
    }

    void dayCode()
    {
        const QDate date(2026, 3, 14);
        const QString code = AccessPresenter::dayCode(date);
        QCOMPARE(code.size(), 4);
        for (const QChar c : code)
            QVERIFY(c.isDigit());
        QCOMPARE(AccessPresenter::dayCode(date), code);
        QStringList codes;
        for (int day = 0; day < 30; ++day)
            codes << AccessPresenter::dayCode(date.addDays(day));
        codes.removeDuplicates();
        // Different days may share a code, but among 30 consecutive days at least 26 codes have to
        // differ.
        QVERIFY(codes.size() > 25);
    }

    void betaAndClear()
    {
        AccessPresenter access;
        QSignalSpy beta(&access, &AccessPresenter::betaChanged);
        access.setBetaMode(true);
        access.setBetaMode(true);
        // The second call sets the value already held and emits nothing.
        QCOMPARE(beta.count(), 1);
        access.forceAccessLevel(AccessLevel::Level::Internal);
        access.clearAccessLevel();
        QCOMPARE(access.beta(), false);
        QCOMPARE(access.oem(), false);
        QCOMPARE(access.developer(), false);
        QCOMPARE(access.internal(), false);
        QCOMPARE(access.dealer(), true);
        QCOMPARE(access.level(), 4);
        QVERIFY(access.hasAccess(AccessLevel::Level::Internal));
    }

    void levelEnumIsRegistered()
    {
        const QMetaEnum e = QMetaEnum::fromType<AccessLevel::Level>();
        QVERIFY(e.isValid());
        QCOMPARE(e.keyToValue("Developer"), 3);
        QCOMPARE(e.keyToValue("Internal"), 4);
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir config;
    // Has to precede the first use of QSettings, so that on Unix the settings land in the
    // temporary directory, which is removed when main() returns.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZelkorTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_accesspresenter-")
                                         + QUuid::createUuid().toString(QUuid::Id128));
    TestAccessPresenter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accesspresenter.moc"
