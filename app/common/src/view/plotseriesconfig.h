#pragma once

#include "listmodel.h"
#include "property.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One plotted series of a framebuffer XY plot: its channel, display range, colour, reference lines
// and an optional second scale.
class PlotSeriesConfig : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    ZK_PROPERTY(quint32, seriesId)
    // True keeps decPlaces as set; false lets the plot take them from the channel catalogue.
    ZK_PROPERTY(bool, overrideChannelManager)
    ZK_PROPERTY(QString, nameOverride)
    ZK_PROPERTY(QString, unitsOverride)
    ZK_PROPERTY(quint32, decPlaces)
    ZK_PROPERTY(QString, tag)
    // A colour name or hexadecimal colour, parsed by the renderer.
    ZK_PROPERTY(QString, displayColor)
    ZK_PROPERTY(double, displayMin)
    ZK_PROPERTY(double, displayMax)
    ZK_PROPERTY(double, warningMin)
    ZK_PROPERTY(double, warningMax)
    ZK_PROPERTY(double, referenceLineMin)
    ZK_PROPERTY(double, referenceLineMax)
    ZK_PROPERTY(bool, referenceLineMinVisible)
    ZK_PROPERTY(bool, referenceLineMaxVisible)
    ZK_PROPERTY(bool, additionalScaleVisible)
    ZK_PROPERTY(double, additionalScaleMultiplier)
    ZK_PROPERTY(QString, additionalScaleName)
    ZK_PROPERTY(QString, additionalScaleUnits)

public:
    enum ScalingMode { Manual = 0, Dynamic = 1, PlotDefined = 2 };
    Q_ENUM(ScalingMode)

    explicit PlotSeriesConfig(QObject *parent = nullptr);
};

// The series lists of a plot configuration.
class PlotSeriesConfigs : public ListModel<PlotSeriesConfig, 0>
{
    Q_OBJECT

public:
    using ListModel::ListModel;
};
