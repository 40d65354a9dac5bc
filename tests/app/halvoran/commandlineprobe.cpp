// Parses its own command line the way start-up does and prints what the parser understood, so
// tests can run the help, version and error paths, which end the process, through QProcess.
#include "commandlineparser.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelkor"));
    QCoreApplication::setApplicationName(QStringLiteral("Halvoran"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    const auto parser = zelkor::CommandLineParser::createAndParse(&app);
    std::printf("parsed locale-set=%d locale=%s\n", parser->isLocaleSet() ? 1 : 0,
                qPrintable(parser->locale().name()));
    return 0;
}
