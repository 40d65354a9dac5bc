/*
 * Runs a save as one worker step and a load as up to two, chained through start(). A step leaves
 * its result in the task's members, and the task's own thread reads it after that step has ended,
 * so the results need no lock. Progress and the cancel flag are shared while a step runs.
 */
#include "logfiletask.h"

#include <QThread>

LogFileTask::LogFileTask(Kind kind, const QString &path)
    : m_kind(kind)
    , m_path(path)
{
}

LogFileTask::~LogFileTask()
{
    m_cancel = true;
    // The step's closure holds a bare pointer to this task, so the members must outlive the
    // worker.
    if (m_thread)
        m_thread->wait();
}

std::unique_ptr<LogFileTask> LogFileTask::save(const DataLogger &logger,
                                               DataLogger::SaveSelection selection,
                                               const QString &path)
{
    std::unique_ptr<LogFileTask> task(new LogFileTask(Save, path));
    LogFileTask *t = task.get();
    t->start([t, &logger, selection = std::move(selection)] {
        t->m_saveResult
            = LogFileSave::run(logger, selection, t->m_path, &t->m_progress, &t->m_cancel);
    });
    return task;
}

std::unique_ptr<LogFileTask> LogFileTask::load(const QString &path, const ChannelLookup *catalogue)
{
    std::unique_ptr<LogFileTask> task(new LogFileTask(Load, path));
    LogFileTask *t = task.get();
    t->start([t] { t->m_load = DataLogger::prepareLoad(t->m_path, &t->m_progress, &t->m_cancel); },
             [t, catalogue] {
                 // Any other kind has no rows to build: false ends the task after one step, with
                 // m_load as prepared.
                 if (t->m_load.kind != DataLogger::PreparedLoad::Log22
                     && t->m_load.kind != DataLogger::PreparedLoad::Dlf)
                     return false;
                 std::vector<double> constants
                     = DataLogger::lowpassConstantsOf(catalogue, t->m_load);
                 // The constants move into the closure because this callback returns before the
                 // worker uses them.
                 t->start([t, constants = std::move(constants)] {
                     DataLogger::buildRing(t->m_load, constants, &t->m_progress, &t->m_cancel);
                 });
                 return true;
             });
    return task;
}

void LogFileTask::start(std::function<void()> work, std::function<bool()> then)
{
    if (m_thread) {
        // Called from the finished step's own signal: that thread object stays until the end.
        m_thread->wait();
        m_previousThread = std::move(m_thread);
    }
    m_thread.reset(QThread::create(std::move(work)));
    // Queued to this object's thread; the results were written before the worker ended.
    connect(m_thread.get(), &QThread::finished, this, [this, then = std::move(then)] {
        if (then && !m_cancel && then())
            return;
        m_finished = true;
        Q_EMIT finished();
    });
    // Started after connecting, so even a very short step cannot end unnoticed.
    m_thread->start();
}
