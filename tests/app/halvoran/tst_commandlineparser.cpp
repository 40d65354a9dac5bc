/*
 * Tests the command-line parser and the console helpers that print for it, partly through a
 * separate probe program and partly inside the test process. Probe cases go through runProbe(),
 * which gathers the exit status and both output streams, so a row can check what a user would see.
 * In-process cases rely on the name and version set once by initTestCase(), then call the parser
 * directly, with a fake parent console where the printed text matters. The last case sends text
 * through a real pipe to check long writes and a closed descriptor.
 */
#include "commandlineparser.h"
#include "consoleoutput.h"
#include "fakeparentconsole.h"
#include "platform/parentconsole.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

const QString probe = QStringLiteral(ZK_COMMANDLINE_PROBE);

struct ProbeRun
{
    int status = -1;
    QByteArray output;
    QByteArray error;
};

ProbeRun runProbe(const QStringList &arguments, bool closedStreams = false)
{
    QProcess process;
    if (closedStreams) {
        // The shell closes both descriptors before the probe starts, as a desktop launch would.
        QString command = QStringLiteral("exec \"$0\"");
        // With sh -c, the word after the command text becomes $0 and the next ones $1, $2 and so
        // on. For one argument the command is exec "$0" "$1" >&- 2>&-. The quotes keep each
        // argument whole, and exec puts the probe in the shell's place, so the status read below
        // is the probe's own.
        for (int i = 0; i < arguments.size(); ++i)
            command += QStringLiteral(" \"$%1\"").arg(i + 1);
        command += QStringLiteral(" >&- 2>&-");
        process.start(QStringLiteral("sh"), QStringList { "-c", command, probe } + arguments);
    } else {
        process.start(probe, arguments);
    }
    // A failed start, a timeout and a crash all give the default ProbeRun. Its status of -1
    // matches no row, since the rows expect 0 or 1.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

// The line end is part of the text because stderr is compared whole, byte for byte.
const QByteArray usageHint = "Use --help for usage information.\n";

} // namespace

class TestCommandLineParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // These reach only the parsers created in this process, where versionText() and the
        // description are checked. The probe is a process of its own.
        QCoreApplication::setApplicationName(QStringLiteral("Halvoran"));
        QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    }

    void probeRuns_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("output"); // a line the output holds, or exact for version
        QTest::addColumn<QByteArray>("error");
        const QByteArray help = "Halvoran - Zelkor application suite";
        QTest::newRow("--help") << QStringList { "--help" } << 0 << help << QByteArray();
        QTest::newRow("-h") << QStringList { "-h" } << 0 << help << QByteArray();
        QTest::newRow("-help") << QStringList { "-help" } << 0 << help << QByteArray();
        QTest::newRow("help wins over version")
            << QStringList { "--version", "--help" } << 0 << help << QByteArray();
        QTest::newRow("--version") << QStringList { "--version" } << 0
                                   << QByteArray("Halvoran version 0.1.0") << QByteArray();
        QTest::newRow("-v") << QStringList { "-v" } << 0 << QByteArray("Halvoran version 0.1.0")
                            << QByteArray();
        // A word after a single dash is read as one long option name, not as a group of letters.
        // That is why -help and -lc work, and why -hv is reported as 'hv' instead of being taken
        // as -h and -v.
        QTest::newRow("-hv is one unknown option")
            << QStringList { "-hv" } << 1 << QByteArray()
            << QByteArray("Error: Unknown option 'hv'.\n") + usageHint;
        QTest::newRow("missing locale value")
            << QStringList { "--locale" } << 1 << QByteArray()
            << QByteArray("Error: Missing value after '--locale'.\n") + usageHint;
        QTest::newRow("-lc de") << QStringList { "-lc", "de" } << 0
                                << QByteArray("parsed locale-set=1 locale=de_DE\n") << QByteArray();
        QTest::newRow("--locale de")
            << QStringList { "--locale", "de" } << 0
            << QByteArray("parsed locale-set=1 locale=de_DE\n") << QByteArray();
        // QLocale falls back to the C locale for a name it doesn't know. The option still counts
        // as set and the run ends with status 0.
        QTest::newRow("invalid locale accepted")
            << QStringList { "--lc", "xx_notalocale" } << 0
            << QByteArray("parsed locale-set=1 locale=C\n") << QByteArray();
        // The expected text stops before the locale, which here comes from the system and differs
        // between machines.
        QTest::newRow("no arguments")
            << QStringList {} << 0 << QByteArray("parsed locale-set=0") << QByteArray();
    }
    void probeRuns()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, error);
        const ProbeRun run = runProbe(arguments);
        QCOMPARE(run.status, status);
        // Compared whole, so a successful run must leave stderr empty and a failing one may print
        // nothing beyond its message and the hint.
        QCOMPARE(run.error, error);
        if (output.startsWith("Halvoran version"))
            QCOMPARE(run.output, output); // no line end after the version
        else
            QVERIFY2(run.output.contains(output), run.output.constData());
        // Help rows are recognised by the text they expect. The last check matters for the row
        // that passes --version and --help together: help must replace the version line, not
        // follow it.
        if (output.startsWith("Halvoran - ")) {
            QVERIFY(run.output.contains("--locale, --lc <locale>"));
            QVERIFY(run.output.contains("Show application version information."));
            QVERIFY(!run.output.contains("Halvoran version"));
        }
    }

    // Start-up answers these before the GUI application exists, with no display needed.
    void endsProcess_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ends");
        QTest::newRow("no arguments") << QStringList {} << false;
        QTest::newRow("--help") << QStringList { "--help" } << true;
        QTest::newRow("-v") << QStringList { "-v" } << true;
        QTest::newRow("help after a locale") << QStringList { "-lc", "de", "-h" } << true;
        QTest::newRow("locale only") << QStringList { "--locale", "ja" } << false;
        // Errors end the process early too, not just help and version.
        QTest::newRow("unknown option") << QStringList { "--frobnicate" } << true;
        QTest::newRow("missing locale value") << QStringList { "--locale" } << true;
        // Qt's GUI application takes options such as -platform out of the arguments itself. Once
        // one is present, the early check must answer false even beside --version or an unknown
        // option, and leave the decision to the full parse.
        QTest::newRow("window-system option left to the application")
            << QStringList { "-platform", "offscreen" } << false;
        QTest::newRow("window-system option with version")
            << QStringList { "-platform", "offscreen", "--version" } << false;
        QTest::newRow("window-system option beside an unknown one")
            << QStringList { "-display", ":1", "--frobnicate" } << false;
    }
    void endsProcess()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ends);
        QList<QByteArray> bytes { QByteArrayLiteral("halvoran") };
        for (const QString &argument : arguments)
            bytes << argument.toLocal8Bit();
        // The pointers lead into the arrays held by bytes, so they are taken once the list is
        // complete, and bytes must outlive the call. data() on a non-const array also gives each
        // argument its own writable copy.
        std::vector<char *> argv;
        for (QByteArray &argument : bytes)
            argv.push_back(argument.data());
        QCOMPARE(zelkor::CommandLineParser::endsProcess(int(argv.size()), argv.data()), ends);
    }

    // Started without a console: nothing can be printed, and the statuses stay the same.
    void closedStreams_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::newRow("help") << QStringList { "--help" } << 0;
        QTest::newRow("version") << QStringList { "-v" } << 0;
        QTest::newRow("error") << QStringList { "--nonsense" } << 1;
    }
    void closedStreams()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        const ProbeRun run = runProbe(arguments, true);
        QCOMPARE(run.status, status);
        // Both streams must be empty even for help and errors, so the status is the one result
        // left to compare.
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(run.error, QByteArray());
    }

    void inProcess()
    {
        auto parser = zelkor::CommandLineParser::create(
            QCoreApplication::instance(), { QCommandLineOption(QStringLiteral("extra")) });
        QVERIFY(parser->parse(QStringList { "app", "--extra", "-lc", "ja" }));
        QVERIFY(parser->isSet(QStringLiteral("extra")));
        QVERIFY(parser->isLocaleSet());
        // localeValue() gives the text as typed, while locale() gives the QLocale made from it.
        QCOMPARE(parser->localeValue(), QStringLiteral("ja"));
        QCOMPARE(parser->locale().language(), QLocale::Japanese);
        QCOMPARE(parser->applicationDescription(),
                 QStringLiteral("Halvoran - Zelkor application suite"));
        QCOMPARE(parser->versionText(), QStringLiteral("Halvoran version 0.1.0"));

        auto plain = zelkor::CommandLineParser::create(QCoreApplication::instance());
        // A writable array, because argv holds char pointers and a string literal would not
        // convert to one.
        char arg0[] = "app";
        char *argv[] = { arg0 };
        QVERIFY(plain->parse(1, argv));
        QVERIFY(!plain->isLocaleSet());
        QCOMPARE(plain->locale(), QLocale::system());
    }

    void errorLine()
    {
        // Created before the parse so that it is in place when the error is printed.
        zktest::FakeParentConsole console;
        auto parser = zelkor::CommandLineParser::create(QCoreApplication::instance());
        QVERIFY(!parser->parse(QStringList { "app", "--bogus" }));
        QCOMPARE(console.error, QByteArray("Error: Unknown option 'bogus'.\n") + usageHint);
        QCOMPARE(console.output, QByteArray());
    }

    void printHelpers()
    {
        zktest::FakeParentConsole console;
        QVERIFY(zelkor::consolePrintf("%d-%s", 7, "x"));
        // The accent shows that text is converted to the local 8-bit encoding on its way out.
        QVERIFY(zelkor::consoleErrorPrint(QStringLiteral("caf\u00e9")));
        QCOMPARE(console.output, QByteArray("7-x"));
        QCOMPARE(console.error, QStringLiteral("caf\u00e9").toLocal8Bit());

        console.output.clear();
        // One print is cut at 4095 bytes: of 5000 letters the first 4095 arrive, and the call
        // still reports success.
        const QString longText(5000, u'a');
        QVERIFY(zelkor::consolePrint(longText));
        QCOMPARE(console.output, QByteArray(4095, 'a'));

        // Without an attached console both the print helper and the raw write report failure.
        console.attached = false;
        QVERIFY(!zelkor::consolePrint(QStringLiteral("lost")));
        QVERIFY(!zelkor::writeToParentConsole(false, "lost"));
    }

    void linuxConsole()
    {
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        const int closedFd = ::dup(fds[0]); // a descriptor number that is certainly closed
        ::close(closedFd);
        zelkor::platform::LinuxParentConsole console(fds[1], closedFd);

        // More than a pipe takes at once, so the text goes out in several writes.
        const QByteArray text(200000, 'z');
        QByteArray received;
        // Reads while the main thread writes. The text is larger than the pipe's buffer, so
        // without a reader the write would block for good.
        std::unique_ptr<QThread> drain(QThread::create([&] {
            char chunk[4096];
            ssize_t got;
            while ((got = ::read(fds[0], chunk, sizeof chunk)) > 0)
                received.append(chunk, got);
        }));
        drain->start();
        const bool written
            = console.write(zelkor::platform::ConsoleStream::Output, text.constData());
        ::close(fds[1]);
        // The write end has to be closed before this wait: read() returns 0, which ends the loop,
        // once no write end is open. After the wait the thread is done, so received can be read
        // without a lock.
        drain->wait();
        ::close(fds[0]);
        // Checked after the thread has ended, because a failing QVERIFY returns at once and the
        // thread uses local variables of this function.
        QVERIFY(written);
        QCOMPARE(received, text);
        QVERIFY(!console.write(zelkor::platform::ConsoleStream::Error, "nowhere"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLineParser)
#include "tst_commandlineparser.moc"
