import QtQuick
import QtQuick.Layouts
import Zelkor.Presenter
import Zelkor.UIComponents

// Both axes of a table, columns (x) above rows (y).
Item {
    id: axes
    property var model
    required property ConfigurationPresenter configuration
    // The channel catalogue (the application's channelManager); none leaves the list empty.
    property var channelCatalogue: null
    property var configRoot: configuration.root
    property int configType: 1
    readonly property alias xAxis: xSetup
    readonly property alias yAxis: ySetup
    signal tableSetupChanged()

    implicitWidth: 680
    implicitHeight: layout.implicitHeight

    ColumnLayout {
        id: layout
        anchors.fill: parent
        spacing: Style.dimensionIndent
        ZkTableAxisSetup {
            id: xSetup
            objectName: "xAxisSetup"
            Layout.fillWidth: true
            axis: ZkTableAxisSetup.AxisX
            model: axes.model
            configuration: axes.configuration
            channelCatalogue: axes.channelCatalogue
            configRoot: axes.configRoot
            configType: axes.configType
            onTableSetupChanged: axes.tableSetupChanged()
        }
        ZkTableAxisSetup {
            id: ySetup
            objectName: "yAxisSetup"
            Layout.fillWidth: true
            axis: ZkTableAxisSetup.AxisY
            model: axes.model
            configuration: axes.configuration
            channelCatalogue: axes.channelCatalogue
            configRoot: axes.configRoot
            configType: axes.configType
            onTableSetupChanged: axes.tableSetupChanged()
        }
    }
}
