pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import QtCore
import Qt.labs.folderlistmodel
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents

// The application's file dialog, in its own dark style, for opening and saving. The file name
// field takes a name in the shown folder, a path relative to it or an absolute path ("~/" is the
// home folder); a name that is a folder, or ends with "/", opens that folder. A click on a file
// puts its name in the field, a double click chooses it; folders open on a double click. Saving
// adds `defaultSuffix` to a name without one. `selectedFile` and `currentFolder` are file URLs;
// `accepted` follows once `selectedFile` holds the choice, `rejected` when the dialog closes
// without one.
ZkPopup {
    id: dialog

    enum FileMode { OpenFile, OpenFiles, SaveFile }

    property string title: ""
    property int fileMode: ZkFileDialog.OpenFile
    property var nameFilters: []
    property int selectedNameFilterIndex: 0
    property string defaultSuffix: ""
    property url currentFolder
    property url selectedFile
    property var selectedFiles: []
    readonly property bool saving: fileMode === ZkFileDialog.SaveFile
    readonly property string folderPath: {
        const path = pathOf(currentFolder)
        return path.length > 0 ? path : pathOf(StandardPaths.writableLocation(StandardPaths.HomeLocation))
    }
    readonly property alias fileName: nameField.text
    property bool acceptedChoice: false

    signal accepted()
    signal rejected()

    width: Math.min(parent ? parent.width * 0.8 : 720, 720)
    height: Math.min(parent ? parent.height * 0.8 : 520, 520)
    closePolicy: Popup.CloseOnEscape

    // "file:///a%20b" -> "/a b"; a plain path stays as it is.
    function pathOf(url) {
        const text = String(url)
        if (text.length === 0)
            return ""
        if (!text.startsWith("file:"))
            return text
        return decodeURIComponent(text.replace(/^file:(\/\/)?/, ""))
    }
    function urlOf(path) {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }
    // "." and ".." resolved and repeated slashes dropped.
    function normalised(path) {
        const parts = []
        for (const part of path.split("/")) {
            if (part.length === 0 || part === ".")
                continue
            if (part === "..")
                parts.pop()
            else
                parts.push(part)
        }
        return "/" + parts.join("/")
    }
    function resolved(text) {
        const home = pathOf(StandardPaths.writableLocation(StandardPaths.HomeLocation))
        if (text === "~" || text.startsWith("~/"))
            return normalised(home + "/" + text.substring(1))
        if (text.startsWith("/"))
            return normalised(text)
        return normalised(folderPath + "/" + text)
    }
    function folderOf(path) {
        const cut = path.lastIndexOf("/")
        return cut > 0 ? path.substring(0, cut) : "/"
    }
    // The patterns of a filter such as "Data Log File (*.dlf)"; a bare "*.*" is its own pattern.
    function patternsOf(filter) {
        const text = String(filter || "")
        const open = text.lastIndexOf("(")
        const inner = open >= 0 && text.endsWith(")") ? text.substring(open + 1, text.length - 1) : text
        const patterns = inner.split(/\s+/).filter(p => p.length > 0)
        return patterns.length > 0 ? patterns : ["*"]
    }
    function isFolderHere(name) {
        for (let i = 0; i < folderModel.count; ++i) {
            if (folderModel.get(i, "fileName") === name)
                return folderModel.get(i, "fileIsDir")
        }
        return false
    }
    function enterFolder(path) {
        currentFolder = urlOf(normalised(path))
        fileList.currentIndex = -1
    }
    function choose() {
        const text = nameField.text.trim()
        if (text.length === 0)
            return false
        let path = resolved(text)
        if (text.endsWith("/") || (text.indexOf("/") < 0 && isFolderHere(text))) {
            enterFolder(path)
            nameField.text = ""
            return false
        }
        const base = path.substring(path.lastIndexOf("/") + 1)
        if (saving && defaultSuffix.length > 0 && base.indexOf(".") < 0)
            path += "." + defaultSuffix
        const folder = folderOf(path)
        if (folder !== folderPath)
            currentFolder = urlOf(folder)
        selectedFile = urlOf(path)
        selectedFiles = [selectedFile]
        acceptedChoice = true
        close()
        accepted()
        return true
    }

    onAboutToShow: {
        acceptedChoice = false
        nameField.text = ""
        fileList.currentIndex = -1
    }
    onOpened: nameField.textField.forceActiveFocus()
    onClosed: if (!acceptedChoice) rejected()

    FolderListModel {
        id: folderModel
        folder: dialog.urlOf(dialog.folderPath)
        showDirsFirst: true
        showDotAndDotDot: false
        showHidden: false
        nameFilters: dialog.patternsOf(dialog.nameFilters[filterBox.currentIndex])
        caseSensitive: false
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing

        ZkText {
            objectName: "fileDialogTitle"
            text: dialog.title
            font.bold: true
            Layout.rightMargin: 24
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Style.dimensionSpacing
            ZkFontIconButton {
                objectName: "fileDialogUp"
                codePoint: FontIcons.arrow_upward
                toolTipText: qsTr("Parent folder")
                enabled: dialog.folderPath !== "/"
                onConfirmed: dialog.enterFolder(dialog.folderOf(dialog.folderPath))
            }
            ZkTextInput {
                id: folderField
                objectName: "fileDialogFolder"
                Layout.fillWidth: true
                text: dialog.folderPath
                textField.onAccepted: dialog.enterFolder(dialog.resolved(folderField.text))
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Style.colorLayer1
            border.color: Style.colorBorderAlt
            border.width: 1
            ListView {
                id: fileList
                objectName: "fileDialogList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: folderModel
                currentIndex: -1
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ZkScrollBar {}
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string fileName
                    required property bool fileIsDir
                    objectName: "fileDialogEntry_" + fileName
                    width: ListView.view.width
                    height: Style.dimensionControlImplicitHeight
                    color: ListView.isCurrentItem ? Style.menuHighlightColour
                         : rowMouse.containsMouse ? Style.colorHoverHighlight : "transparent"
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Style.dimensionPadding
                        spacing: Style.dimensionPadding
                        ZkText {
                            text: row.fileIsDir ? FontIcons.folder : FontIcons.description
                            font.family: Style.iconFontFamily
                            font.pixelSize: 16
                            color: row.fileIsDir ? Style.colorWarning : Style.colorForeground
                        }
                        ZkText {
                            Layout.fillWidth: true
                            text: row.fileName
                            elide: Text.ElideRight
                        }
                    }
                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            fileList.currentIndex = row.index
                            // A folder's name is no file name.
                            if (!row.fileIsDir)
                                nameField.text = row.fileName
                        }
                        onDoubleClicked: {
                            if (row.fileIsDir) {
                                dialog.enterFolder(dialog.folderPath + "/" + row.fileName)
                            } else {
                                nameField.text = row.fileName
                                dialog.choose()
                            }
                        }
                    }
                }
            }
            ZkText {
                anchors.centerIn: parent
                visible: folderModel.status === FolderListModel.Ready && folderModel.count === 0
                text: qsTr("No files here")
                color: Style.colorForegroundDisabled
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Style.dimensionSpacing
            ZkTextInput {
                id: nameField
                objectName: "fileDialogName"
                Layout.fillWidth: true
                label: qsTr("File name")
                // Return and Enter both.
                textField.onAccepted: dialog.choose()
            }
            ZkComboBox {
                id: filterBox
                objectName: "fileDialogFilter"
                Layout.preferredWidth: 220
                visible: dialog.nameFilters.length > 0
                model: dialog.nameFilters
                currentIndex: Math.max(0, Math.min(dialog.selectedNameFilterIndex,
                                                   dialog.nameFilters.length - 1))
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Style.dimensionSpacing
            ZkButton {
                objectName: "fileDialogAccept"
                text: dialog.saving ? qsTr("Save") : qsTr("Open")
                enabled: nameField.text.trim().length > 0
                onClicked: dialog.choose()
            }
            ZkButton {
                objectName: "fileDialogCancel"
                text: qsTr("Cancel")
                onClicked: dialog.close()
            }
        }
    }
}
