import QtQuick
import QtQuick.Layouts
import Zelkor 1.0
import Zelkor.UIComponents

// Picks the channel of a numeric data-grid cell, stored under the cell's path in the client
// document.
ZkPopup {
    id: settings
    property string path: ""
    property var channelId: 0

    width: 600
    height: 200
    modal: true

    function pick(id) {
        App.config.modify(ConfigurationCommand.Edit, path + ".numericalConfig.channelId", Number(id),
                      ConfigurationPresenter.Client)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing
        ZkText {
            font.bold: true
            font.pixelSize: Style.fontSizeHeaderPx
            text: qsTr("Numerical Gauge")
        }
        RowLayout {
            Layout.fillWidth: true
            ZkText { text: qsTr("Channel") }
            ChannelPicker {
                objectName: "numericalChannelPicker"
                Layout.fillWidth: true
                channelId: settings.channelId
                onPicked: (id) => settings.pick(id)
            }
        }
        Item { Layout.fillHeight: true }
    }
}
