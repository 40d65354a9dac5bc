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
        configPresenter: App.config
        catalogue: App.channelManager
        settings: App.settingsPresenter
        accessPresenter: App.access
        help: App.helpPresenter
        realtimeData: App.realtimeChannelData
        loggerPresenter: App.dataLoggerPresenter
        anchors.fill: parent
        anchors.margins: Style.dimensionPadding
        configRoot: App.config.clientRoot
        // ConfigurationPresenter.Client
        configType: 3
        configPath: "math.groups"
        groupsColumnWidth: 200
        expressionsColumnWidth: 260
        configColumnWidth: 560
        showTimePlot: true
        liveExpressionEdit: true
        liveExpressionDebounceMs: 500
        localCompileMessages: App.mathsPresenter
                              ? App.mathsPresenter.mathCompileMessages : ({})
    }
}
