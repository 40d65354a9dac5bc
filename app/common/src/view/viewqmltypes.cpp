/*
 * Makes the view layer's C++ classes creatable from QML, and needs to run before QML that imports
 * them is loaded.
 */
#include "viewqmltypes.h"

#include "channelproperty.h"
#include "floatinggaugespresenter.h"
#include "gputimeplot.h"
#include "gpxfileparser.h"
#include "highlighterwrapper.h"
#include "plotconfig.h"
#include "plotxyview/plotxyview.h"
#include "staticplotpresenter.h"

#include <QQmlEngine>

void registerViewQmlTypes()
{
    qmlRegisterType<GpuTimePlot>("Zelkor", 1, 0, "GpuTimePlot");
    qmlRegisterType<ChannelProperty>("Zelkor", 1, 0, "ChannelProperty");
    qmlRegisterType<FloatingGaugesPresenter>("Zelkor", 1, 0, "FloatingGaugesPresenter");
    // A plain value, not a QML element: the meta-type entry lets it travel in a QVariant or a
    // queued signal.
    qRegisterMetaType<GpxPoint>("GpxPoint");
    qmlRegisterType<GpxFileParser>("Zelkor", 1, 0, "GpxFileParser");
    qmlRegisterType<PlotConfig>("Zelkor", 1, 0, "PlotConfig");
    qmlRegisterType<PlotAxisConfig>("Zelkor", 1, 0, "PlotAxisConfig");
    qmlRegisterType<PlotSeriesConfig>("Zelkor", 1, 0, "PlotSeriesConfig");
    qmlRegisterType<PlotXYView>("Zelkor", 1, 0, "PlotXYView");
    qmlRegisterType<StaticPlotPresenter>("Zelkor", 1, 0, "StaticPlotPresenter");
    // QML uses a different name from the class here; renaming the string breaks QML files that use
    // it.
    qmlRegisterType<HighlighterWrapper>("Zelkor", 1, 0, "ExprHighlighter");
}
