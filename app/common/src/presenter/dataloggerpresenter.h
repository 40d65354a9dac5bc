#pragma once

#include "datalogger.h"
#include "logfiletask.h"
#include "plotdatasource.h"
#include "property.h"
#include "timestampms.h"

#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class ChannelManagerCommon;

// The QML face of the data logger and the plot data source of the logger plots. It owns the view
// state of the recording: following or paused, the window the plots show (sliding while
// following, pinned while paused), the cursor, the logged span, the time grid, and an optional
// overlay log drawn behind the recording with a time offset. Data set 0 is the logger's
// recording, data set 1 the overlay.
//
// Lives on the main thread. The plot renderers call the PlotDataSource operations from their
// render threads while the main thread is blocked for synchronisation; the logger's own lock
// guards the recorded data.
class DataLoggerPresenter : public PlotDataSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Can not create this class")
    ZK_PROPERTY(bool, followNewData)
    ZK_PROPERTY(bool, recordNewData)
    ZK_PROPERTY(bool, paused)
    ZK_READONLY_PROPERTY(double, resumeTimeMs)
    ZK_PROPERTY(double, defaultRealTimeWindowMs)
    ZK_READONLY_PROPERTY(double, loggedStartTimeMs)
    ZK_READONLY_PROPERTY(double, windowStartTimeMs)
    ZK_READONLY_PROPERTY(double, windowEndTimeMs)
    ZK_READONLY_PROPERTY(double, loggedEndTimeMs)
    ZK_READONLY_PROPERTY(double, loggedTotalTimeMs)
    ZK_READONLY_PROPERTY(double, windowTotalTimeMs)
    ZK_READONLY_PROPERTY(double, timePerDivisionMs)
    ZK_PROPERTY(bool, globalRenderDisable)
    ZK_READONLY_PROPERTY(QString, lastOpenedLogName)
    ZK_READONLY_PROPERTY(bool, overlayLoaded)
    ZK_READONLY_PROPERTY(double, overlayOffsetMs)
    // Why the last load or save of a log file failed, in words for the user (the system's own
    // text for a failed read or write); empty after one that succeeded.
    ZK_READONLY_PROPERTY(QString, lastFileError)
    // A log save or load running on its worker: what it is, how far (0 to 1) and the estimated
    // time left (-1 while unknown).
    ZK_READONLY_PROPERTY(bool, fileTaskActive)
    ZK_READONLY_PROPERTY(QString, fileTaskText)
    ZK_READONLY_PROPERTY(double, fileTaskProgress)
    ZK_READONLY_PROPERTY(double, fileTaskRemainingMs)

public:
    // Longest sliding window: about 285,000 years, far from the ends of the time axis.
    static constexpr TimestampMs MaxWindowMs = TimestampMs(1) << 53;
    // The overlay's traces are drawn in this colour, both of the pair.
    static QColor overlayColor() { return QColor(140, 140, 140, 220); }

    DataLoggerPresenter(DataLogger *logger, ChannelManagerCommon *channels,
                        QObject *parent = nullptr);
    ~DataLoggerPresenter() override;

    // The overlay logger, null without one.
    DataLogger *overlay() const { return m_overlay.get(); }
    TimestampMs pinnedStartMs() const { return m_pinnedStartMs; }
    TimestampMs pinnedEndMs() const { return m_pinnedEndMs; }

    // --- PlotDataSource: the renderers' operations ---
    void getTimeSeries(DataIndex index, ZelkorId::Raw id, PlotTraceData &out) override;
    void getXYSeries(DataIndex index, ZelkorId::Raw xId, ZelkorId::Raw yId,
                     PlotTraceData &out) override;
    ChannelRange getValueRange(DataIndex index, ZelkorId::Raw id) override;
    DataIndexFlags availableDataIndexes() const override;
    ColorOverride dataIndexColorOverride(DataIndex index) const override;

public Q_SLOTS:
    // --- PlotDataSource: also callable from QML ---
    double getValueAtTime(DataIndex index, ZelkorId::Raw id, TimestampMs time) override;
    double getValueAtValue(DataIndex index, ZelkorId::Raw id, ZelkorId::Raw valueId,
                           double value) override;
    double getCursorValue(DataIndex index, ZelkorId::Raw id) override;
    // Places the cursor and pauses logging.
    void setCursorFromTimeValue(DataIndex index, double time) override;
    void setCursorFromValue(DataIndex index, ZelkorId::Raw id, double value) override;
    void offsetCursorLogPosition(DataIndex index, ZelkorId::Raw id, int offset) override;
    QString channelName(ZelkorId::Raw id) override;
    QString channelUnits(ZelkorId::Raw id) override;
    int decPlaces(ZelkorId::Raw id) override;

    // --- Window ---
    void pinWindowStartToNow();
    void pinWindowEndToNow();
    void unpinWindow();
    void setWindow(TimestampMs startTime, TimestampMs endTime);
    // Moves the pinned window by factor / 200 of its length (positive: later).
    void pan(double factor);
    // Moves the cursor by factor / 200 of the window, kept inside it.
    void panCursor(double factor);
    // Narrows (positive) or widens the window by factor % of its length around the cursor.
    void zoom(double factor);

    // --- Recording and files ---
    void clearDataLogger();
    // Saves and loads run on a worker. True when one started: its result comes as a toast and
    // fileTaskFinished, and sets lastFileError (the reason it failed, or empty). False when none
    // could start (nothing to save, one already running, an overlay file that does not open).
    bool loadFromFile(const QUrl &filepath);
    bool saveToFile(const QUrl &filepath);
    bool saveVisibleWindowToFile(const QUrl &filepath);
    bool loadOverlayFromFile(const QUrl &filepath);
    void clearOverlay();
    void adjustOverlayOffset(double deltaMs);

    // The channel's value for display: at the cursor while paused, else the newest.
    double loggedValue(uint channelId);
    // Whether getCursorValue has a value to give rather than a 0 for nothing.
    bool hasCursorValue(DataIndex index, ZelkorId::Raw id);

Q_SIGNALS:
    // A save or load ended; the message is the toast's text.
    void fileTaskFinished(bool ok, const QString &message);

private Q_SLOTS:
    void onLogFileOpened();

private:
    // The sliding window's length in whole milliseconds, at most MaxWindowMs.
    TimestampMs defaultWindowMs() const;
    void refreshWindow();
    void updateTimePerDivision();
    void clampToLog();
    static QString localPath(const QUrl &url);
    // Sets lastFileError from the outcome of a load or save and hands the outcome back.
    bool reportFile(bool ok, const QString &error);
    static QString busyText();
    bool startSave(const QUrl &filepath, const std::optional<DataLogger::SaveSelection> &rows);
    void startTask(std::unique_ptr<LogFileTask> task, const QString &text, bool overlay = false);
    void onTaskFinished();
    void showTaskProgress();
    // The logger's own reload of the shown file, while no save or load of ours runs.
    void showReload();
    void installOverlay(std::unique_ptr<DataLogger> overlay);

    DataLogger *m_logger = nullptr;
    TimestampMs m_pinnedStartMs = 0;
    TimestampMs m_pinnedEndMs = 0;
    bool m_startPinnedToNow = false;
    bool m_endPinnedToNow = false;
    ChannelManagerCommon *m_channels = nullptr;
    std::unique_ptr<DataLogger> m_overlay;
    std::unique_ptr<LogFileTask> m_task;
    bool m_taskIsOverlay = false;
    QTimer m_taskTimer;
};
