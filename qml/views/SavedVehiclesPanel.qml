pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor.UIComponents
import Zelkor

// "Manage Saved Vehicles": vehicle names with their passwords, which every live link can pick.
// Needs `App.savedCredentialsModel`. The password is never shown: its field is
// masked and the list shows a fixed mask.
Item {
    id: root
    property int selectedRow: -1
    readonly property string mask: "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"

    implicitWidth: 360
    implicitHeight: 320

    ColumnLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing

        ZkText {
            objectName: "title"
            text: "Manage Saved Vehicles"
            font.bold: true
        }
        ZkTextInput {
            id: nameInput
            objectName: "nameInput"
            Layout.fillWidth: true
            label: "Vehicle Name"
            labelWidth: 110
        }
        ZkTextInput {
            id: passwordInput
            objectName: "passwordInput"
            Layout.fillWidth: true
            label: "Password"
            labelWidth: 110
            echoMode: TextInput.Password
        }
        RowLayout {
            Layout.fillWidth: true
            ZkButton {
                objectName: "saveButton"
                text: "Save"
                enabled: nameInput.text.trim().length > 0
                onClicked: {
                    App.savedCredentialsModel.add(nameInput.text.trim(), passwordInput.text)
                    nameInput.text = ""
                    passwordInput.text = ""
                }
            }
            ZkButton {
                objectName: "deleteButton"
                text: "Delete Selected"
                enabled: root.selectedRow >= 0 && list.count > 0
                onClicked: {
                    App.savedCredentialsModel.remove(root.selectedRow)
                    root.selectedRow = -1
                }
            }
        }
        ListView {
            id: list
            objectName: "vehicleList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: App.savedCredentialsModel
            ScrollBar.vertical: ZkScrollBar { }
            delegate: Rectangle {
                id: row
                required property int index
                required property string name
                required property string password
                objectName: "vehicleRow"
                width: ListView.view.width
                height: Style.dimensionControlImplicitHeight
                color: root.selectedRow === index ? Style.menuHighlightColour : "transparent"
                ZkText {
                    objectName: "vehicleName"
                    x: Style.dimensionPadding
                    width: parent.width / 2
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: row.name
                }
                ZkText {
                    objectName: "vehicleMask"
                    x: parent.width / 2
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: root.mask
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        root.selectedRow = row.index
                        nameInput.text = row.name
                        passwordInput.text = row.password
                    }
                }
            }
        }
    }
}
