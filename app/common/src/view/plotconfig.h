#pragma once

#include "objectproperty.h"
#include "plotaxisconfig.h"
#include "plotseriesconfig.h"
#include "property.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a framebuffer XY plot draws: three axes, three series lists and one flag. updated() tells
// the plots to redraw; save() and load() keep the layout as a JSON text.
class PlotConfig : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    ZK_PROPERTY(QString, title)
    ZK_OBJECT_PROPERTY(PlotAxisConfig, xAxis)
    ZK_OBJECT_PROPERTY(PlotAxisConfig, yAxis)
    ZK_OBJECT_PROPERTY(PlotAxisConfig, zAxis)
    ZK_OBJECT_PROPERTY(PlotSeriesConfigs, xSeries)
    ZK_OBJECT_PROPERTY(PlotSeriesConfigs, ySeries)
    ZK_OBJECT_PROPERTY(PlotSeriesConfigs, zSeries)
    ZK_PROPERTY(bool, scaleAllYSeriesOffFirstChannel)

public:
    static constexpr int XSeriesRows = 1;
    static constexpr int YSeriesRows = 8;

    explicit PlotConfig(QObject *parent = nullptr);

public Q_SLOTS:
    QString save() const;
    // False, with nothing changed, when config is not a JSON object.
    bool load(QString config);
    void notifyPlotsOfChange();
    PlotSeriesConfig *getXSeriesConfig(int index);
    PlotSeriesConfig *getYSeriesConfig(int index);

Q_SIGNALS:
    void updated();
};
