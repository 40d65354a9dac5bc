import QtQuick
import Zelkor 1.0
import Zelkor.UIComponents
import Zelkor.Misc

// The application's maths editor: the client document's maths groups, committed while typing,
// with the evaluator's compile messages and a preview plot. Opened by URL inside a popup.
Item {
    id: view
    implicitWidth: 1100
    implicitHeight: 720

    MathsConfig {
        objectName: "mathsConfig"
        configPresenter: config
        catalogue: typeof channelManager !== "undefined" ? channelManager : null
        settings: typeof settingsPresenter !== "undefined" ? settingsPresenter : null
        accessPresenter: typeof access !== "undefined" ? access : null
        help: typeof helpPresenter !== "undefined" ? helpPresenter : null
        realtimeData: typeof realtimeChannelData !== "undefined" ? realtimeChannelData : null
        loggerPresenter: typeof dataLoggerPresenter !== "undefined" ? dataLoggerPresenter : null
        anchors.fill: parent
        anchors.margins: Style.dimensionPadding
        configRoot: config.clientRoot
        // ConfigurationPresenter.Client
        configType: 3
        configPath: "math.groups"
        groupsColumnWidth: 200
        expressionsColumnWidth: 260
        configColumnWidth: 560
        showTimePlot: true
        liveExpressionEdit: true
        liveExpressionDebounceMs: 500
        localCompileMessages: typeof mathsPresenter !== "undefined" && mathsPresenter
                              ? mathsPresenter.mathCompileMessages : ({})
    }
}
