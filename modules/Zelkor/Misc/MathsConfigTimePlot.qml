import QtQuick
import Zelkor.UIComponents

// The maths editor's preview: the data logger's recording of one expression's output and inputs,
// without the plot's own settings.
ZkDataLoggerTimePlot {
    id: plot
    // The output first, then the inputs; the plot has eight slots.
    property var channelIds: []

    hasSettings: false
    quickAddMode: true
    implicitHeight: 220
    backgroundColor: Style.colorBackground
    presenter: typeof dataLoggerPresenter !== "undefined" ? dataLoggerPresenter : null
    channelCatalogue: typeof channelManager !== "undefined" ? channelManager : null
    cursorValues: typeof dataLoggerPresenter !== "undefined" ? dataLoggerPresenter : null
    plottedIds: {
        const ids = []
        for (let i = 0; i < 8; ++i)
            ids.push(i < channelIds.length ? Number(channelIds[i]) >>> 0 : 0)
        return ids
    }
}
