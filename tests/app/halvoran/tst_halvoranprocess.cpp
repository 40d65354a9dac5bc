/*
 * Runs the built application as a child process in a temporary home and checks its exit codes, its
 * console output and the files that start-up leaves behind. HalvoranRun owns the home, the
 * environment and the captured output. A case first puts settings or data files in place, then
 * calls runToEnd() for runs that stop by themselves or runStartUp() for runs that have to be
 * stopped, and then reads the output or the files. Several runs on one HalvoranRun share the same
 * home, which is how a case checks what carries over to the next start.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// Starts the built application with a fresh home, waits until start-up has opened its windows and
// stops it, so that each case reads what start-up left on disk.
class HalvoranRun
{
public:
    HalvoranRun()
    {
        m_env = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG variables all lead into the temporary directory, so a run neither reads
        // nor changes the real user's settings and data.
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        m_env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_env.insert(QStringLiteral("LANG"), QStringLiteral("en_AU.UTF-8"));
        // LC_ALL takes precedence over LANG and the other LC_ variables, so the system locale is
        // en_AU whatever the machine uses. The cases without a --locale option rely on it.
        m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_AU.UTF-8"));
        // The run is ended from outside: leaks of an interrupted process say nothing.
        m_env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    }

    // The run has no window system to reach: no display, and the xcb platform that needs one.
    void withoutDisplay()
    {
        // Call this before the run starts: the environment is copied into the process at that
        // point. The offscreen platform has to be replaced as well, since it would work without a
        // display.
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_env.remove(QStringLiteral("DISPLAY"));
        m_env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }

    QString dataDir() const { return m_home.filePath(QStringLiteral("data/Zelkor/Halvoran")); }
    QString dataFile(const QString &name) const { return dataDir() + QLatin1Char('/') + name; }
    QString settingsFile() const
    {
        return m_home.filePath(QStringLiteral("config/Zelkor/Halvoran.conf"));
    }
    // Gives an empty string when the log can't be opened, so a check for a line in it fails as if
    // the line were absent.
    QString log() const
    {
        QFile file(dataFile(QStringLiteral("app.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // For cases that place files before the first start, when the application has not yet made the
    // directory.
    void prepareDataDir() const { QDir().mkpath(dataDir()); }

    // Exit code for runs that end by themselves (help, version, errors).
    int runToEnd(const QStringList &arguments, QByteArray *output = nullptr)
    {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(QStringLiteral(ZK_HALVORAN_EXE), arguments);
        // The results -1, for no start or no end within a minute, and -2, for a crash, differ from
        // the codes 0 and 1 that the rows expect.
        if (!process.waitForFinished(60000))
            return -1;
        if (output)
            *output = process.readAllStandardOutput() + process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }

    // Runs until the first window is up (the catalogue has loaded, which happens just before),
    // then stops the process. False when start-up did not get that far.
    // `settleMs` is how long the windows get to come up after that; with `ready`, the run goes on
    // past it until `ready` holds (a loaded machine is slow to show eight windows), within a
    // minute.
    bool runStartUp(const QStringList &arguments = {}, int settleMs = 1500,
                    const std::function<bool()> &ready = {})
    {
        QProcess process;
        process.setProcessEnvironment(m_env);
        // Merged so that the marker texts are found whichever stream the application writes them
        // to.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(ZK_HALVORAN_EXE), arguments);
        if (!process.waitForStarted(10000))
            return false;
        QByteArray output;
        bool up = false;
        // Ends on a marker, when the process stops, or after 600 rounds of at most 100 ms each,
        // about a minute. The search covers the whole output so far, so a marker split between two
        // reads is still found.
        for (int i = 0; i < 600 && !up && process.state() == QProcess::Running; ++i) {
            process.waitForReadyRead(100);
            output += process.readAll();
            up = output.contains("Loaded New Database") || output.contains("Failed to copy");
        }
        if (up) {
            // qWait() runs the event loop, so QProcess goes on emptying the child's pipe and the
            // child doesn't block on a full one.
            QTest::qWait(settleMs);
            if (ready)
                up = QTest::qWaitFor(ready, 60000);
        }
        // kill() gives the process no chance to shut down in order, so what is on disk afterwards
        // was written while it was running and not on the way out.
        process.kill();
        process.waitForFinished(10000);
        // Replaced by each run that started, so after a second run in the same home the checks see
        // that run's text alone.
        m_output = output + process.readAll();
        return up;
    }
    QByteArray output() const { return m_output; }

private:
    // Deleted with the object, together with what the runs wrote. A new HalvoranRun therefore
    // begins as a first start.
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    QByteArray m_output;
};

class TestHalvoranProcess : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("version") << QStringList { QStringLiteral("--version") } << 0
                                 << QByteArray("Halvoran version 0.1.0");
        QTest::newRow("help") << QStringList { QStringLiteral("--help") } << 0
                              << QByteArray("--locale");
        QTest::newRow("unknown option")
            << QStringList { QStringLiteral("--frobnicate") } << 1 << QByteArray("frobnicate");
        QTest::newRow("missing locale value")
            << QStringList { QStringLiteral("--locale") } << 1 << QByteArray("Missing value");
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, text);
        HalvoranRun run;
        QByteArray output;
        QCOMPARE(run.runToEnd(arguments, &output), exitCode);
        QVERIFY2(output.contains(text), output.constData());
    }

    // From a terminal over SSH or a build script: the answer comes without a window system.
    void commandLineWithoutDisplay_data() { commandLine_data(); }
    // Uses the rows of commandLine() again, so the answers must be the same with and without a
    // display. The last check rules out that the platform plugin was even tried.
    void commandLineWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, text);
        HalvoranRun run;
        run.withoutDisplay();
        QByteArray output;
        QCOMPARE(run.runToEnd(arguments, &output), exitCode);
        QVERIFY2(output.contains(text), output.constData());
        QVERIFY2(!output.contains("could not connect to display"), output.constData());
    }

    void cataloguesLoad_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("system locale") << QStringList {} << QByteArray("en_AU");
        // The short name is completed with its usual territory: de becomes de_DE and ko becomes
        // ko_KR.
        QTest::newRow("--locale de")
            << QStringList { QStringLiteral("--locale"), QStringLiteral("de") }
            << QByteArray("de_DE");
        QTest::newRow("--locale ko")
            << QStringList { QStringLiteral("--locale"), QStringLiteral("ko") }
            << QByteArray("ko_KR");
    }
    // The shipped catalogues are found beside the executable: both load for the run's locale.
    void cataloguesLoad()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, locale);
        HalvoranRun run;
        // No settling time is needed, because the case reads console text that is printed before
        // the marker and not files written by the windows.
        QVERIFY2(run.runStartUp(arguments, 0), run.output().constData());
        QVERIFY2(run.output().contains("::- Loading Translations for " + locale + " ..."),
                 run.output().constData());
        QVERIFY2(run.output().contains("::-- Success"), run.output().constData());
        QVERIFY2(!run.output().contains("common Failed"), run.output().constData());
        QVERIFY2(!run.output().contains("halvoran Failed"), run.output().constData());
    }

    void firstRunMakesTheDataDirectoryAndLog()
    {
        HalvoranRun run;
        QVERIFY2(run.runStartUp(), run.output().constData());
        QVERIFY(QFile::exists(run.dataFile(QStringLiteral("app.log"))));
        QVERIFY(run.log().contains(QStringLiteral("=== App Start ===")));
        // The working database is the shipped one.
        QFile shipped(QFileInfo(QStringLiteral(ZK_HALVORAN_EXE))
                          .dir()
                          .filePath(QStringLiteral("channels.db")));
        QFile working(run.dataFile(QStringLiteral("device/channels.db")));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QVERIFY(working.open(QIODevice::ReadOnly));
        QCOMPARE(working.readAll(), shipped.readAll());
        QVERIFY(!QFile::exists(run.dataFile(QStringLiteral("device/channels.db.tmp"))));
        // Start-up mounts the document without writing it.
        QVERIFY(!QFile::exists(run.dataFile(QStringLiteral("client.bin"))));
    }

    void logRotation_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("rotated");
        // The limit is 32 * 1024 * 1024 = 33554432 bytes. A log of exactly that size is kept, and
        // one more byte makes start-up rotate it.
        QTest::newRow("at the limit") << qint64(33554432) << false;
        QTest::newRow("one byte over") << qint64(33554433) << true;
    }

    void logRotation()
    {
        QFETCH(qint64, size);
        QFETCH(bool, rotated);
        HalvoranRun run;
        run.prepareDataDir();
        {
            QFile log(run.dataFile(QStringLiteral("app.log")));
            QVERIFY(log.open(QIODevice::WriteOnly));
            // resize() gives the file its length without the test having to write 32 MiB of text.
            QVERIFY(log.resize(size));
            QFile old(run.dataFile(QStringLiteral("app.log.old")));
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Five bytes, which the checks below use to tell whether the earlier old log is still
            // there.
            old.write("older");
        }
        QVERIFY2(run.runStartUp(), run.output().constData());
        const QFileInfo log(run.dataFile(QStringLiteral("app.log")));
        const QFileInfo old(run.dataFile(QStringLiteral("app.log.old")));
        if (rotated) {
            // The full log has taken the place of the five-byte file, and a new, small log has
            // been started.
            QCOMPARE(old.size(), size);
            QVERIFY(log.size() > 0);
            QVERIFY(log.size() < 1024 * 1024);
        } else {
            // The old log is untouched, and the new lines were appended to the existing one, so it
            // has grown past its first size.
            QCOMPARE(old.size(), qint64(5));
            QVERIFY(log.size() > size);
        }
    }

    void replacesTheWorkingDatabase()
    {
        HalvoranRun run;
        // Makes the data directory too, since mkpath() creates missing parents.
        QDir().mkpath(run.dataFile(QStringLiteral("device")));
        {
            QFile stale(run.dataFile(QStringLiteral("device/channels.db")));
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("stale");
        }
        QVERIFY2(run.runStartUp(), run.output().constData());
        // The stale file held five bytes, so a larger one shows that start-up did not keep it just
        // because a database was already there.
        QVERIFY(QFileInfo(run.dataFile(QStringLiteral("device/channels.db"))).size() > 5);
    }

    void keepsAnUnreadableClientDocument()
    {
        HalvoranRun run;
        run.prepareDataDir();
        {
            QFile client(run.dataFile(QStringLiteral("client.bin")));
            QVERIFY(client.open(QIODevice::WriteOnly));
            client.write("\xff\xff\xff\xff not a document");
        }
        QVERIFY2(run.runStartUp(), run.output().constData());
        QVERIFY(!QFile::exists(run.dataFile(QStringLiteral("client.bin"))));
        // The end of the name is left open by the pattern. Exactly one match is expected, holding
        // the original bytes, so the user's document is set aside and not lost.
        const QStringList kept
            = QDir(run.dataDir())
                  .entryList({ QStringLiteral("client.bin.corrupt-*") }, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile keptFile(run.dataFile(kept.first()));
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QVERIFY(keptFile.readAll().contains("not a document"));
        QVERIFY(run.output().contains("client.bin could not be read"));
    }

    void localeOption()
    {
        HalvoranRun run;
        // The settings directory does not exist before the first run, so the case makes it.
        QDir().mkpath(QFileInfo(run.settingsFile()).path());
        {
            // The inner block matters: QSettings writes its changes to disk at the latest when it
            // is destroyed, which has to happen before the application starts.
            QSettings settings(run.settingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("settings/locale"), QStringLiteral("de_DE"));
        }
        QVERIFY2(run.runStartUp({ QStringLiteral("--locale"), QStringLiteral("ja") }),
                 run.output().constData());
        // The stored locale is still read and reported, but the option decides which one is used.
        QVERIFY(run.output().contains("Cfg locale de_DE"));
        QVERIFY(run.output().contains("Using locale ja_JP"));
        // The option holds for one run and must not be saved over the user's choice.
        QCOMPARE(QSettings(run.settingsFile(), QSettings::IniFormat)
                     .value(QStringLiteral("settings/locale"))
                     .toString(),
                 QStringLiteral("de_DE"));

        // A second start in the same home, without the option, goes back to the stored locale.
        QVERIFY2(run.runStartUp(), run.output().constData());
        QVERIFY(run.output().contains("Using locale de_DE"));
    }

    void windowCountIsClamped_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("opened");
        // Values are held between 1 and 8: 0 and -3 open one window, 3 opens three, and 12 opens
        // eight.
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -3 << 1;
        QTest::newRow("three") << 3 << 3;
        QTest::newRow("twelve") << 12 << 8;
    }

    void windowCountIsClamped()
    {
        QFETCH(int, stored);
        QFETCH(int, opened);
        HalvoranRun run;
        QDir().mkpath(QFileInfo(run.settingsFile()).path());
        {
            QSettings settings(run.settingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("settings/windowCount"), stored);
        }
        // Every window saves its state under its name once it is shown.
        const auto shownWindows = [&run] {
            // Made anew on each call, so that it reads what the other process has written to the
            // file since the last one.
            QSettings settings(run.settingsFile(), QSettings::IniFormat);
            QStringList windows;
            // The stored count sits in the group "settings", so it isn't taken for a window.
            for (const QString &group : settings.childGroups()) {
                if (group.startsWith(QStringLiteral("window")))
                    windows << group;
            }
            // Text order equals number order here, as the expected names run from window0 to
            // window7 at most, with one digit each.
            windows.sort();
            return windows;
        };
        // Eight full main views take a while under the sanitizers: the run waits for the
        // expected number, and the settling time before that gives extra windows time to show.
        QVERIFY2(run.runStartUp({}, 8000, [&] { return shownWindows().size() >= opened; }),
                 run.output().constData());
        QStringList expected;
        for (int i = 0; i < opened; ++i)
            expected << QStringLiteral("window%1").arg(i);
        // Compares the names and not just the number. The wait above accepts more windows than
        // expected, so this is where an extra one fails the case.
        QCOMPARE(shownWindows(), expected);
    }

    void unknownStoredLocaleIsReplaced()
    {
        HalvoranRun run;
        QDir().mkpath(QFileInfo(run.settingsFile()).path());
        {
            QSettings settings(run.settingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("settings/locale"), QStringLiteral("xx_notalocale"));
        }
        QVERIFY2(run.runStartUp(), run.output().constData());
        // The replacement is the system locale, en_AU through the environment set by HalvoranRun.
        QVERIFY(run.output().contains("invalid. Re-initializing with en_AU"));
        // Unlike the --locale option, this correction is saved, so the next start finds a valid
        // value.
        QCOMPARE(QSettings(run.settingsFile(), QSettings::IniFormat)
                     .value(QStringLiteral("settings/locale"))
                     .toString(),
                 QStringLiteral("en_AU"));
    }
};

// The test itself needs no GUI, as the windows belong to the child process.
QTEST_GUILESS_MAIN(TestHalvoranProcess)
#include "tst_halvoranprocess.moc"
