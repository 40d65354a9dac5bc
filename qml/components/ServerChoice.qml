import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents
import "ServerPresets.js" as Presets

// A server choice: the regional presets of one service and "Custom", which alone enables the
// free host field. Picking a preset sets its host.
ColumnLayout {
    id: root
    property var presets: []
    property string host: ""
    // The width of the labels, to line them up with the fields around the choice.
    property int labelWidth: 110
    signal hostEdited(string host)
    // The "Custom" row, chosen by the user or by a host that no preset has.
    property bool customChosen: Presets.indexOfHost(presets, host) === presets.length
    spacing: Style.dimensionSpacing

    ZkComboBox {
        id: choice
        objectName: "serverChoice"
        Layout.fillWidth: true
        label: "Server"
        labelWidth: root.labelWidth
        model: Presets.labels(root.presets)
        currentIndex: root.customChosen ? root.presets.length
                                        : Presets.indexOfHost(root.presets, root.host)
        onActivated: (i) => {
            if (i < root.presets.length) {
                root.customChosen = false
                root.hostEdited(root.presets[i].host)
            } else {
                root.customChosen = true
            }
        }
    }
    ZkTextInput {
        objectName: "hostInput"
        Layout.fillWidth: true
        label: "Host"
        labelWidth: root.labelWidth
        enabled: root.enabled && root.customChosen
        text: root.host
        onEditingFinished: if (text !== root.host) root.hostEdited(text)
    }
}
