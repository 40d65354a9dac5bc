/*
 * Defines the three standard options as function-local statics, each built on its first call and
 * returned by reference. builtAtStart makes those first calls during static initialisation, before
 * main can install a translator, so the translate calls yield their source texts.
 */
#include "commandlineoptions.h"

#include <QCoreApplication>

namespace zelkor {

const QCommandLineOption &helpOption()
{
    static const QCommandLineOption option(
        { QStringLiteral("help"), QStringLiteral("h") },
        QCoreApplication::translate("CommandLineParser", "Show this help information."));
    return option;
}

const QCommandLineOption &localeOption()
{
    // The last text names a value, which makes this option expect one; the other two are plain
    // switches.
    static const QCommandLineOption option(
        { QStringLiteral("locale"), QStringLiteral("lc") },
        QCoreApplication::translate(
            "CommandLineParser",
            "Set application locale, e.g. --locale en, --locale en_AU, --locale ja, etc."),
        QCoreApplication::translate("CommandLineParser", "locale"));
    return option;
}

const QCommandLineOption &versionOption()
{
    static const QCommandLineOption option(
        { QStringLiteral("version"), QStringLiteral("v") },
        QCoreApplication::translate("CommandLineParser", "Show application version information."));
    return option;
}

namespace {
struct BuiltAtStart
{
    BuiltAtStart()
    {
        helpOption();
        localeOption();
        versionOption();
    }
};
const BuiltAtStart builtAtStart;
} // namespace

} // namespace zelkor
