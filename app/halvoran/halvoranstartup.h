#pragma once

#include <QLocale>
#include <QString>

class QFile;
class SettingsPresenter;
class QCommandLineParser;

namespace zelkor {
class CommandLineParser;
}

// The whole life of the process: start-up, the event loop and shutdown. Returns the exit code.
int runHalvoran(int argc, char **argv);

// The pieces of start-up that tests drive on their own.
namespace startup {

constexpr qint64 LogRotationBytes = 33554432;

// The open "app.log" of this process, or null when it could not be opened.
QFile *logFile();

// Rotates "app.log" in `directory` when it has grown past the limit, opens it for appending and
// routes every diagnostic line into it (and on to the previous handler). False when the file
// could not be opened; the run goes on without it.
bool openLogFile(const QString &directory);
void closeLogFile();

// The locale of this run: the stored one (an empty or unknown stored code is replaced in the
// store by `systemLocale`'s name), unless the command line names one for this run only.
QLocale chooseLocale(SettingsPresenter *settings, const QLocale &systemLocale,
                     const zelkor::CommandLineParser *parser);

// Replaces the working copy of the channel database with the shipped one. The copy is written
// beside the target and renamed over it, so a failed copy keeps the previous working copy.
bool copyChannelDatabase(const QString &shippedPath, const QString &workingPath);

// Result of reading "client.bin": the path the unreadable file was kept under, empty otherwise.
struct ClientDocumentLoad
{
    bool loaded = false;
    QString keptAs;
};

} // namespace startup
