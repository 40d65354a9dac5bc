pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents
import Zelkor.Shell

// The editor of one alert of the alerts view: name, "Enabled", "Play sound" and its conditions,
// each condition a channel, a comparison and a constant or a second channel, joined to the next
// by AND, OR or NOR.
Item {
    id: editor
    property Item view: null
    property string path: ""

    ConfigModel {
        id: alert
        root: App.config.clientRoot
        path: editor.path
    }
    ConfigListModel {
        id: conditions
        root: App.config.clientRoot
        path: editor.path !== "" ? editor.path + ".conditions" : ""
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing

        ZkTextInput {
            objectName: "alertNameInput"
            Layout.fillWidth: true
            label: "Name"
            text: alert.valid ? String(alert.data.name) : ""
            onEditingFinished: if (text !== String(alert.data.name))
                                   editor.view.edit(editor.path + ".name", text)
        }
        ZkCheckBox {
            objectName: "enabledBox"
            text: "Enabled"
            checked: alert.valid && alert.data.disabled !== true
            onToggled: editor.view.edit(editor.path + ".disabled", !checked)
        }
        ZkCheckBox {
            objectName: "soundBox"
            text: "Play sound"
            checked: alert.valid && alert.data.soundEnabled === true
            onToggled: editor.view.edit(editor.path + ".soundEnabled", checked)
        }
        RowLayout {
            ZkText {
                text: "Conditions"
                font.bold: true
                Layout.fillWidth: true
            }
            ZkButton {
                objectName: "addConditionButton"
                text: "Add Condition"
                onClicked: App.config.modify(editor.view, editor.view.cmdAppend,
                                         editor.path + ".conditions",
                                         { "comparison": 1, "logic": 1 },
                                         editor.view.clientDocument)
            }
        }
        ListView {
            id: conditionList
            objectName: "conditionList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Style.dimensionSpacing
            model: conditions
            delegate: ConditionRow {
                width: ListView.view.width
                view: editor.view
                last: index === conditionList.count - 1
            }
        }
    }
}
