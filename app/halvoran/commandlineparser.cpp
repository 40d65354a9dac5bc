/*
 * Reads the command line in two passes. endsProcess examines the raw argv with a throwaway parser,
 * prints nothing and judges whether the real parse would end the process. createAndParse then
 * parses the application's own arguments and acts on them through the show methods. These are
 * virtual, so a subclass can change what is printed or return instead of exiting.
 */
#include "commandlineparser.h"

#include "commandlineoptions.h"
#include "consoleoutput.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>

namespace zelkor {

namespace {

QStringList argumentList(int argc, char **argv)
{
    // argv[0] stays in the list, because Qt's parser takes the first entry for the program name
    // and skips it.
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Options that QGuiApplication and QApplication take out of the arguments they are given.
bool isWindowSystemOption(const QString &name)
{
    static const QStringList names {
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),   QStringLiteral("qwindowtitle"),
        QStringLiteral("reverse"),       QStringLiteral("session"),
        QStringLiteral("display"),       QStringLiteral("geometry"),
        QStringLiteral("name"),          QStringLiteral("title"),
        QStringLiteral("visual"),        QStringLiteral("ncols"),
        QStringLiteral("cmap"),          QStringLiteral("nograb"),
        QStringLiteral("dograb"),        QStringLiteral("style"),
        QStringLiteral("stylesheet"),    QStringLiteral("widgetcount"),
    };
    // Drops a value given with an equals sign: platform=offscreen is looked up as platform.
    return names.contains(name.section(QLatin1Char('='), 0, 0));
}

} // namespace

CommandLineParser::CommandLineParser(QCoreApplication *application)
    : m_application(application)
{
    setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Called from the constructor, so this class's addOptions runs even when a subclass overrides
    // it.
    addOptions();
}

CommandLineParser::~CommandLineParser() = default;

std::unique_ptr<CommandLineParser> CommandLineParser::createAndParse(QCoreApplication *application)
{
    auto parser = create(application);
    if (!parser->parse(QCoreApplication::arguments()))
        std::exit(1);
    return parser;
}

std::unique_ptr<CommandLineParser> CommandLineParser::create(QCoreApplication *application)
{
    return std::make_unique<CommandLineParser>(application);
}

std::unique_ptr<CommandLineParser>
CommandLineParser::create(QCoreApplication *application,
                          const QList<QCommandLineOption> &extraOptions)
{
    auto parser = create(application);
    // Qt refuses an option whose name is already registered, so an extra one cannot replace
    // locale, help or version.
    for (const QCommandLineOption &option : extraOptions)
        parser->addOption(option);
    return parser;
}

void CommandLineParser::addOptions()
{
    // The description, with the application name in it, is taken now; a name set later does not
    // reach the help text.
    setApplicationDescription(applicationDescription());
    addOption(localeOption());
    addOption(helpOption());
    addOption(versionOption());
}

QString CommandLineParser::applicationDescription() const
{
    return QCoreApplication::applicationName() + QStringLiteral(" - ")
        + QCoreApplication::translate("CommandLineParser", "Zelkor application suite");
}

bool CommandLineParser::parse(const QStringList &arguments)
{
    if (!QCommandLineParser::parse(arguments)) {
        showError(errorText());
        return false;
    }
    // Help is tested first and normally exits, so --help --version prints the help alone.
    if (isSet(helpOption()))
        showHelp();
    if (isSet(versionOption()))
        showVersion();
    return true;
}

bool CommandLineParser::parse(int argc, char **argv)
{
    return parse(argumentList(argc, argv));
}

bool CommandLineParser::endsProcess(int argc, char **argv)
{
    CommandLineParser probe(nullptr);
    if (probe.QCommandLineParser::parse(argumentList(argc, argv)))
        return probe.isSet(helpOption()) || probe.isSet(versionOption());
    // A missing locale value leaves this list empty, and none_of on an empty list is true, so the
    // process ends. With -platform and -foo both unknown, platform matches and the answer is
    // false; the real parse then reports foo.
    const QStringList unknown = probe.unknownOptionNames();
    return std::none_of(unknown.cbegin(), unknown.cend(), isWindowSystemOption);
}

bool CommandLineParser::isLocaleSet() const
{
    return isSet(localeOption());
}

QString CommandLineParser::localeValue() const
{
    return value(localeOption());
}

QLocale CommandLineParser::locale() const
{
    return isLocaleSet() ? QLocale(localeValue()) : QLocale::system();
}

void CommandLineParser::showHelp()
{
    consolePrint(helpText());
    // std::exit does not unwind the stack, so destructors of local objects do not run.
    std::exit(0);
}

void CommandLineParser::showVersion()
{
    consolePrint(versionText());
    std::exit(0);
}

void CommandLineParser::showError(const QString &errorText)
{
    // The error text can contain user input, so it is passed as an argument and not as the format.
    consoleErrorPrintf("Error: %s\n%s\n", errorText.toLocal8Bit().constData(),
                       "Use --help for usage information.");
}

QString CommandLineParser::helpText() const
{
    return QCommandLineParser::helpText();
}

QString CommandLineParser::versionText() const
{
    return QCoreApplication::applicationName() + QStringLiteral(" version ")
        + QCoreApplication::applicationVersion();
}

} // namespace zelkor
