#pragma once

#include "plotdatasource.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <utility>
#include <vector>

// A plot data source of one fixed (x, y) series that a view fills by hand; it has no cursor, no
// window and no recording, and answers every other query with nothing.
class StaticPlotPresenter : public PlotDataSource
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit StaticPlotPresenter(QObject *parent = nullptr);

public Q_SLOTS:
    void clearSeries();
    void appendToSeries(double xVal, double yVal);

public:
    void getTimeSeries(DataIndex index, ZelkorId::Raw id, PlotTraceData &out) override;
    // The one series, whatever the index and ids.
    void getXYSeries(DataIndex index, ZelkorId::Raw xId, ZelkorId::Raw yId,
                     PlotTraceData &out) override;
    ChannelRange getValueRange(DataIndex index, ZelkorId::Raw id) override;
    double getValueAtTime(DataIndex index, ZelkorId::Raw id, TimestampMs time) override;
    double getValueAtValue(DataIndex index, ZelkorId::Raw id, ZelkorId::Raw valueId,
                           double value) override;
    double getCursorValue(DataIndex index, ZelkorId::Raw id) override;
    DataIndexFlags availableDataIndexes() const override;
    void setCursorFromTimeValue(DataIndex index, double time) override;
    void setCursorFromValue(DataIndex index, ZelkorId::Raw id, double value) override;
    void offsetCursorLogPosition(DataIndex index, ZelkorId::Raw id, int offset) override;
    QString channelName(ZelkorId::Raw id) override;
    QString channelUnits(ZelkorId::Raw id) override;
    int decPlaces(ZelkorId::Raw id) override;

private:
    // Read by plot renderers during synchronisation, while the GUI thread (the only writer) is
    // blocked: no lock.
    std::vector<std::pair<double, double>> m_series;
};
