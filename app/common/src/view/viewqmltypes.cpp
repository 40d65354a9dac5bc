#include "viewqmltypes.h"

#include "channelproperty.h"
#include "gputimeplot.h"
#include "tablesurfaceplot.h"

#include <QQmlEngine>

void registerViewQmlTypes()
{
    qmlRegisterType<GpuTimePlot>("Zelkor", 1, 0, "GpuTimePlot");
    qmlRegisterType<ChannelProperty>("Zelkor", 1, 0, "ChannelProperty");
    qmlRegisterType<TableSurfacePlot>("Zelkor", 1, 0, "TableSurfacePlot");
}
