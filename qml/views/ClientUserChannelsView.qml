pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zelkor 1.0
import Zelkor.UIComponents
import Zelkor.Misc

// The user's own channels and events of the client document ("userChannels"): the list of each
// kind with add and delete, and the fields of the selected entry. Every change is a command of the
// configuration presenter, so it can be undone (Ctrl+Z) and the catalogue takes the new
// definitions at once. Needs `App.config` and `App.channelManager`.
Item {
    id: view
    // 0: channels, 1: events.
    property int kind: 0
    readonly property string listPath: kind === 0 ? "userChannels.channels" : "userChannels.events"
    readonly property int selectedIndex: entryList.selectedIndex
    readonly property string entryPath: selectedIndex >= 0 && selectedIndex < entryList.count
                                        ? listPath + "[" + selectedIndex + "]" : ""
    readonly property var entry: entryPath.length > 0 && entryModel.valid && entryModel.data
                                 ? entryModel.data : null
    // ConfigurationCommand.Cmd numbers and the client document.
    readonly property int cmdAppend: 1
    readonly property int cmdRemove: 2
    readonly property int cmdEdit: 3
    readonly property int clientDocument: 3
    // Identifier bits of a user definition: version (24), user (28) and event (29).
    readonly property int versionBit: 1 << 24
    readonly property int userBit: 1 << 28
    readonly property int eventBit: 1 << 29

    implicitWidth: 1000
    implicitHeight: 640

    function modify(cmd, path, value) {
        App.config.modify(view, cmd, path, value, view.clientDocument)
    }
    // One more than the largest base identifier (bits 0 to 15) among all user channels and
    // events, so that a channel and an event never share a base identifier.
    function freshBaseId() {
        let largest = 0
        for (const path of ["userChannels.channels", "userChannels.events"]) {
            const n = App.config.size(path, view.clientDocument)
            for (let i = 0; i < n; ++i)
                largest = Math.max(largest,
                                   Number(App.config.read(path + "[" + i + "].id", view.clientDocument)) & 0xFFFF)
        }
        return largest + 1
    }
    function addEntry() {
        const base = freshBaseId()
        if (base > 0xFFFF)
            return
        const event = view.kind === 1
        const id = (base | view.versionBit | view.userBit | (event ? view.eventBit : 0)) >>> 0
        modify(cmdAppend, listPath, {
            id: id,
            name: event ? "New Event" : "New Channel",
            category: "User",
            color: "#FFFFFF"
        })
        entryList.selectedIndex = entryList.count - 1
    }
    function deleteEntry() {
        if (entryPath.length === 0)
            return
        modify(cmdRemove, entryPath, undefined)
        entryList.selectedIndex = Math.min(entryList.selectedIndex, entryList.count - 1)
    }
    function field(name, fallback) {
        return entry && entry[name] !== undefined ? entry[name] : fallback
    }
    function write(name, value) {
        if (entryPath.length > 0 && field(name, undefined) !== value)
            modify(cmdEdit, entryPath + "." + name, value)
    }
    function writeNumber(name, text, integer) {
        const value = Number(String(text).trim())
        if (String(text).trim().length > 0 && isFinite(value))
            write(name, integer ? Math.max(0, Math.round(value)) : value)
    }

    ConfigListModel {
        id: entries
        root: App.config.clientRoot
        path: view.listPath
    }
    ConfigModel {
        id: entryModel
        root: App.config.clientRoot
        path: view.entryPath
    }

    Shortcut {
        sequences: ["Ctrl+Z"]
        onActivated: App.config.undo(view)
    }
    Shortcut {
        sequences: ["Ctrl+Y", "Ctrl+Shift+Z"]
        onActivated: App.config.redo(view)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing

        ZkText {
            objectName: "userChannelsTitle"
            text: qsTr("User Channels")
            font.pixelSize: Style.fontSizeNormalPx + 4
        }
        ZkTabBar {
            objectName: "kindBar"
            Layout.fillWidth: true
            currentIndex: view.kind
            ZkTabButton {
                objectName: "channelsTab"
                text: qsTr("Channels")
                onClicked: view.kind = 0
            }
            ZkTabButton {
                objectName: "eventsTab"
                text: qsTr("Events")
                onClicked: view.kind = 1
            }
        }

        // Two panes side by side: the list at a fixed width, the fields of the entry beside it.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                id: listPane
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 280
                spacing: Style.dimensionSpacing
                DragDropItemList {
                    id: entryList
                    configPresenter: App.config
                    objectName: "userChannelList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    listModel: entries
                    configType: view.clientDocument
                    key: "UserChannel"
                    function labelFetcher(modelItem) {
                        const name = modelItem && modelItem.name !== undefined
                                     ? String(modelItem.name) : ""
                        return name.length > 0 ? name : qsTr("Unnamed")
                    }
                }
                ZkButton {
                    objectName: "addUserChannel"
                    Layout.fillWidth: true
                    text: view.kind === 0 ? qsTr("Add Channel") : qsTr("Add Event")
                    enabled: entries.valid
                    onClicked: view.addEntry()
                }
                ZkConfirmButton {
                    objectName: "deleteUserChannel"
                    Layout.fillWidth: true
                    text: view.kind === 0 ? qsTr("Delete Channel") : qsTr("Delete Event")
                    enabled: view.entryPath.length > 0
                    onConfirmed: view.deleteEntry()
                }
            }

            GridLayout {
                objectName: "userChannelFields"
                anchors.left: listPane.right
                anchors.leftMargin: Style.dimensionSpacing * 2
                anchors.right: parent.right
                anchors.top: parent.top
                visible: view.entry !== null
                columns: 2
                columnSpacing: Style.dimensionSpacing * 2
                rowSpacing: Style.dimensionSpacing

                ZkText {
                    objectName: "userChannelId"
                    Layout.columnSpan: 2
                    textFormat: Text.PlainText
                    text: qsTr("ID") + ": " + Number(view.field("id", 0))
                          + " (0x" + (Number(view.field("id", 0)) >>> 0).toString(16).toUpperCase() + ")"
                }
                ZkTextInput {
                    objectName: "nameField"
                    Layout.fillWidth: true
                    label: qsTr("Name")
                    labelWidth: 110
                    text: String(view.field("name", ""))
                    onEditingFinished: view.write("name", text)
                }
                ZkTextInput {
                    objectName: "abbreviationField"
                    Layout.fillWidth: true
                    label: qsTr("Abbreviation")
                    labelWidth: 110
                    text: String(view.field("abbreviation", ""))
                    onEditingFinished: view.write("abbreviation", text)
                }
                ZkTextInput {
                    objectName: "unitsField"
                    Layout.fillWidth: true
                    label: qsTr("Units")
                    labelWidth: 110
                    text: String(view.field("units", ""))
                    onEditingFinished: view.write("units", text)
                }
                ZkTextInput {
                    objectName: "quantityField"
                    Layout.fillWidth: true
                    label: qsTr("Quantity")
                    labelWidth: 110
                    text: String(view.field("quantity", ""))
                    onEditingFinished: view.write("quantity", text)
                }
                ZkTextInput {
                    objectName: "categoryField"
                    Layout.fillWidth: true
                    label: qsTr("Category")
                    labelWidth: 110
                    text: String(view.field("category", ""))
                    onEditingFinished: view.write("category", text)
                }
                ZkColorEdit {
                    objectName: "colorField"
                    Layout.fillWidth: true
                    label: qsTr("Color")
                    labelWidth: 110
                    color: String(view.field("color", "#FFFFFF"))
                    onAccepted: view.write("color", text)
                }
                Repeater {
                    model: [
                        { key: "displayMin", label: qsTr("Display Min") },
                        { key: "displayMax", label: qsTr("Display Max") },
                        { key: "warningMin", label: qsTr("Warning Min") },
                        { key: "warningMax", label: qsTr("Warning Max") }
                    ]
                    ZkTextInput {
                        required property var modelData
                        objectName: modelData.key + "Field"
                        Layout.fillWidth: true
                        label: modelData.label
                        labelWidth: 110
                        validator: DoubleValidator { }
                        text: String(Number(view.field(modelData.key, 0)))
                        onEditingFinished: view.writeNumber(modelData.key, text, false)
                    }
                }
                ZkTextInput {
                    objectName: "decPlacesField"
                    Layout.fillWidth: true
                    label: qsTr("Decimal Places")
                    labelWidth: 110
                    validator: IntValidator { bottom: 0; top: 9 }
                    text: String(Number(view.field("decPlaces", 0)))
                    onEditingFinished: view.writeNumber("decPlaces", text, true)
                }
                ZkCheckBox {
                    objectName: "interpolateBox"
                    text: qsTr("Interpolate")
                    checked: Boolean(view.field("interpolate", false))
                    onToggled: view.write("interpolate", checked)
                }
            }
        }
    }
}
