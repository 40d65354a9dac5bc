#pragma once

#include <QLocale>
#include <QString>
#include <functional>

class QFile;
class QQuickWindow;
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

// What start-up does once the window is on screen waits for it.
constexpr int AfterFirstFrameFallbackMs = 3000;

// Runs `work` once on the window's thread from its event loop: at once when the window is already
// exposed (its first frame is then rendered), otherwise after its first frame is swapped or,
// should no frame come (a window never exposed), when `fallbackMs` have passed.
void afterFirstFrame(QQuickWindow *window, int fallbackMs, std::function<void()> work);

// Result of reading "client.bin": the path the unreadable file was kept under, empty otherwise.
struct ClientDocumentLoad
{
    bool loaded = false;
    QString keptAs;
};

} // namespace startup
