#pragma once

#include "channelrange.h"
#include "plottracedata.h"
#include "property.h"
#include "timestampms.h"
#include "zelkorid.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <array>
#include <optional>
#include <utility>

// What the plots draw from: series, ranges and values of the data sets a source holds, the cursor
// shared by its plots, and `updated` to say why they should redraw. The plots call the series and
// value operations from their render threads; an implementation guards its own data for that.
class PlotDataSource : public QObject
{
    Q_OBJECT
    ZK_READONLY_PROPERTY(double, cursorTimeMs)

public:
    enum DataIndex {
        INDEX_REALTIME_FIXED_WINDOW = 0,
        INDEX_REFERENCE = 1,
        INDEX_ADDITIONAL_REFERENCE_FIRST = 2,
        INDEX_ADDITIONAL_REFERENCE_0 = 2,
        INDEX_ADDITIONAL_REFERENCE_1,
        INDEX_ADDITIONAL_REFERENCE_2,
        INDEX_ADDITIONAL_REFERENCE_3,
        INDEX_ADDITIONAL_REFERENCE_4,
        INDEX_ADDITIONAL_REFERENCE_5,
        INDEX_ADDITIONAL_REFERENCE_6,
        INDEX_ADDITIONAL_REFERENCE_7,
        INDEX_ADDITIONAL_REFERENCE_8,
        INDEX_ADDITIONAL_REFERENCE_9,
        INDEX_ADDITIONAL_REFERENCE_10,
        INDEX_ADDITIONAL_REFERENCE_11,
        INDEX_ADDITIONAL_REFERENCE_12,
        INDEX_ADDITIONAL_REFERENCE_LAST = 14,
        INDEX_ADDITIONAL_REFERENCE_BEST = 15,
        INDEX_UNKNOWN = 16,
        INDEX_COUNT = 17,
        INDEX_ADDITIONAL_REFERENCE_COUNT = 13,
    };
    Q_ENUM(DataIndex)

    enum PlotUpdateReason {
        REASON_DATA_RESET = 0,
        REASON_CURSOR = 1,
        REASON_SERIES_CHANGED = 4,
        REASON_WINDOW = 5,
        REASON_NEW_DATA = 6,
        REASON_VIEW = 8,
    };
    Q_ENUM(PlotUpdateReason)

    using DataIndexFlags = std::array<bool, INDEX_COUNT>;
    using ColorOverride = std::optional<std::pair<QColor, QColor>>;

    explicit PlotDataSource(QObject *parent = nullptr);

    virtual void getTimeSeries(DataIndex index, ZelkorId::Raw id, PlotTraceData &out) = 0;
    virtual void getXYSeries(DataIndex index, ZelkorId::Raw xId, ZelkorId::Raw yId,
                             PlotTraceData &out)
        = 0;
    virtual ChannelRange getValueRange(DataIndex index, ZelkorId::Raw id) = 0;
    virtual double getValueAtTime(DataIndex index, ZelkorId::Raw id, TimestampMs time) = 0;
    virtual double getValueAtValue(DataIndex index, ZelkorId::Raw id, ZelkorId::Raw valueId,
                                   double value)
        = 0;
    // Invokable: the plot legends read it from QML.
    Q_INVOKABLE virtual double getCursorValue(DataIndex index, ZelkorId::Raw id) = 0;
    virtual DataIndexFlags availableDataIndexes() const = 0;
    virtual ColorOverride dataIndexColorOverride(DataIndex index) const;
    virtual void setCursorFromTimeValue(DataIndex index, double time) = 0;
    virtual void setCursorFromValue(DataIndex index, ZelkorId::Raw id, double value) = 0;
    virtual void offsetCursorLogPosition(DataIndex index, ZelkorId::Raw id, int offset) = 0;
    virtual QString channelName(ZelkorId::Raw id) = 0;
    virtual QString channelUnits(ZelkorId::Raw id) = 0;
    virtual int decPlaces(ZelkorId::Raw id) = 0;

    // The lowest index the source has data for; INDEX_UNKNOWN when it has none.
    DataIndex firstAvailableDataIndex() const;

Q_SIGNALS:
    void updated(PlotUpdateReason reason);
};
