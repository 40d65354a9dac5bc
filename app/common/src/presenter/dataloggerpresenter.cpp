/*
 * Keeps the view state of a recording and answers the plots' data requests from the logger or from
 * an overlay log. New values arrive by signal and move the window while following; pausing copies
 * the window's edges into the pinned ones, which pan, zoom and clamping then edit, and
 * refreshWindow publishes whichever pair applies. Saves and loads go through one task slot, and
 * onTaskFinished takes over the result. Requests for the overlay shift time by the overlay offset,
 * so both logs share one axis.
 */
#include "dataloggerpresenter.h"

#include "channelmanagercommon.h"
#include "datalogger.h"
#include "dataloggerlog.h"
#include "localfilepath.h"
#include "toastmanager.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>

// Wires the state together by signals, so much of the behaviour sits in these connections and not
// in the methods. Both pointers may be null; without a logger the connections to it are left out.
// The first values are assigned to the fields directly, which emits no change signals.
DataLoggerPresenter::DataLoggerPresenter(DataLogger *logger, ChannelManagerCommon *channels,
                                         QObject *parent)
    : PlotDataSource(parent)
    , m_logger(logger)
    , m_channels(channels)
{
    m_followNewData = true;
    m_recordNewData = true;
    m_defaultRealTimeWindowMs = 10000;

    // Leaving the sliding window freezes the window on screen.
    connect(this, &DataLoggerPresenter::followNewDataChanged, this, [this](bool follow) {
        if (follow)
            return;
        // Once following is off, refreshWindow reads the pinned edges. Copying the shown edges
        // here keeps the plots from jumping back to an older pinned window.
        m_pinnedStartMs = TimestampMs(m_windowStartTimeMs);
        m_pinnedEndMs = TimestampMs(m_windowEndTimeMs);
    });
    // Pausing drives recording and following together, in the opposite sense. Resuming also drops
    // the overlay and the name of the opened log, as the view returns to live data.
    connect(this, &DataLoggerPresenter::pausedChanged, this, [this](bool paused) {
        if (!paused) {
            set_lastOpenedLogName(QString());
            clearOverlay();
        }
        set_recordNewData(!paused);
        set_followNewData(!paused);
    });
    connect(this, &DataLoggerPresenter::windowStartTimeMsChanged, this,
            [this] { Q_EMIT updated(REASON_WINDOW); });
    connect(this, &DataLoggerPresenter::windowEndTimeMsChanged, this,
            [this] { Q_EMIT updated(REASON_WINDOW); });
    if (m_logger) {
        connect(m_logger, &DataLogger::newValuesLogged, this,
                [this] { Q_EMIT updated(REASON_NEW_DATA); });
        connect(m_logger, &DataLogger::newValuesLogged, this, &DataLoggerPresenter::refreshWindow);
        connect(this, &DataLoggerPresenter::recordNewDataChanged, m_logger,
                &DataLogger::set_recordNewData);
        connect(m_logger, &DataLogger::oldestRecordedDataChanged, this,
                [this](TimestampMs t) { set_loggedStartTimeMs(double(t)); });
        connect(m_logger, &DataLogger::newestRecordedDataChanged, this,
                [this](TimestampMs t) { set_loggedEndTimeMs(double(t)); });
    }
    // The total depends on both edges, so a change of either one recomputes it. When both move,
    // the value is right after the second signal.
    connect(this, &DataLoggerPresenter::loggedStartTimeMsChanged, this,
            [this] { set_loggedTotalTimeMs(m_loggedEndTimeMs - m_loggedStartTimeMs); });
    connect(this, &DataLoggerPresenter::loggedEndTimeMsChanged, this,
            [this] { set_loggedTotalTimeMs(m_loggedEndTimeMs - m_loggedStartTimeMs); });
    if (m_logger) {
        connect(m_logger, &DataLogger::logFileOpened, this, &DataLoggerPresenter::onLogFileOpened);
        connect(m_logger, &DataLogger::resumeTimeChanged, this,
                [this](TimestampMs t) { set_resumeTimeMs(double(t)); });
        // Moving the cursor makes the logger send out the values of that moment.
        connect(this, &PlotDataSource::cursorTimeMsChanged, m_logger,
                [this](double t) { m_logger->emitHistoricValues(TimestampMs(t)); });
    }
    if (m_logger) {
        // Both signals lead to the same method, which asks the logger for its reload task to tell
        // a start from an end.
        connect(m_logger, &DataLogger::reloadStarted, this, &DataLoggerPresenter::showReload);
        connect(m_logger, &DataLogger::reloadFinished, this, &DataLoggerPresenter::showReload);
    }
    // Agrees with the default window of 10000 ms, for which updateTimePerDivision also picks 1000.
    set_timePerDivisionMs(1000);
    m_fileTaskRemainingMs = -1;
    m_taskTimer.setInterval(100);
    connect(&m_taskTimer, &QTimer::timeout, this, &DataLoggerPresenter::showTaskProgress);
}

// A running save or load is abandoned here, before the logger it reads goes.
DataLoggerPresenter::~DataLoggerPresenter() = default;

// --- Window ------------------------------------------------------------------------------------

void DataLoggerPresenter::refreshWindow()
{
    // While not following, the pinned edges are shown as they are. While following, an edge pinned
    // to now keeps its published value and a free edge is computed from the clock. With a length
    // of 10000 and now at 50000 the window is 40000 to 50000; with the start pinned at 45000 it is
    // 45000 to 50000 and grows with each call.
    TimestampMs start = m_pinnedStartMs;
    TimestampMs end = m_pinnedEndMs;
    if (m_followNewData) {
        // One reading of the clock for both edges, so the window keeps its length exactly.
        const TimestampMs now = m_logger ? m_logger->logTimeNow(0) : 0;
        start = m_startPinnedToNow ? TimestampMs(m_windowStartTimeMs) : now - defaultWindowMs();
        end = m_endPinnedToNow ? TimestampMs(m_windowEndTimeMs) : now;
    }
    set_windowStartTimeMs(double(start));
    set_windowEndTimeMs(double(end));
    set_windowTotalTimeMs(double(end - start));
}

TimestampMs DataLoggerPresenter::defaultWindowMs() const
{
    // In 64 bits and bounded: any positive length the user types gives a window that starts
    // before it ends (a 32-bit cast turned lengths above 2^31 ms into negative ones).
    constexpr double Longest = double(MaxWindowMs);
    // NaN, infinity, zero and negative lengths all give 0. The cap is applied before the cast,
    // because converting a double outside the integer's range is undefined. Fractions are cut off,
    // so 2500.7 gives 2500.
    const double w = m_defaultRealTimeWindowMs;
    return std::isfinite(w) && w > 0 ? TimestampMs(std::min(w, Longest)) : 0;
}

// Picks the grid step from the window length; the first matching limit wins and the limits are
// exclusive. A span of 10000 gets 1000, thus ten divisions, while exactly 15000 already gets 2000.
// While paused the pinned window counts, otherwise the configured sliding length.
void DataLoggerPresenter::updateTimePerDivision()
{
    const double span
        = m_paused ? double(m_pinnedEndMs - m_pinnedStartMs) : m_defaultRealTimeWindowMs;
    double step = 2000;
    if (span < 800)
        step = 10;
    else if (span < 2000)
        step = 100;
    else if (span < 4000)
        step = 200;
    else if (span < 7000)
        step = 500;
    else if (span < 15000)
        step = 1000;
    set_timePerDivisionMs(step);
}

// Cuts each pinned edge to the logged span on its own, so a window that hangs over an end becomes
// shorter. With a log from 1000 to 9000, the window 8000 to 10000 becomes 8000 to 9000.
void DataLoggerPresenter::clampToLog()
{
    const auto loggedStart = TimestampMs(m_loggedStartTimeMs);
    const auto loggedEnd = TimestampMs(m_loggedEndTimeMs);
    m_pinnedStartMs = std::max(m_pinnedStartMs, loggedStart);
    m_pinnedEndMs = std::min(m_pinnedEndMs, loggedEnd);
    // Crossed edges mean the window lay wholly outside the log, and the result is the whole log.
    // For a log from 1000 to 9000, 10000 to 12000 is first cut to 10000 and 9000, then the start
    // falls back to 1000. For 0 to 500 the end is still too early after that, so it moves to 9000
    // as well.
    if (m_pinnedEndMs < m_pinnedStartMs) {
        m_pinnedStartMs = loggedStart;
        if (m_pinnedEndMs < m_pinnedStartMs)
            m_pinnedEndMs = loggedEnd;
    }
}

// Takes effect on screen only while not following, as refreshWindow otherwise computes the edges
// from the clock. Callers that want a fixed window must turn following off first.
void DataLoggerPresenter::setWindow(TimestampMs startTime, TimestampMs endTime)
{
    m_pinnedStartMs = startTime;
    m_pinnedEndMs = endTime;
    m_startPinnedToNow = false;
    updateTimePerDivision();
    refreshWindow();
}

void DataLoggerPresenter::unpinWindow()
{
    m_startPinnedToNow = false;
    m_endPinnedToNow = false;
    refreshWindow();
}

// Begins a stretch of zero length at the current time. While following, later refreshes keep this
// start and let the end run with the clock.
void DataLoggerPresenter::pinWindowStartToNow()
{
    m_startPinnedToNow = true;
    const TimestampMs now = m_logger ? m_logger->logTimeNow(0) : 0;
    set_windowStartTimeMs(double(now));
    set_windowEndTimeMs(double(now));
    set_windowTotalTimeMs(0);
}

// Closes the stretch begun by pinWindowStartToNow. With the start at 20000 and now at 23500 the
// total is 3500, and with both pins set refreshWindow keeps returning these edges.
void DataLoggerPresenter::pinWindowEndToNow()
{
    m_endPinnedToNow = true;
    const TimestampMs now = m_logger ? m_logger->logTimeNow(0) : 0;
    set_windowEndTimeMs(double(now));
    set_windowTotalTimeMs(double(now) - m_windowStartTimeMs);
}

void DataLoggerPresenter::pan(double factor)
{
    // A window of 10000 ms and a factor of 20 give a shift of 1000 ms; a negative factor moves it
    // earlier.
    const double d = double(m_pinnedEndMs - m_pinnedStartMs) * factor / 200;
    m_pinnedStartMs = TimestampMs(double(m_pinnedStartMs) + d);
    m_pinnedEndMs = TimestampMs(double(m_pinnedEndMs) + d);
    clampToLog();
    refreshWindow();
    Q_EMIT updated(REASON_VIEW);
}

void DataLoggerPresenter::panCursor(double factor)
{
    double t = cursorTimeMs() + double(m_pinnedEndMs - m_pinnedStartMs) * factor / 200;
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined. In a window from 0 to 10000, a cursor at 9500 moved by 1000 stops at 10000.
    t = std::clamp(t, double(m_pinnedStartMs), double(std::max(m_pinnedStartMs, m_pinnedEndMs)));
    setCursorFromTimeValue(INDEX_REALTIME_FIXED_WINDOW, t);
}

// Changes the length by d and splits that change between the edges by the cursor's share a, so the
// cursor keeps its place on screen. For 0 to 10000 with the cursor at 5000 and factor 20, d is
// 2000 and the window becomes 1000 to 9000. A negative factor makes d negative and moves both
// edges outwards, up to the ends of the log.
void DataLoggerPresenter::zoom(double factor)
{
    const double s = double(m_pinnedStartMs);
    const double e = double(m_pinnedEndMs);
    const double length = e - s;
    const double cursor = cursorTimeMs();
    // A cursor on or outside an edge, or an empty window, zooms about the middle. Testing the
    // length first also avoids a division by zero.
    double a = (length == 0 || cursor <= s || cursor >= e) ? 0.5 : (cursor - s) / length;
    const double d = length * factor / 100;
    bool apply = true;
    if (d > 0) {
        // Zooming in near an edge keeps that edge in view.
        if (a < 0.45)
            a -= 0.25;
        if (a > 0.55)
            a += 0.25;
        // Refuses to zoom in when the length less twice the change is 10 ms or below. At factor 20
        // a window of 20 ms still shrinks to 16, but 16 stays, since 16 - 6.4 is 9.6. Factors of
        // 50 and more are refused at any length.
        apply = length - 2 * d > 10;
    }
    if (apply) {
        m_pinnedStartMs = TimestampMs(s + a * d);
        m_pinnedEndMs = TimestampMs(e - (1 - a) * d);
    }
    clampToLog();
    updateTimePerDivision();
    refreshWindow();
    Q_EMIT updated(REASON_VIEW);
}

// --- Cursor ------------------------------------------------------------------------------------

void DataLoggerPresenter::setCursorFromTimeValue(DataIndex, double time)
{
    // The cursor is placed before pausing, so whatever reacts to the pause already reads values at
    // the new time. Pausing in turn stops following and pins the window now on screen.
    set_cursorTimeMs(time);
    set_paused(true);
    Q_EMIT updated(REASON_CURSOR);
}

void DataLoggerPresenter::setCursorFromValue(DataIndex, ZelkorId::Raw, double) { }

void DataLoggerPresenter::offsetCursorLogPosition(DataIndex, ZelkorId::Raw, int) { }

// --- Recording and files -----------------------------------------------------------------------

QString DataLoggerPresenter::localPath(const QUrl &url)
{
    return localFilePath(url);
}

void DataLoggerPresenter::clearDataLogger()
{
    qCInfo(lcDataLogger) << "Clearing data log";
    if (m_logger)
        m_logger->clear();
    Q_EMIT updated(REASON_DATA_RESET);
}

// Returning true only means that the load has started; the recording is replaced later, in
// onTaskFinished. A missing logger is reported with an empty text, which reportFile turns into its
// own message.
bool DataLoggerPresenter::loadFromFile(const QUrl &filepath)
{
    if (!m_logger || m_task)
        return reportFile(false, m_task ? busyText() : QString());
    set_lastOpenedLogName(filepath.fileName(QUrl::FullyDecoded));
    startTask(LogFileTask::load(localPath(filepath), m_logger->channelManager()),
              tr("Loading %1").arg(filepath.fileName(QUrl::FullyDecoded)));
    return true;
}

bool DataLoggerPresenter::saveToFile(const QUrl &filepath)
{
    return m_logger && startSave(filepath, m_logger->selectAll());
}

// Uses the published edges and not the pinned ones, so it saves what is on screen while the window
// slides as well.
bool DataLoggerPresenter::saveVisibleWindowToFile(const QUrl &filepath)
{
    return m_logger
        && startSave(filepath,
                     m_logger->selectRange(TimestampMs(m_windowStartTimeMs),
                                           TimestampMs(m_windowEndTimeMs)));
}

QString DataLoggerPresenter::busyText()
{
    return tr("another log file is being saved or loaded");
}

// Success clears the error whatever text comes with it. A failure without a text is reported as a
// missing logger, so callers with another reason must pass one.
bool DataLoggerPresenter::reportFile(bool ok, const QString &error)
{
    set_lastFileError(ok ? QString() : error.isEmpty() ? tr("No data logger") : error);
    return ok;
}

// The caller has already chosen the rows; an empty optional means there is nothing to save. A
// running task is checked first, so its message wins over the other two.
bool DataLoggerPresenter::startSave(const QUrl &filepath,
                                    const std::optional<DataLogger::SaveSelection> &rows)
{
    const QString path = localPath(filepath);
    if (m_task)
        return reportFile(false, busyText());
    if (!rows)
        return reportFile(false, tr("nothing recorded to save"));
    if (path.isEmpty())
        return reportFile(false, tr("not a local file"));
    startTask(LogFileTask::save(*m_logger, *rows, path),
              tr("Saving %1").arg(filepath.fileName(QUrl::FullyDecoded)));
    return true;
}

// Callers must have checked that m_task is empty, because the assignment destroys a task still
// held there. Text, progress and remaining time are reset before fileTaskActive turns on, so a
// view that appears on that flag does not show the figures of the previous task.
void DataLoggerPresenter::startTask(std::unique_ptr<LogFileTask> task, const QString &text,
                                    bool overlay)
{
    m_task = std::move(task);
    m_taskIsOverlay = overlay;
    connect(m_task.get(), &LogFileTask::finished, this, &DataLoggerPresenter::onTaskFinished);
    set_fileTaskText(text);
    set_fileTaskProgress(0);
    set_fileTaskRemainingMs(-1);
    set_fileTaskActive(true);
    m_taskTimer.start();
}

void DataLoggerPresenter::showTaskProgress()
{
    // The presenter's own task goes before the logger's reload, in line with showReload, so that
    // the progress belongs to the text shown.
    const LogFileTask *task = m_task ? m_task.get() : m_logger ? m_logger->reloadTask() : nullptr;
    if (!task)
        return;
    set_fileTaskProgress(task->progress().fraction());
    set_fileTaskRemainingMs(double(task->progress().remainingMs()));
}

void DataLoggerPresenter::showReload()
{
    if (m_task)
        return; // the window's own save or load is shown; the reload is shown after it
    const LogFileTask *reload = m_logger ? m_logger->reloadTask() : nullptr;
    // No reload is running, which is the case after reloadFinished and also when onTaskFinished
    // calls in without one. The shared progress display is closed.
    if (!reload) {
        m_taskTimer.stop();
        set_fileTaskProgress(1);
        set_fileTaskActive(false);
        return;
    }
    set_fileTaskText(tr("Loading %1").arg(QFileInfo(reload->path()).fileName()));
    set_fileTaskProgress(0);
    set_fileTaskRemainingMs(-1);
    set_fileTaskActive(true);
    m_taskTimer.start();
}

void DataLoggerPresenter::onTaskFinished()
{
    m_taskTimer.stop();
    // Emptying m_task first frees the slot, so a handler of fileTaskFinished can start the next
    // save or load. The local pointer keeps the task alive to the end of this method, as the
    // result and the prepared load are references into it.
    const std::unique_ptr<LogFileTask> task = std::move(m_task);
    const QString name = QFileInfo(task->path()).fileName();
    bool ok = false;
    QString message;
    if (task->kind() == LogFileTask::Save) {
        const LogFileSave::Result &result = task->saveResult();
        ok = result.ok;
        if (!ok) {
            message = tr("Failed to save log") + QStringLiteral(": ") + name + QStringLiteral(" (")
                + result.error + QLatin1Char(')');
        } else if (result.files.size() == 1) {
            message = tr("Saved log: %1").arg(name);
        } else {
            QStringList names;
            for (const QString &file : result.files)
                names << QFileInfo(file).fileName();
            message = tr("The log was too large for one file and was saved as %n files: %1", "",
                         int(names.size()))
                          .arg(names.join(QStringLiteral(", ")));
        }
        reportFile(ok, result.error);
    } else if (m_taskIsOverlay) {
        // The file is loaded into a new logger, and the present overlay is replaced only after
        // finishLoad succeeds.
        DataLogger::PreparedLoad &load = task->preparedLoad();
        auto overlay = std::make_unique<DataLogger>(m_logger->channelManager());
        ok = overlay->finishLoad(load);
        reportFile(ok, load.error);
        if (ok) {
            installOverlay(std::move(overlay));
        } else {
            // The current overlay stays.
            message = tr("Failed to load log") + QStringLiteral(": ") + name + QStringLiteral(" (")
                + load.error + QLatin1Char(')');
        }
    } else {
        // Here the load goes into the main logger itself. The pinned edges are then clamped
        // whatever the outcome, to hold them within the span now logged.
        DataLogger::PreparedLoad &load = task->preparedLoad();
        ok = m_logger->finishLoad(load);
        clampToLog();
        reportFile(ok, load.error);
        if (!ok) {
            message = tr("Failed to load log") + QStringLiteral(": ") + name + QStringLiteral(" (")
                + load.error + QLatin1Char(')');
        }
    }
    set_fileTaskProgress(1);
    set_fileTaskActive(false);
    // A successful load leaves the message empty and shows no toast. Saves report both outcomes,
    // and failures stay on screen for 10 seconds.
    if (!message.isEmpty())
        ToastManager::instance().show(message, ok ? ToastManager::Success : ToastManager::Error,
                                      ok ? ToastManager::DefaultDurationMs : 10000);
    Q_EMIT fileTaskFinished(ok, message);
    // A reload that began during this task was held back by showReload and gets the display now.
    // If a handler of the signal above started another task, showReload returns at once and leaves
    // that one on display.
    showReload();
}

// Shows the whole opened log as a paused view. Following must be off before setWindow: turning it
// off pins the window then on screen, which would overwrite the log's span if it came later. It is
// set explicitly as well, for the case that the view was already paused and the pause handler does
// not run.
void DataLoggerPresenter::onLogFileOpened()
{
    set_paused(true);
    set_followNewData(false);
    set_lastOpenedLogName(m_logger->lastOpenedLogPath());
    setWindow(m_logger->oldestRecordedData(), m_logger->newestRecordedData());
    Q_EMIT updated(REASON_DATA_RESET);
}

bool DataLoggerPresenter::loadOverlayFromFile(const QUrl &filepath)
{
    if (!m_logger)
        return false;
    if (m_task)
        return reportFile(false, busyText());
    // A file that does not open is refused at once; the rest of the load runs on a worker.
    const QString path = localPath(filepath);
    QString error;
    // Passing the check through reportFile records the reason for a refusal and clears an older
    // error when the file opens.
    if (!reportFile(DataLogger::canOpen(path, &error), error))
        return false; // the current overlay stays
    startTask(LogFileTask::load(path, m_logger->channelManager()),
              tr("Loading %1").arg(filepath.fileName(QUrl::FullyDecoded)), true);
    return true;
}

// The offset is what must be added to overlay time to get the time on the live axis. If the
// recording starts at 100000 and the overlay at 4000, it is 96000, and an overlay sample at 5000
// appears at 101000.
void DataLoggerPresenter::installOverlay(std::unique_ptr<DataLogger> overlay)
{
    m_overlay = std::move(overlay);
    // Both logs start together on the live axis.
    set_overlayOffsetMs(double(m_logger->oldestRecordedData() - m_overlay->oldestRecordedData()));
    set_overlayLoaded(true);
    Q_EMIT updated(REASON_SERIES_CHANGED);
}

void DataLoggerPresenter::clearOverlay()
{
    // Resuming calls this whether or not there is an overlay; the early return spares the plots a
    // needless change of series.
    if (!m_overlay)
        return;
    m_overlay.reset();
    set_overlayLoaded(false);
    set_overlayOffsetMs(0);
    Q_EMIT updated(REASON_SERIES_CHANGED);
}

// Adds to the present offset, so repeated calls accumulate; a positive delta moves the overlay
// later.
void DataLoggerPresenter::adjustOverlayOffset(double deltaMs)
{
    set_overlayOffsetMs(m_overlayOffsetMs + deltaMs);
    Q_EMIT updated(REASON_SERIES_CHANGED);
}

double DataLoggerPresenter::loggedValue(uint channelId)
{
    if (!m_logger)
        return 0;
    if (m_paused) {
        TimestampMs t = TimestampMs(cursorTimeMs());
        // A cursor time of 0 counts as not placed, and the newest recorded value is used instead.
        if (t == 0)
            t = m_logger->newestRecordedData();
        return m_logger->valueAtTime(channelId, t);
    }
    return m_logger->latestValue(channelId);
}

// --- PlotDataSource ----------------------------------------------------------------------------

void DataLoggerPresenter::getTimeSeries(DataIndex index, ZelkorId::Raw id, PlotTraceData &out)
{
    const auto start = TimestampMs(m_windowStartTimeMs);
    const auto end = TimestampMs(m_windowEndTimeMs);
    if (index == INDEX_REALTIME_FIXED_WINDOW && m_logger) {
        // While following, the request reaches 1000 ms further back than the window, so the trace
        // can enter from beyond the left edge. A window from 40000 to 50000 asks for the last
        // 11000 ms.
        if (m_followNewData)
            m_logger->getRecentSeries(id, end, end - start + 1000, out.values, true);
        else
            m_logger->getSeries(id, start, end, 1000, out.values, true);
        return;
    }
    // The window is moved into the overlay's own time by subtracting the offset. With an offset of
    // 96000, the window 100000 to 110000 reads 4000 to 14000.
    if (index == INDEX_REFERENCE && m_overlay) {
        m_overlay->getSeries(id, TimestampMs(m_windowStartTimeMs - m_overlayOffsetMs),
                             TimestampMs(m_windowEndTimeMs - m_overlayOffsetMs), 1000, out.values,
                             true);
        return;
    }
    // An unknown data set or a missing log must leave no points from an earlier request in the
    // caller's buffer.
    out.values.clear();
}

// Both channels are read with the same time arguments, so that x and y cover the same stretch.
// Only the recording has XY data here; the overlay gives empty series.
void DataLoggerPresenter::getXYSeries(DataIndex index, ZelkorId::Raw xId, ZelkorId::Raw yId,
                                      PlotTraceData &out)
{
    const auto start = TimestampMs(m_windowStartTimeMs);
    const auto end = TimestampMs(m_windowEndTimeMs);
    if (index == INDEX_REALTIME_FIXED_WINDOW && m_logger) {
        if (m_followNewData && !m_startPinnedToNow && !m_endPinnedToNow) {
            m_logger->getRecentSeries(xId, end, end - start, out.xValues, false);
            m_logger->getRecentSeries(yId, end, end - start, out.values, false);
            return;
        }
        // Reached while not following or with an edge pinned to now. A stretch of zero length, as
        // right after pinWindowStartToNow, falls through and clears both series.
        if (m_windowTotalTimeMs != 0) {
            m_logger->getSeries(xId, start, end, 0, out.xValues, false);
            m_logger->getSeries(yId, start, end, 0, out.values, false);
            return;
        }
    }
    out.xValues.clear();
    out.values.clear();
}

ChannelRange DataLoggerPresenter::getValueRange(DataIndex index, ZelkorId::Raw id)
{
    if (index == INDEX_REALTIME_FIXED_WINDOW && m_logger)
        return m_logger->getValueRange(id);
    if (index == INDEX_REFERENCE && m_overlay)
        return m_overlay->getValueRange(id);
    return { 0, 0 };
}

// The time is on the live axis for both data sets. The overlay offset is a double, so it is
// subtracted before the cast back to whole milliseconds.
double DataLoggerPresenter::getValueAtTime(DataIndex index, ZelkorId::Raw id, TimestampMs time)
{
    if (index == INDEX_REALTIME_FIXED_WINDOW && m_logger)
        return m_logger->valueAtTime(id, time);
    if (index == INDEX_REFERENCE && m_overlay)
        return m_overlay->valueAtTime(id, TimestampMs(double(time) - m_overlayOffsetMs));
    return 0;
}

double DataLoggerPresenter::getValueAtValue(DataIndex index, ZelkorId::Raw id, ZelkorId::Raw,
                                            double)
{
    if (index == INDEX_REALTIME_FIXED_WINDOW && m_logger && m_followNewData)
        return m_logger->latestValue(id);
    return 0;
}

// While following, the recording gives its newest value and the cursor is not used. The overlay
// has no live end, so it is read at the cursor in either state. A 0 can mean no value;
// hasCursorValue tells the two apart.
double DataLoggerPresenter::getCursorValue(DataIndex index, ZelkorId::Raw id)
{
    if (index == INDEX_REALTIME_FIXED_WINDOW && m_logger) {
        if (m_followNewData)
            return m_logger->latestValue(id);
        return m_logger->valueAtTime(id, TimestampMs(cursorTimeMs()));
    }
    if (index == INDEX_REFERENCE && m_overlay)
        return m_overlay->valueAtTime(id, TimestampMs(cursorTimeMs() - m_overlayOffsetMs));
    return 0;
}

// Follows getCursorValue branch by branch. A change to how one of them picks its source or time
// must be made in the other too.
bool DataLoggerPresenter::hasCursorValue(DataIndex index, ZelkorId::Raw id)
{
    if (index == INDEX_REALTIME_FIXED_WINDOW && m_logger) {
        if (m_followNewData)
            return m_logger->hasLatestValue(id);
        return m_logger->hasValueAtTime(id, TimestampMs(cursorTimeMs()));
    }
    if (index == INDEX_REFERENCE && m_overlay)
        return m_overlay->hasValueAtTime(id, TimestampMs(cursorTimeMs() - m_overlayOffsetMs));
    return false;
}

// The recording is offered even without a logger, in which case its requests return empty series
// or 0. The overlay is offered only while one is loaded.
PlotDataSource::DataIndexFlags DataLoggerPresenter::availableDataIndexes() const
{
    DataIndexFlags flags {};
    flags[INDEX_REALTIME_FIXED_WINDOW] = true;
    flags[INDEX_REFERENCE] = m_overlay != nullptr;
    return flags;
}

PlotDataSource::ColorOverride DataLoggerPresenter::dataIndexColorOverride(DataIndex index) const
{
    if (index == INDEX_REFERENCE)
        return std::make_pair(overlayColor(), overlayColor());
    return std::nullopt;
}

// The channel manager may be null: name and units are then empty and the number of decimal places
// is 0.
QString DataLoggerPresenter::channelName(ZelkorId::Raw id)
{
    return m_channels ? m_channels->name(id) : QString();
}

QString DataLoggerPresenter::channelUnits(ZelkorId::Raw id)
{
    return m_channels ? m_channels->units(id) : QString();
}

int DataLoggerPresenter::decPlaces(ZelkorId::Raw id)
{
    return m_channels ? m_channels->decPlaces(id) : 0;
}
