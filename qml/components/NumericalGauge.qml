import QtQuick
import Zelkor 1.0
import Zelkor.UIComponents

// The numeric cell of a data grid: the channel's name and units over its live value.
Item {
    id: root
    property int uiLayer: 1
    property var channelId: 0
    property var syncChannelId: 0
    property bool showSyncIcon: false
    property int decimalPlaces: App.channelManager && Number(channelId) !== 0
                                ? App.channelManager.decPlaces(channelId) : 0
    property bool dynamicFontSize: false
    property string customLabel: ""
    property bool showUnits: false
    property string path: ""
    readonly property real aspectRatio: 3

    readonly property var catalogue: App.channelManager
    readonly property string channelName: customLabel !== "" ? customLabel
                                          : (catalogue && Number(channelId) !== 0 ? catalogue.name(channelId) : "")

    implicitWidth: 240
    implicitHeight: implicitWidth / aspectRatio

    RealtimeChannelValueModel {
        id: valueModel
        realTimeDataSource: App.realtimeChannelData
        channelId: Number(root.channelId)
    }

    HoverHandler { id: hover }

    Item {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 40
        ZkText {
            objectName: "numericalHeader"
            anchors.fill: parent
            anchors.leftMargin: Style.dimensionSpacing
            anchors.rightMargin: Style.dimensionSpacing
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            opacity: 0.5
            textFormat: Text.PlainText
            font.pixelSize: !root.dynamicFontSize ? 24
                            : (root.width > root.height ? root.height * 0.3 : root.width * 0.15)
            text: root.channelName + (valueModel.units !== "" ? " [" + valueModel.units + "]" : "")
        }
    }

    ZkText {
        objectName: "numericalValue"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: Style.dimensionSpacing
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        font.family: "Jetbrains Mono"
        font.bold: true
        font.pixelSize: root.dynamicFontSize ? Math.max(8, root.height / 2) : 48
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        textFormat: Text.PlainText
        text: valueModel.valid
              ? valueModel.displayValue + (root.showUnits && valueModel.units !== "" ? " " + valueModel.units : "")
              : "-"
    }

    ZkFontIconButton {
        objectName: "numericalEdit"
        anchors.top: parent.top
        anchors.right: parent.right
        visible: root.path !== "" && hover.hovered
        codePoint: FontIcons.edit
        toolTipText: qsTr("Edit")
        onClicked: settings.open()
    }

    // A channel dragged from the live lists onto the cell becomes its channel.
    DropArea {
        objectName: "cellDrop"
        anchors.fill: parent
        enabled: root.path !== ""
        keys: ["ZelkorID"]
        onDropped: (drop) => {
            const id = ChannelDrop.channelId(drop)
            if (id > 0) {
                drop.acceptProposedAction()
                settings.pick(id)
            }
        }
    }

    NumericalGaugeSettings {
        id: settings
        objectName: "numericalSettings"
        path: root.path
        channelId: root.channelId
    }
}
