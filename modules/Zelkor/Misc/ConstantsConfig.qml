pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import QtCore
import Zelkor.Presenter
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents
import "ConstantsConfigRules.js" as Rules

// The setup constants editor: sections of channel and value entries, edited through the
// configuration presenter's commands (so undoable), and import, replace and export of constants
// files through `yamlHelper`. Import and replace install a new document, which clears the undo
// history: both ask first, and only a confirmed choice reaches the presenter. Needs the
// configuration presenter and the channel catalogue its host hands in.
Item {
    id: constantsConfig
    required property ConfigurationPresenter configPresenter
    property var catalogue: null
    property var configRoot: configPresenter.root
    // ConfigurationPresenter.ConfigType: Function 1, Client 3.
    property int configType: 1
    property var yamlHelper: null
    property bool migrateLegacyFlatValues: false
    property int uiLayer: 1
    readonly property string sectionsPath: "setupConstants.sections"
    readonly property string entryDragKey: "ConstantEntry"
    readonly property string nameFilterYaml: qsTr("Setup constants (*.yaml *.yml)")
    readonly property string nameFilterAll: qsTr("All files (*)")

    property int selectedSectionIndex: 0
    readonly property int sectionIndex: selectedSectionIndex >= 0
                                        && selectedSectionIndex < sectionsModel.length
                                        ? selectedSectionIndex : -1
    readonly property bool hasSection: sectionIndex >= 0
    readonly property string sectionPath: hasSection ? sectionsPath + "[" + sectionIndex + "]" : ""
    readonly property string entriesPath: hasSection ? sectionPath + ".entries" : ""
    // The channel identifiers of the shown section, for the duplicate check.
    property var sectionChannelIds: []
    // What a confirmed import or replace will do: { kind: "import" | "replace", files }.
    property var pendingFileAction: null

    // ConfigurationCommand.Cmd numbers.
    readonly property int cmdAppend: 1
    readonly property int cmdRemove: 2
    readonly property int cmdEdit: 3
    readonly property int cmdMove: 8

    implicitWidth: 1100
    implicitHeight: 640

    function modify(cmd, path, value) {
        configPresenter.modify(constantsConfig, cmd, path, value, constantsConfig.configType)
    }
    function edit(path, value) {
        modify(cmdEdit, path, value)
    }
    function showError(text) {
        ToastManager.show(text, 2, 6000)
    }

    function rebuildSectionChannelIds() {
        const ids = []
        for (let i = 0; i < entriesModel.length; ++i)
            ids.push(Number(configPresenter.read(entriesPath + "[" + i + "].channelId",
                                                 configType)) >>> 0)
        sectionChannelIds = hasSection ? ids : []
    }
    function isAlreadyInSection(channelId) {
        return hasSection && Rules.isAlreadyInSection(sectionChannelIds, channelId)
    }

    function addSection() {
        modify(cmdAppend, sectionsPath, { "name": "New Section" })
        selectedSectionIndex = sectionsModel.length - 1
    }
    function deleteSection() {
        if (!hasSection)
            return
        modify(cmdRemove, sectionPath, undefined)
        selectedSectionIndex = -1
    }
    function addChannel(channelId) {
        const id = Number(channelId) >>> 0
        if (!hasSection || id === 0 || isAlreadyInSection(id))
            return
        modify(cmdAppend, entriesPath, { "channelId": id, "value": 0 })
    }
    function commitValue(entryPath, text) {
        const v = Rules.commitValue(text)
        if (v.valueFirst) {
            edit(entryPath + ".value", v.value)
            edit(entryPath + ".valueStr", v.valueStr)
        } else {
            edit(entryPath + ".valueStr", v.valueStr)
            edit(entryPath + ".value", v.value)
        }
    }
    function moveEntry(oldIndex, newIndex) {
        const target = Rules.moveTarget(oldIndex, newIndex, entriesModel.length)
        if (target < 0)
            return
        modify(cmdMove, entriesPath + "[" + oldIndex + "]", target)
    }

    // ---- Files ----
    function presenterAvailable() {
        if (yamlHelper)
            return true
        showError(qsTr("Constants are not available"))
        return false
    }
    function exportTo(file) {
        if (!presenterAvailable())
            return
        const result = yamlHelper.exportSetupConstantsYaml(String(file))
        if (result.length > 0)
            showError(result)
    }
    // The dialog's choice waits for the confirmation; nothing is read before it.
    function requestImport(files) {
        if (!presenterAvailable())
            return
        const list = []
        for (const file of files)
            list.push(String(file))
        if (list.length === 0)
            return
        pendingFileAction = { kind: "import", files: list }
        confirmFiles.message = qsTr("Import merges the constants of %n file(s) into the setup "
                                    + "constants. This cannot be undone.", "", list.length)
        confirmFiles.open()
    }
    function requestReplace(file) {
        if (!presenterAvailable())
            return
        pendingFileAction = { kind: "replace", files: [String(file)] }
        confirmFiles.message = qsTr("Replace all setup constants with the constants of this "
                                    + "file? This cannot be undone.")
        confirmFiles.open()
    }
    function runPendingFileAction() {
        const action = pendingFileAction
        pendingFileAction = null
        if (!action || !presenterAvailable())
            return
        if (action.kind === "import") {
            const result = yamlHelper.importSetupConstantsYaml(action.files)
            if (result.length > 0) {
                showError(result)
                return
            }
            if (!hasSection && sectionsModel.length > 0)
                selectedSectionIndex = 0
        } else {
            const result = yamlHelper.replaceSetupConstantsYaml(action.files[0])
            if (result.length > 0) {
                showError(result)
                return
            }
            selectedSectionIndex = sectionsModel.length > 0 ? 0 : -1
        }
    }

    function migrateLegacy() {
        if (!migrateLegacyFlatValues)
            return
        const legacy = configPresenter.read("setupConstants.constantChannelValues", configType)
        const section = Rules.legacySection(sectionsModel.length, legacy)
        if (!section)
            return
        modify(cmdAppend, sectionsPath, section)
        selectedSectionIndex = sectionsModel.length - 1
    }
    Component.onCompleted: {
        migrateLegacy()
        rebuildSectionChannelIds()
    }
    onEntriesPathChanged: rebuildSectionChannelIds()

    ConfigListModel {
        id: sectionsModel
        root: constantsConfig.configRoot
        path: constantsConfig.sectionsPath
    }
    ConfigModel {
        id: sectionModel
        root: constantsConfig.configRoot
        path: constantsConfig.sectionPath
    }
    ConfigListModel {
        id: entriesModel
        root: constantsConfig.configRoot
        path: constantsConfig.entriesPath
        onModelReset: constantsConfig.rebuildSectionChannelIds()
        onRowsInserted: constantsConfig.rebuildSectionChannelIds()
        onRowsRemoved: constantsConfig.rebuildSectionChannelIds()
        onDataChanged: constantsConfig.rebuildSectionChannelIds()
        onLengthChanged: constantsConfig.rebuildSectionChannelIds()
    }
    ZizuDararUruvav {
        id: channelFilter
        sourceModel: constantsConfig.catalogue ? constantsConfig.catalogue.allChannels : null
        filterTextRoleName: "name"
        // The catalogue's "no channel" row is nothing to add.
        idRoleName: "channelId"
        removedIds: [0]
        pattern: filterField.text
    }

    ZkFileDialog {
        id: exportDialog
        title: qsTr("Export Constants")
        fileMode: ZkFileDialog.SaveFile
        nameFilters: [constantsConfig.nameFilterYaml, constantsConfig.nameFilterAll]
        defaultSuffix: "yaml"
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: constantsConfig.exportTo(selectedFile)
    }
    ZkFileDialog {
        id: importDialog
        title: qsTr("Import Constants")
        fileMode: ZkFileDialog.OpenFiles
        nameFilters: [constantsConfig.nameFilterYaml, constantsConfig.nameFilterAll]
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: constantsConfig.requestImport(selectedFiles.length > 0 ? selectedFiles
                                                                           : [selectedFile])
    }
    ZkFileDialog {
        id: replaceDialog
        title: qsTr("Replace All Constants")
        fileMode: ZkFileDialog.OpenFile
        nameFilters: [constantsConfig.nameFilterYaml, constantsConfig.nameFilterAll]
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: constantsConfig.requestReplace(selectedFile)
    }
    ZkConfirmPopup {
        id: confirmFiles
        objectName: "confirmFiles"
        yesText: constantsConfig.pendingFileAction
                 && constantsConfig.pendingFileAction.kind === "replace" ? qsTr("Replace")
                                                                         : qsTr("Import")
        noText: qsTr("Cancel")
        onAccepted: constantsConfig.runPendingFileAction()
        onRejected: constantsConfig.pendingFileAction = null
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Style.dimensionSpacing
            ZkText {
                text: qsTr("Setup Constants")
                font.bold: true
                font.pixelSize: Style.fontSizeHeaderPx
            }
            Item { Layout.fillWidth: true }
            ZkButton {
                objectName: "importButton"
                text: qsTr("Import")
                onClicked: if (constantsConfig.presenterAvailable()) importDialog.open()
            }
            ZkButton {
                objectName: "replaceButton"
                text: qsTr("Replace\u2026")
                onClicked: if (constantsConfig.presenterAvailable()) replaceDialog.open()
            }
            ZkButton {
                objectName: "exportButton"
                text: qsTr("Export")
                onClicked: if (constantsConfig.presenterAvailable()) exportDialog.open()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Style.dimensionSpacing * 2

            // ---- Sections ----
            ColumnLayout {
                Layout.preferredWidth: 220
                Layout.maximumWidth: 220
                Layout.fillHeight: true
                spacing: Style.dimensionSpacing
                ZkText {
                    text: qsTr("Sections")
                    font.bold: true
                }
                DragDropItemList {
                    id: sectionList
                    configPresenter: constantsConfig.configPresenter
                    objectName: "sectionList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    listModel: sectionsModel
                    key: "ConstantSection"
                    configType: constantsConfig.configType
                    function labelFetcher(modelItem) {
                        const name = modelItem && modelItem.name !== undefined
                                     ? String(modelItem.name) : ""
                        return name.length > 0 ? name : qsTr("Section")
                    }
                    function itemMoved(oldIndex, newIndex) {
                        constantsConfig.modify(constantsConfig.cmdMove,
                                               constantsConfig.sectionsPath + "[" + oldIndex + "]",
                                               newIndex)
                        constantsConfig.selectedSectionIndex = newIndex
                    }
                    function deleteItem(index) {
                        const path = elementPath(index)
                        if (path.length === 0)
                            return
                        constantsConfig.modify(constantsConfig.cmdRemove, path, undefined)
                        constantsConfig.selectedSectionIndex = -1
                    }
                    onCurrentIndexChanged: if (currentIndex >= 0)
                                               constantsConfig.selectedSectionIndex = currentIndex
                }
                Binding {
                    target: sectionList
                    property: "currentIndex"
                    value: constantsConfig.sectionIndex
                }
                RowLayout {
                    Layout.fillWidth: true
                    ZkButton {
                        objectName: "addSectionButton"
                        text: qsTr("Add")
                        onClicked: constantsConfig.addSection()
                    }
                    ZkConfirmButton {
                        objectName: "deleteSectionButton"
                        text: qsTr("Delete")
                        enabled: constantsConfig.hasSection
                        confirmMessage: qsTr("Delete this section and its constants?")
                        onConfirmed: constantsConfig.deleteSection()
                    }
                }
            }

            // ---- The selected section ----
            ColumnLayout {
                objectName: "sectionColumn"
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: Style.dimensionSpacing
                enabled: constantsConfig.hasSection
                opacity: enabled ? 1 : 0.45

                ZkTextInput {
                    objectName: "sectionNameField"
                    Layout.fillWidth: true
                    label: qsTr("Section name")
                    text: sectionModel.valid && sectionModel.data
                          ? String(sectionModel.data.name ?? "") : ""
                    onEditingFinished: if (constantsConfig.hasSection)
                                           constantsConfig.edit(constantsConfig.sectionPath + ".name",
                                                                text)
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Style.dimensionSpacing
                    Item { Layout.preferredWidth: 24 }
                    ZkText {
                        Layout.fillWidth: true
                        text: qsTr("Channel")
                        color: Style.colorForegroundDisabled
                    }
                    ZkText {
                        Layout.preferredWidth: 140
                        text: qsTr("Value")
                        horizontalAlignment: Text.AlignRight
                        color: Style.colorForegroundDisabled
                    }
                    ZkText {
                        Layout.preferredWidth: 80
                        text: qsTr("Units")
                        color: Style.colorForegroundDisabled
                    }
                    Item { Layout.preferredWidth: 28 }
                }
                ListView {
                    id: entryList
                    objectName: "entryList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: entriesModel
                    boundsBehavior: Flickable.StopAtBounds
                    spacing: 2
                    ScrollBar.vertical: ZkScrollBar {}

                    delegate: Item {
                        id: entryRow
                        required property int index
                        required property var channelId
                        required property var value
                        required property var valueStr
                        required property string path
                        objectName: "entryRow"
                        width: ListView.view.width
                        height: Style.dimensionControlImplicitHeight

                        Rectangle {
                            anchors.fill: parent
                            color: entryDrop.containsDrag ? Style.colorHoverHighlight
                                                          : "transparent"
                        }
                        DropArea {
                            id: entryDrop
                            anchors.fill: parent
                            keys: [constantsConfig.entryDragKey]
                            onDropped: (drop) => {
                                const from = drop.source ? drop.source.entryIndex : -1
                                const to = Rules.dropIndex(entryRow.index,
                                                           drop.y < height / 2, from)
                                constantsConfig.moveEntry(from, to)
                            }
                        }
                        RowLayout {
                            anchors.fill: parent
                            spacing: Style.dimensionSpacing
                            Item {
                                id: grip
                                objectName: "entryGrip"
                                readonly property int entryIndex: entryRow.index
                                Layout.preferredWidth: 24
                                Layout.fillHeight: true
                                Drag.active: gripArea.drag.active
                                Drag.keys: [constantsConfig.entryDragKey]
                                Drag.source: grip
                                Drag.hotSpot.x: 12
                                Drag.hotSpot.y: height / 2
                                ZkText {
                                    anchors.centerIn: parent
                                    font.family: Style.iconFontFamily
                                    font.pixelSize: 18
                                    text: FontIcons.drag_indicator
                                    color: Style.colorForegroundDisabled
                                }
                                MouseArea {
                                    id: gripArea
                                    anchors.fill: parent
                                    drag.target: grip
                                    drag.axis: Drag.YAxis
                                    cursorShape: Qt.SizeVerCursor
                                    onReleased: {
                                        if (drag.active)
                                            grip.Drag.drop()
                                        grip.x = 0
                                        grip.y = 0
                                    }
                                }
                            }
                            ZkFilterComboBox {
                                objectName: "entryChannelBox"
                                Layout.fillWidth: true
                                model: channelFilter.sourceModel
                                textRole: "name"
                                valueRole: "channelId"
                                selectedValue: Number(entryRow.channelId) >>> 0
                                onValueChanged: (value) => constantsConfig.edit(
                                    entryRow.path + ".channelId",
                                    value === undefined || value === null ? 0
                                                                          : Number(value) >>> 0)
                            }
                            ZkTextInput {
                                objectName: "entryValueField"
                                Layout.preferredWidth: 140
                                horizontalAlignment: TextInput.AlignRight
                                text: Rules.displayValue(entryRow.value, entryRow.valueStr)
                                onEditingFinished: constantsConfig.commitValue(entryRow.path, text)
                            }
                            ZkText {
                                objectName: "entryUnits"
                                Layout.preferredWidth: 80
                                elide: Text.ElideRight
                                text: Rules.unitsText(entryRow.channelId,
                                                      (Number(entryRow.channelId) >>> 0) !== 0
                                                      && constantsConfig.catalogue
                                                      ? constantsConfig.catalogue.units(
                                                          Number(entryRow.channelId) >>> 0) : "")
                            }
                            ZkFontIconButton {
                                objectName: "entryDeleteButton"
                                Layout.preferredWidth: 28
                                codePoint: FontIcons.close
                                toolTipText: qsTr("Remove")
                                onConfirmed: constantsConfig.modify(constantsConfig.cmdRemove,
                                                                    entryRow.path, undefined)
                            }
                        }
                    }

                    ZkText {
                        objectName: "entriesHint"
                        anchors.centerIn: parent
                        visible: text.length > 0
                        color: Style.colorForegroundDisabled
                        text: !constantsConfig.hasSection ? qsTr("Select or add a section")
                            : entryList.count === 0 ? qsTr("Add channels from the list on the right")
                            : ""
                    }
                }
            }

            // ---- Add channel ----
            ColumnLayout {
                objectName: "addChannelPanel"
                Layout.preferredWidth: 280
                Layout.maximumWidth: 280
                Layout.fillHeight: true
                spacing: Style.dimensionSpacing
                enabled: constantsConfig.hasSection
                opacity: enabled ? 1 : 0.45
                ZkText {
                    text: qsTr("Add channel")
                    font.bold: true
                }
                ZkTextInput {
                    id: filterField
                    objectName: "channelFilterField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Filter\u2026")
                }
                ListView {
                    id: channelList
                    objectName: "addChannelList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: channelFilter
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ZkScrollBar {}
                    delegate: Rectangle {
                        id: channelRow
                        required property var channelId
                        required property string name
                        readonly property bool present: constantsConfig.sectionChannelIds
                                                        && constantsConfig.isAlreadyInSection(
                                                            channelRow.channelId)
                        objectName: "addChannelRow"
                        width: ListView.view.width
                        // The filter shows every row while its pattern is empty, the
                        // catalogue's "no channel" row too: that one is nothing to add.
                        visible: Number(channelRow.channelId) !== 0
                        height: visible ? Style.dimensionControlImplicitHeight : 0
                        color: rowArea.containsMouse && !present ? Style.colorHoverHighlight
                                                                 : "transparent"
                        opacity: present ? 0.45 : 1
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: Style.dimensionPadding * 2
                            spacing: Style.dimensionSpacing
                            ZkText {
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: channelRow.name
                            }
                            ZkText {
                                objectName: "presentMark"
                                visible: channelRow.present
                                text: "\u2713"
                                color: Style.colorGood
                            }
                            ZkFontIconButton {
                                objectName: "addChannelButton"
                                visible: !channelRow.present
                                codePoint: FontIcons.arrow_forward
                                toolTipText: qsTr("Add")
                                onConfirmed: constantsConfig.addChannel(channelRow.channelId)
                            }
                        }
                        MouseArea {
                            id: rowArea
                            anchors.fill: parent
                            anchors.rightMargin: 32
                            hoverEnabled: true
                            enabled: !channelRow.present
                            onClicked: constantsConfig.addChannel(channelRow.channelId)
                        }
                    }
                }
            }
        }
    }
}
