#pragma once

#include "colorvalue.h"
#include "plotdatasource.h"

#include <QObject>
#include <QtQml/qqml.h>

// The core library holds no QML module of its own: the types of it that views name are declared
// here, as part of the module Zelkor.Presenter.

struct ColorValueForeign
{
    Q_GADGET
    QML_FOREIGN(ColorValue)
    QML_NAMED_ELEMENT(ColorValue)
};

struct PlotDataSourceForeign
{
    Q_GADGET
    QML_FOREIGN(PlotDataSource)
    QML_NAMED_ELEMENT(PlotDataSource)
    QML_UNCREATABLE("Can not create this class")
};
