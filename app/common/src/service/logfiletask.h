#pragma once

#include "datalogger.h"
#include "logfileprogress.h"
#include "logfilesave.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class ChannelLookup;
class QThread;

// One log file save or load on a worker thread, so that the window keeps repainting and the
// telemetry socket keeps being read meanwhile. A save reads the logger's rows in chunks under its
// read lock. A load reads and decodes the file on the worker, asks the catalogue for the channels'
// low-pass constants back on the task's own thread (the catalogue is not to be read from
// elsewhere), and builds the ring's rows on the worker again; the logger only swaps them in
// afterwards (DataLogger::finishLoad). `finished` is delivered on the thread that made the task.
// Destroying a running task abandons it and waits for the worker: a save then replaces no file,
// and leaves no part behind; a load stops at its next step and changes nothing.
class LogFileTask : public QObject
{
    Q_OBJECT

public:
    enum Kind {
        Save,
        Load,
    };

    // The logger must outlive the task.
    static std::unique_ptr<LogFileTask>
    save(const DataLogger &logger, DataLogger::SaveSelection selection, const QString &path);
    // The catalogue (may be null) must outlive the task.
    static std::unique_ptr<LogFileTask> load(const QString &path, const ChannelLookup *catalogue);
    ~LogFileTask() override;

    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }
    const LogFileProgress &progress() const { return m_progress; }
    bool isFinished() const { return m_finished; }

    // After `finished`: the save's result, or the prepared load.
    const LogFileSave::Result &saveResult() const { return m_saveResult; }
    DataLogger::PreparedLoad &preparedLoad() { return m_load; }

Q_SIGNALS:
    void finished();

private:
    LogFileTask(Kind kind, const QString &path);
    // `then` runs on the task's thread once `work` is done; true when it started the next step,
    // which then ends the task instead.
    void start(std::function<void()> work, std::function<bool()> then = {});

    Kind m_kind;
    QString m_path;
    LogFileProgress m_progress;
    std::atomic<bool> m_cancel { false };
    bool m_finished = false;
    LogFileSave::Result m_saveResult;
    DataLogger::PreparedLoad m_load;
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<QThread> m_previousThread; // a finished step's, kept to the end
};
