#pragma once

#include "property.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One axis of a framebuffer XY plot: how many tick intervals it may show and whether it is drawn.
class PlotAxisConfig : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    ZK_PROPERTY(quint32, majorDivisions)
    ZK_PROPERTY(quint32, minorDivisions)
    ZK_PROPERTY(bool, isVisible)
    // Only permits a series' second scale; the drawing does not change until the series asks.
    ZK_PROPERTY(bool, additionalScaleVisible)

public:
    explicit PlotAxisConfig(QObject *parent = nullptr);

Q_SIGNALS:
    void updated();
};
