#pragma once

#include "datalogger.h"
#include "logfileprogress.h"
#include "logfilesave.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

// One log file save or load on a worker thread, so that the window keeps repainting and the
// telemetry socket keeps being read meanwhile. A save reads the logger's rows in chunks under its
// read lock; a load only reads and decodes the file, and the logger's own thread puts it into the
// ring afterwards (DataLogger::finishLoad). `finished` is delivered on the thread that made the
// task. Destroying a running task abandons it and waits for the worker: a save then replaces no
// file, and leaves no part behind.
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
    static std::unique_ptr<LogFileTask> load(const QString &path);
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
    void start(std::function<void()> work);

    Kind m_kind;
    QString m_path;
    LogFileProgress m_progress;
    std::atomic<bool> m_cancel { false };
    bool m_finished = false;
    LogFileSave::Result m_saveResult;
    DataLogger::PreparedLoad m_load;
    std::unique_ptr<QThread> m_thread;
};
