/*
 * Checks the help, locale and version options shared by the command line, first as definitions and
 * then in use. A data table gives the expected names, description and value name of each option,
 * compared while a translator that upper-cases the parser's texts is installed. A real
 * QCommandLineParser then reads a sample command line with all three registered.
 */
#include "commandlineoptions.h"

#include <QCommandLineParser>
#include <QTest>
#include <QTranslator>

namespace {

// Translates every text of the parser's context, to show the options ignore it.
class ShoutingTranslator : public QTranslator
{
public:
    // A null string means no translation, so texts from other contexts pass through unchanged.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return QByteArray(context) == "CommandLineParser" ? QString::fromUtf8(source).toUpper()
                                                          : QString();
    }
    // No catalogue is loaded here, so the base class would report this translator as empty.
    bool isEmpty() const override { return false; }
};

} // namespace

class TestCommandLineOptions : public QObject
{
    Q_OBJECT

private slots:
    // An empty value name marks a plain switch; "locale" makes that option take an argument.
    void options_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("valueName");
        QTest::newRow("help") << 0 << QStringList { "help", "h" } << "Show this help information."
                              << "";
        QTest::newRow("locale")
            << 1 << QStringList { "locale", "lc" }
            << "Set application locale, e.g. --locale en, --locale en_AU, --locale ja, etc."
            << "locale";
        QTest::newRow("version") << 2 << QStringList { "version", "v" }
                                 << "Show application version information."
                                 << "";
    }
    void options()
    {
        QFETCH(int, which);
        QFETCH(QStringList, names);
        QFETCH(QString, description);
        QFETCH(QString, valueName);
        ShoutingTranslator translator;
        // Installed before the option is fetched, so a text translated while the option is built
        // would show: "Show this help information." would arrive in capitals and fail the
        // comparison.
        QCoreApplication::installTranslator(&translator);
        const QCommandLineOption &option = which == 0 ? zelkor::helpOption()
            : which == 1                              ? zelkor::localeOption()
                                                      : zelkor::versionOption();
        QCOMPARE(option.names(), names);
        QCOMPARE(option.description(), description);
        QCOMPARE(option.valueName(), valueName);
        QVERIFY(option.defaultValues().isEmpty());
        QCoreApplication::removeTranslator(&translator);
    }

    void parserAcceptsThem()
    {
        QCommandLineParser parser;
        parser.addOptions(
            { zelkor::helpOption(), zelkor::localeOption(), zelkor::versionOption() });
        // The first entry stands for the program name and is skipped. The short aliases are given
        // here but looked up below through the option objects, so "--lc ja" must answer for
        // "locale". Unlike process(), parse() returns false on an error and does not exit.
        QVERIFY(parser.parse({ "halvoran", "--lc", "ja", "-v" }));
        QCOMPARE(parser.value(zelkor::localeOption()), QStringLiteral("ja"));
        QVERIFY(parser.isSet(zelkor::versionOption()));
        QVERIFY(!parser.isSet(zelkor::helpOption()));
    }
};

// Parsing and translation need only a core application, so no display is required.
QTEST_GUILESS_MAIN(TestCommandLineOptions)
#include "tst_commandlineoptions.moc"
