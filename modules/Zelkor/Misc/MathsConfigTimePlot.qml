import QtQuick
import Zelkor.UIComponents

// The maths editor's preview: the data logger's recording of one expression's output and inputs,
// without the plot's own settings.
ZkDataLoggerTimePlot {
    id: plot
    // The output first, then the inputs; the plot has eight slots.
    property var channelIds: []
    // The data logger presenter; null shows nothing.
    property var loggerPresenter: null
    // The channel catalogue, which formats the legend's values.
    property var catalogue: null

    hasSettings: false
    quickAddMode: true
    implicitHeight: 220
    backgroundColor: Style.colorBackground
    presenter: plot.loggerPresenter
    channelCatalogue: plot.catalogue
    cursorValues: plot.loggerPresenter
    plottedIds: {
        const ids = []
        for (let i = 0; i < 8; ++i)
            ids.push(i < plot.channelIds.length ? Number(plot.channelIds[i]) >>> 0 : 0)
        return ids
    }
}
