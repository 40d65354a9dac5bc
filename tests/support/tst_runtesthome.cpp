#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// Every test runs through run_test.sh, which gives each run a home and XDG folders of its own.
// Checked here with the script itself: two runs started together each see an empty home that is
// neither the other's nor the caller's, and it is gone when the run ends.
class TestRunTestHome : public QObject
{
    Q_OBJECT

private:
    // A run of `command` through the script; its output is what the command printed.
    static QProcess *startRun(const QString &command, QObject *parent)
    {
        auto *process = new QProcess(parent);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral("/bin/bash"),
                       { QStringLiteral(ZK_RUN_TEST_SCRIPT), QStringLiteral("/bin/sh"),
                         QStringLiteral("-c"), command });
        return process;
    }

private Q_SLOTS:
    void thisRunHasPrivateFolders()
    {
        const QString home = QDir::homePath();
        QVERIFY2(QFileInfo(home).fileName() == QLatin1String("home")
                     && QFileInfo(QFileInfo(home).path())
                            .fileName()
                            .startsWith(QLatin1String("zk-test-home.")),
                 qPrintable(home));
        QStandardPaths::setTestModeEnabled(true);
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QVERIFY2(data.startsWith(home + QLatin1Char('/')), qPrintable(data));
        QVERIFY2(cache.startsWith(home + QLatin1Char('/')), qPrintable(cache));
        QStandardPaths::setTestModeEnabled(false);
        for (const char *name :
             { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" }) {
            const QString folder = qEnvironmentVariable(name);
            QVERIFY2(folder.startsWith(QFileInfo(home).path() + QLatin1Char('/')), name);
        }
    }

    void concurrentRunsDoNotMeet()
    {
        // Each run leaves a file in its home, and sleeps so that the two overlap, then prints
        // its home and what lies there: only its own file.
        const QString command = QStringLiteral(
            "touch \"$HOME/run-$$\"; sleep 1; echo \"$HOME\"; ls -A \"$HOME\" | wc -l");
        QProcess *first = startRun(command, this);
        QProcess *second = startRun(command, this);
        QVERIFY(first->waitForFinished(30000));
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(first->exitCode(), 0);
        QCOMPARE(second->exitCode(), 0);
        const QStringList a
            = QString::fromLocal8Bit(first->readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList b = QString::fromLocal8Bit(second->readAll())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(a.size(), 2);
        QCOMPARE(b.size(), 2);
        QVERIFY2(a.at(0) != b.at(0), qPrintable(a.at(0)));
        QVERIFY(a.at(0) != QDir::homePath());
        QVERIFY(b.at(0) != QDir::homePath());
        QCOMPARE(a.at(1).trimmed(), QStringLiteral("1"));
        QCOMPARE(b.at(1).trimmed(), QStringLiteral("1"));
        QVERIFY2(!QFileInfo::exists(a.at(0)), qPrintable(a.at(0)));
        QVERIFY2(!QFileInfo::exists(b.at(0)), qPrintable(b.at(0)));
    }
};

QTEST_GUILESS_MAIN(TestRunTestHome)
#include "tst_runtesthome.moc"
