#include "viewqmltypes.h"

#include "channelproperty.h"
#include "floatinggaugespresenter.h"
#include "gputimeplot.h"
#include "gpxfileparser.h"

#include <QQmlEngine>

void registerViewQmlTypes()
{
    qmlRegisterType<GpuTimePlot>("Zelkor", 1, 0, "GpuTimePlot");
    qmlRegisterType<ChannelProperty>("Zelkor", 1, 0, "ChannelProperty");
    qmlRegisterType<FloatingGaugesPresenter>("Zelkor", 1, 0, "FloatingGaugesPresenter");
    qRegisterMetaType<GpxPoint>("GpxPoint");
    qmlRegisterType<GpxFileParser>("Zelkor", 1, 0, "GpxFileParser");
}
