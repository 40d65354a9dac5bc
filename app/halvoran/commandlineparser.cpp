#include "commandlineparser.h"

#include "commandlineoptions.h"
#include "consoleoutput.h"

#include <QCoreApplication>
#include <cstdlib>

namespace zelkor {

CommandLineParser::CommandLineParser(QCoreApplication *application)
    : m_application(application)
{
    setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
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
    for (const QCommandLineOption &option : extraOptions)
        parser->addOption(option);
    return parser;
}

void CommandLineParser::addOptions()
{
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
    if (isSet(helpOption()))
        showHelp();
    if (isSet(versionOption()))
        showVersion();
    return true;
}

bool CommandLineParser::parse(int argc, char **argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return parse(arguments);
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
    std::exit(0);
}

void CommandLineParser::showVersion()
{
    consolePrint(versionText());
    std::exit(0);
}

void CommandLineParser::showError(const QString &errorText)
{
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
