pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents

// The bookmarks of the running session: quick labels, the clip windows, the list, and a clip of the
// selected bookmark saved to a file or opened in Marivane. The main window shows it in a popup.
// Needs `App.sessionBookmarkPresenter` and `App.settingsPresenter`.
Item {
    id: root
    property int selectedRow: -1
    readonly property bool hasSelection: selectedRow >= 0 && selectedRow < bookmarkList.count

    implicitWidth: 560
    implicitHeight: 460

    function add(label) {
        const row = App.sessionBookmarkPresenter.addBookmark(label)
        if (row >= 0)
            root.selectedRow = row
    }
    // Whole seconds shown; a finished edit of 0 or more sets the window in milliseconds.
    function applySeconds(text, setter) {
        const seconds = Number(text)
        if (text.trim().length > 0 && isFinite(seconds) && seconds >= 0)
            setter(seconds * 1000)
    }
    function openSelected() {
        const message = App.sessionBookmarkPresenter.openBookmarkInMarivane(root.selectedRow)
        if (message.length > 0)
            ToastManager.show(message, ToastManager.Warning, 8000)
    }
    function folderUrl(path) {
        const text = String(path || "")
        if (text.length === 0)
            return ""
        return text.startsWith("file:") ? text : "file://" + (text.startsWith("/") ? "" : "/") + text
    }

    Connections {
        target: App.sessionBookmarkPresenter
        function onModelReset() { root.selectedRow = -1 }
        function onRowsRemoved(parent, first, last) {
            if (root.selectedRow >= first && root.selectedRow <= last)
                root.selectedRow = -1
            else if (root.selectedRow > last)
                root.selectedRow -= last - first + 1
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Style.dimensionSpacing * 2
        spacing: Style.dimensionSpacing

        ZkText {
            objectName: "title"
            text: qsTr("Session Bookmarks")
            font.pixelSize: Style.fontSizeExtraLargePx
            font.bold: true
        }
        ZkText {
            Layout.fillWidth: true
            text: qsTr("Mark moments while live data is logging. Save a clip around a bookmark, or open it in Marivane.")
            wrapMode: Text.WordWrap
            color: Style.colorForegroundDisabled
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Style.dimensionSpacing
            ZkButton {
                objectName: "addButton"
                text: qsTr("Add Bookmark")
                onClicked: root.add("")
            }
            ZkButton {
                objectName: "issueButton"
                text: qsTr("Issue")
                onClicked: root.add(qsTr("Issue"))
            }
            ZkButton {
                objectName: "pitButton"
                text: qsTr("Pit")
                onClicked: root.add(qsTr("Pit"))
            }
            ZkButton {
                objectName: "flagButton"
                text: qsTr("Flag")
                onClicked: root.add(qsTr("Flag"))
            }
            Item { Layout.fillWidth: true }
            ZkButton {
                objectName: "clearButton"
                text: qsTr("Clear All")
                enabled: bookmarkList.count > 0
                onClicked: App.sessionBookmarkPresenter.clearBookmarks()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Style.dimensionSpacing * 2
            ZkTextInput {
                id: beforeInput
                objectName: "secondsBefore"
                Layout.preferredWidth: 200
                label: qsTr("Seconds before")
                text: String(Math.round(App.sessionBookmarkPresenter.preWindowMs / 1000))
                validator: IntValidator { bottom: 0 }
                onEditingFinished: {
                    root.applySeconds(text, v => App.sessionBookmarkPresenter.set_preWindowMs(v))
                    text = Qt.binding(() => String(Math.round(
                                                       App.sessionBookmarkPresenter.preWindowMs / 1000)))
                }
            }
            ZkTextInput {
                id: afterInput
                objectName: "secondsAfter"
                Layout.preferredWidth: 200
                label: qsTr("Seconds after")
                text: String(Math.round(App.sessionBookmarkPresenter.postWindowMs / 1000))
                validator: IntValidator { bottom: 0 }
                onEditingFinished: {
                    root.applySeconds(text, v => App.sessionBookmarkPresenter.set_postWindowMs(v))
                    text = Qt.binding(() => String(Math.round(
                                                       App.sessionBookmarkPresenter.postWindowMs / 1000)))
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Style.colorBackground
            border.color: Style.colorBorderAlt

            ListView {
                id: bookmarkList
                objectName: "bookmarkList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: App.sessionBookmarkPresenter
                currentIndex: root.selectedRow
                ScrollBar.vertical: ZkScrollBar {}

                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string label
                    required property string displayTime
                    objectName: "bookmark" + index
                    width: ListView.view.width
                    height: 32
                    color: index === root.selectedRow ? Style.menuHighlightColour
                         : rowArea.containsMouse ? Style.colorHoverHighlight : "transparent"

                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.selectedRow = row.index
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Style.dimensionSpacing * 2
                        anchors.rightMargin: Style.dimensionSpacing
                        spacing: Style.dimensionSpacing * 2
                        ZkText {
                            Layout.preferredWidth: 64
                            text: row.displayTime
                            font.bold: true
                        }
                        ZkText {
                            Layout.fillWidth: true
                            text: row.label
                            elide: Text.ElideRight
                        }
                        ZkFontIconButton {
                            objectName: "delete" + row.index
                            codePoint: FontIcons.delete_outline
                            toolTipText: qsTr("Remove bookmark")
                            onClicked: App.sessionBookmarkPresenter.removeBookmark(row.index)
                        }
                    }
                }
            }

            ZkText {
                objectName: "emptyHint"
                anchors.centerIn: parent
                visible: bookmarkList.count === 0
                text: qsTr("No bookmarks yet \u2014 press Ctrl+B while logging")
                color: Style.colorForegroundDisabled
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Style.dimensionSpacing
            Item { Layout.fillWidth: true }
            ZkButton {
                objectName: "saveClipButton"
                text: qsTr("Save Clip\u2026")
                enabled: root.hasSelection
                onClicked: {
                    const folder = root.folderUrl(App.settingsPresenter
                                                  ? App.settingsPresenter.read("logpath") : "")
                    if (folder.length > 0)
                        saveDialog.currentFolder = folder
                    saveDialog.open()
                }
            }
            ZkButton {
                objectName: "openButton"
                text: qsTr("Open in Marivane")
                enabled: root.hasSelection
                onClicked: root.openSelected()
            }
        }
    }

    ZkFileDialog {
        id: saveDialog
        objectName: "saveDialog"
        title: qsTr("Save bookmark clip")
        fileMode: ZkFileDialog.SaveFile
        nameFilters: [qsTr("Lattimerworks Log (*.lwl)"), qsTr("All files (*)")]
        defaultSuffix: "lwl"
        onAccepted: App.sessionBookmarkPresenter.saveBookmarkWindow(root.selectedRow, selectedFile)
    }
}
