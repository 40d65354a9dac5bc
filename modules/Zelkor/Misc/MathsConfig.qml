pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor.Presenter
import Zelkor.View
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents
import "MathsConfigRules.js" as Rules

// The maths editor: groups of expressions, each expression's inputs, evaluation mode, text and
// output channel. Every edit is a path command on the configuration presenter, so it is undoable;
// the compile messages come back through localCompileMessages once the configuration is pushed.
// Needs the configuration presenter and the channel catalogue; uses the settings (the kept
// selection), the access levels, the help, the live values and the data logger when its host
// hands them in.
Item {
    id: mathsConfig
    required property ConfigurationPresenter configPresenter
    property var catalogue: null
    property var settings: null
    property var accessPresenter: null
    property var help: null
    property var realtimeData: null
    property var loggerPresenter: null
    property var configRoot: configPresenter.root
    // ConfigurationPresenter.ConfigType: Function 1, Client 3.
    property int configType: 1
    property string configPath: "math.groups"
    property int groupsColumnWidth: 200
    property int expressionsColumnWidth: 260
    property int configColumnWidth: 560
    property bool showTimePlot: false
    property bool liveExpressionEdit: false
    property int liveExpressionDebounceMs: 500
    // Compile messages by output channel identifier in decimal.
    property var localCompileMessages: ({})
    // An item with `channelId` in and `displayValue`, `valid`, `stale` and `timedOut` out.
    property Component channelValueItemComponent: Qt.createComponent("MathsChannelValue.qml")
    readonly property Component timePlotComponent: Qt.createComponent("MathsConfigTimePlot.qml")
    // The expression the text editor is bound to, and whether the view is writing its text.
    property string expressionEditBoundPath: ""
    property bool expressionEditSyncing: false

    // ConfigurationCommand.Cmd numbers.
    readonly property int cmdAppend: 1
    readonly property int cmdRemove: 2
    readonly property int cmdEdit: 3
    readonly property int cmdResize: 4
    readonly property int cmdMove: 8

    readonly property string mathPath: configPath.replace(/\.groups$/, "")
    readonly property bool hasSettings: settings !== null && settings !== undefined
    property int localGroupIndex: 0
    property int localExpressionIndex: 0
    readonly property int storedGroupIndex: hasSettings ? settings.mathGroupIndex
                                                        : localGroupIndex
    readonly property int storedExpressionIndex: hasSettings ? settings.mathExpressionIndex
                                                             : localExpressionIndex
    readonly property int groupIndex: storedGroupIndex >= 0 && storedGroupIndex < groupsModel.length
                                      ? storedGroupIndex : -1
    readonly property int expressionIndex: groupIndex >= 0 && storedExpressionIndex >= 0
                                           && storedExpressionIndex < expressionsModel.length
                                           ? storedExpressionIndex : -1
    readonly property string groupPath: groupIndex >= 0 ? configPath + "[" + groupIndex + "]" : ""
    readonly property string expressionsPath: groupPath.length > 0 ? groupPath + ".expressions" : ""
    readonly property string expressionPath: expressionIndex >= 0
                                             ? expressionsPath + "[" + expressionIndex + "]" : ""
    readonly property var expression: expressionModel.valid && expressionModel.data
                                      ? expressionModel.data : null
    readonly property int evaluationMode: expression ? Number(expression.evaluationMode) : 0
    readonly property int errorChannelIndex: expression ? Number(expression.errorChannelIndex) : 0
    readonly property var outputChannelId: expression ? Number(expression.outputChannelId) >>> 0 : 0
    readonly property string modelExpressionText: expression && expression.expression !== undefined
                                                  ? String(expression.expression) : ""
    // The inputs as plain records, rebuilt whenever the inputs model changes.
    property var inputs: []
    readonly property var variableNames: Rules.variableNames(inputs)
    readonly property bool timePlotShown: Rules.timePlotShown(showTimePlot, inputs.length)
    readonly property var timePlotIds: Rules.timePlotIds(outputChannelId,
                                                         inputs.map(input => input.channelId))
    readonly property var enumEntries: catalogue
        ? Rules.enumLookupEntries(inputs, id => catalogue.channelHasEnumValues(id),
                                  id => catalogue.name(id))
        : []
    readonly property var compileStatus: Rules.compileStatus(
        localCompileMessages, outputChannelId,
        compileErrorValue.item && compileErrorValue.item.valid
            ? compileErrorValue.item.displayValue : "",
        errorChannelIndex)
    readonly property color variableColor: highlighter.variableColor
    // Whether the editor holds typed text that is not written yet.
    property bool commitPending: false

    implicitWidth: groupsColumnWidth + expressionsColumnWidth + configColumnWidth
                   + Style.dimensionSpacing * 4
    implicitHeight: 640

    function modify(cmd, path, value) {
        configPresenter.modify(mathsConfig, cmd, path, value, mathsConfig.configType)
    }
    function edit(path, value) {
        modify(cmdEdit, path, value)
    }

    function setGroupIndex(index) {
        if (hasSettings)
            settings.mathGroupIndex = index
        else
            localGroupIndex = index
    }
    function setExpressionIndex(index) {
        if (hasSettings)
            settings.mathExpressionIndex = index
        else
            localExpressionIndex = index
    }
    // A group the user chooses; another group than the kept one starts at its first expression.
    function selectGroup(index) {
        if (index === storedGroupIndex)
            return
        setGroupIndex(index)
        setExpressionIndex(0)
    }
    function selectExpression(index) {
        if (index !== storedExpressionIndex)
            setExpressionIndex(index)
    }

    function addGroup() {
        modify(cmdAppend, configPath, {})
        edit(configPath + "[-1].name", "New Group")
        setGroupIndex(-1)
        setGroupIndex(groupsModel.length - 1)
        setExpressionIndex(0)
    }
    function deleteGroup() {
        if (groupPath.length === 0)
            return
        const index = groupIndex
        modify(cmdRemove, groupPath, undefined)
        setGroupIndex(Math.min(index, groupsModel.length - 1))
        setExpressionIndex(0)
    }
    function usedErrorChannelIndices() {
        const used = []
        const groups = configPresenter.size(configPath, configType)
        for (let g = 0; g < groups; ++g) {
            const list = configPath + "[" + g + "].expressions"
            const n = configPresenter.size(list, configType)
            for (let e = 0; e < n; ++e)
                used.push(Number(configPresenter.read(list + "[" + e + "].errorChannelIndex",
                                                      configType)))
        }
        return used
    }
    function addExpression() {
        if (expressionsPath.length === 0)
            return
        const index = Rules.nextErrorChannelIndex(usedErrorChannelIndices())
        modify(cmdAppend, expressionsPath, {})
        edit(expressionsPath + "[-1].name", "New Expression")
        edit(expressionsPath + "[-1].errorChannelIndex", index)
        setExpressionIndex(-1)
        setExpressionIndex(expressionsModel.length - 1)
    }
    function deleteExpression() {
        if (expressionPath.length === 0)
            return
        const index = expressionIndex
        commitNow()
        modify(cmdRemove, expressionPath, undefined)
        setExpressionIndex(Math.min(index, expressionsModel.length - 1))
    }
    function setInputCount(count) {
        if (expressionPath.length > 0)
            modify(cmdResize, expressionPath + ".inputs", count)
    }
    function inputPath(index) {
        return expressionPath + ".inputs[" + index + "]"
    }
    // The picker has written the channel; the variable takes the channel's own name.
    function inputChannelPicked(index, channelId) {
        edit(inputPath(index) + ".name",
             channelId !== 0 && catalogue ? catalogue.variableName(channelId) : "")
    }

    function rebuildInputs() {
        const list = []
        for (let i = 0; i < inputsModel.length; ++i) {
            const base = inputPath(i)
            list.push({ name: String(configPresenter.read(base + ".name", configType) ?? ""),
                        channelId: Number(configPresenter.read(base + ".channelId",
                                                               configType)) >>> 0,
                        generateDerivative: !!configPresenter.read(base + ".generateDerivative",
                                                                   configType) })
        }
        inputs = expressionPath.length > 0 ? list : []
    }

    // ---- Live expression editing ----
    function readExpressionText(path) {
        if (path.length === 0)
            return ""
        const text = configPresenter.read(path + ".expression", configType)
        return text === undefined || text === null ? "" : String(text)
    }
    function setEditorText(text) {
        commitTimer.stop()
        commitPending = false
        if (editor.text === text)
            return
        expressionEditSyncing = true
        editor.text = text
        expressionEditSyncing = false
    }
    function commitNow() {
        commitTimer.stop()
        if (!commitPending)
            return
        commitPending = false
        const path = Rules.commitPath(expressionEditBoundPath)
        if (path.length > 0)
            edit(path, editor.text)
    }
    // Follows the selection and the document: the text typed for one expression is written there
    // before the editor moves on to another.
    function syncEditor() {
        if (expressionEditBoundPath !== expressionPath) {
            commitNow()
            expressionEditBoundPath = expressionPath
            setEditorText(readExpressionText(expressionPath))
            return
        }
        if (Rules.editorTakesModelText(editor.textArea.activeFocus, editor.text,
                                       expressionEditBoundPath, expressionPath))
            setEditorText(modelExpressionText)
    }
    function editorTextEdited() {
        if (expressionEditSyncing)
            return
        commitPending = true
        if (liveExpressionEdit)
            commitTimer.restart()
        Qt.callLater(updateCompletion)
    }

    // ---- Completion ----
    property var completionCandidates: []
    property int completionCursor: -1
    function updateCompletion() {
        const area = editor.textArea
        if (!area.activeFocus) {
            closeCompletion()
            return
        }
        const at = Rules.completionWord(area.text, area.cursorPosition)
        completionCandidates = Rules.completionCandidates(at.word, highlighter.completionWords,
                                                          variableNames)
        completionCursor = area.cursorPosition
        if (completionCandidates.length > 0) {
            completionList.currentIndex = 0
            completionPopup.open()
        } else {
            completionPopup.close()
        }
    }
    function closeCompletion() {
        completionPopup.close()
        completionCandidates = []
    }
    function insertCompletion(index) {
        if (index < 0 || index >= completionCandidates.length)
            return
        const area = editor.textArea
        const at = Rules.completionWord(area.text, area.cursorPosition)
        const insert = Rules.completionInsertText(completionCandidates[index])
        closeCompletion()
        area.remove(at.start, at.end)
        area.insert(at.start, insert)
        area.cursorPosition = at.start + insert.length
    }
    function insertEnumValue(value) {
        const area = editor.textArea
        area.insert(area.cursorPosition, String(value))
        area.forceActiveFocus()
    }

    onExpressionPathChanged: {
        rebuildInputs()
        syncEditor()
    }
    onModelExpressionTextChanged: syncEditor()
    Component.onCompleted: {
        rebuildInputs()
        syncEditor()
    }
    Component.onDestruction: commitNow()

    function openHelp() {
        if (help)
            help.open("functions/maths")
    }
    Shortcut {
        sequence: "F1"
        enabled: mathsConfig.visible
        onActivated: mathsConfig.openHelp()
    }

    Timer {
        id: commitTimer
        interval: mathsConfig.liveExpressionDebounceMs
        repeat: false
        onTriggered: mathsConfig.commitNow()
    }

    ConfigListModel {
        id: groupsModel
        root: mathsConfig.configRoot
        path: mathsConfig.configPath
    }
    ConfigModel {
        id: groupModel
        root: mathsConfig.configRoot
        path: mathsConfig.groupPath
    }
    ConfigListModel {
        id: expressionsModel
        root: mathsConfig.configRoot
        path: mathsConfig.expressionsPath
    }
    ConfigModel {
        id: expressionModel
        root: mathsConfig.configRoot
        path: mathsConfig.expressionPath
    }
    ConfigListModel {
        id: inputsModel
        root: mathsConfig.configRoot
        path: mathsConfig.expressionPath.length > 0 ? mathsConfig.expressionPath + ".inputs" : ""
        onModelReset: mathsConfig.rebuildInputs()
        onRowsInserted: mathsConfig.rebuildInputs()
        onRowsRemoved: mathsConfig.rebuildInputs()
        onDataChanged: mathsConfig.rebuildInputs()
        onLengthChanged: mathsConfig.rebuildInputs()
    }
    ConfigModel {
        id: mathModel
        root: mathsConfig.configRoot
        path: mathsConfig.mathPath
    }
    // The device's compile message for this expression, used while the evaluator has none.
    Loader {
        id: compileErrorValue
        active: mathsConfig.expressionPath.length > 0
        sourceComponent: mathsConfig.channelValueItemComponent
        onLoaded: {
            item.realtimeData = Qt.binding(() => mathsConfig.realtimeData)
            item.channelId = Qt.binding(() => Rules.compileErrorChannelId(
                ZelkorIds.idMathCompileError1, mathsConfig.errorChannelIndex))
        }
    }

    ExprHighlighter {
        id: highlighter
        textDocument: editor.textArea.textDocument
        variableNames: mathsConfig.variableNames
    }

    RowLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing * 2

        // ---- Groups ----
        ColumnLayout {
            Layout.preferredWidth: mathsConfig.groupsColumnWidth
            Layout.maximumWidth: mathsConfig.groupsColumnWidth
            Layout.fillHeight: true
            spacing: Style.dimensionSpacing
            ZkText {
                text: qsTr("Groups")
                font.bold: true
            }
            DragDropItemList {
                id: groupList
                configPresenter: mathsConfig.configPresenter
                objectName: "groupList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                listModel: groupsModel
                key: "MathGroup"
                configType: mathsConfig.configType
                function labelFetcher(modelItem) {
                    const name = modelItem && modelItem.name !== undefined ? String(modelItem.name)
                                                                           : ""
                    return name.length > 0 ? name : qsTr("Group")
                }
                function itemMoved(oldIndex, newIndex) {
                    mathsConfig.modify(mathsConfig.cmdMove, mathsConfig.configPath + "[" + oldIndex + "]", newIndex)
                    mathsConfig.setGroupIndex(newIndex)
                }
                onCurrentIndexChanged: if (currentIndex >= 0) mathsConfig.selectGroup(currentIndex)
            }
            Binding {
                target: groupList
                property: "currentIndex"
                value: mathsConfig.groupIndex
            }
            Flow {
                Layout.fillWidth: true
                spacing: Style.dimensionSpacing
                ZkButton {
                    objectName: "addGroupButton"
                    text: qsTr("Add Group")
                    onClicked: mathsConfig.addGroup()
                }
                ZkButton {
                    objectName: "deleteGroupButton"
                    text: qsTr("Delete Group")
                    enabled: mathsConfig.groupPath.length > 0
                    onClicked: mathsConfig.deleteGroup()
                }
                LoadConfigIconButton {
                    configuration: mathsConfig.configPresenter
                    objectName: "importGroupButton"
                    codePoint: FontIcons.file_open
                    toolTipText: qsTr("Import Group")
                    enabled: mathsConfig.groupPath.length > 0
                    path: mathsConfig.groupPath
                    configType: mathsConfig.configType
                    nameFilters: [qsTr("Math Expression Group Files (*.mathexprg)")]
                }
                SaveConfigIconButton {
                    configuration: mathsConfig.configPresenter
                    objectName: "saveGroupButton"
                    codePoint: FontIcons.save
                    toolTipText: qsTr("Save Group")
                    enabled: mathsConfig.groupPath.length > 0
                    path: mathsConfig.groupPath
                    configType: mathsConfig.configType
                    nameFilters: [qsTr("Math Expression Group Files (*.mathexprg)")]
                }
            }
            ZkTextInput {
                objectName: "versionField"
                Layout.fillWidth: true
                visible: !!mathsConfig.accessPresenter && mathsConfig.accessPresenter.developer
                label: qsTr("Version")
                text: mathModel.valid && mathModel.data ? String(mathModel.data.version ?? 0) : "0"
                validator: IntValidator { bottom: 0 }
                onEditingFinished: mathsConfig.edit(mathsConfig.mathPath + ".version", Number(text))
            }
        }

        // ---- Expressions of the group ----
        ColumnLayout {
            Layout.preferredWidth: mathsConfig.expressionsColumnWidth
            Layout.maximumWidth: mathsConfig.expressionsColumnWidth
            Layout.fillHeight: true
            spacing: Style.dimensionSpacing
            enabled: mathsConfig.groupPath.length > 0
            ZkTextInput {
                objectName: "groupNameField"
                Layout.fillWidth: true
                label: qsTr("Group")
                text: groupModel.valid && groupModel.data ? String(groupModel.data.name ?? "") : ""
                onEditingFinished: if (mathsConfig.groupPath.length > 0)
                                       mathsConfig.edit(mathsConfig.groupPath + ".name", text)
            }
            DragDropItemList {
                id: expressionList
                configPresenter: mathsConfig.configPresenter
                objectName: "expressionList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                listModel: expressionsModel
                key: "MathExpression"
                configType: mathsConfig.configType
                function labelFetcher(modelItem) {
                    const name = modelItem && modelItem.name !== undefined ? String(modelItem.name)
                                                                           : ""
                    return name.length > 0 ? name : qsTr("Expression")
                }
                function itemMoved(oldIndex, newIndex) {
                    mathsConfig.commitNow()
                    mathsConfig.modify(mathsConfig.cmdMove, mathsConfig.expressionsPath + "[" + oldIndex + "]", newIndex)
                    mathsConfig.setExpressionIndex(newIndex)
                }
                onCurrentIndexChanged: if (currentIndex >= 0) mathsConfig.selectExpression(currentIndex)
            }
            Binding {
                target: expressionList
                property: "currentIndex"
                value: mathsConfig.expressionIndex
            }
            Flow {
                Layout.fillWidth: true
                spacing: Style.dimensionSpacing
                ZkButton {
                    objectName: "addExpressionButton"
                    text: qsTr("Add Expression")
                    onClicked: mathsConfig.addExpression()
                }
                ZkButton {
                    objectName: "deleteExpressionButton"
                    text: qsTr("Delete Expression")
                    enabled: mathsConfig.expressionPath.length > 0
                    onClicked: mathsConfig.deleteExpression()
                }
                LoadConfigIconButton {
                    configuration: mathsConfig.configPresenter
                    objectName: "importExpressionButton"
                    codePoint: FontIcons.file_open
                    toolTipText: qsTr("Import Expression")
                    enabled: mathsConfig.expressionPath.length > 0
                    path: mathsConfig.expressionPath
                    configType: mathsConfig.configType
                    nameFilters: [qsTr("Math Expression Files (*.mathexpr)")]
                }
                SaveConfigIconButton {
                    configuration: mathsConfig.configPresenter
                    objectName: "saveExpressionButton"
                    codePoint: FontIcons.save
                    toolTipText: qsTr("Save Expression")
                    enabled: mathsConfig.expressionPath.length > 0
                    path: mathsConfig.expressionPath
                    configType: mathsConfig.configType
                    nameFilters: [qsTr("Math Expression Files (*.mathexpr)")]
                }
            }
        }

        // ---- The selected expression ----
        Flickable {
            id: configFlick
            Layout.preferredWidth: mathsConfig.configColumnWidth
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: configColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            enabled: mathsConfig.expressionPath.length > 0
            ScrollBar.vertical: ZkScrollBar {}

            ColumnLayout {
                id: configColumn
                width: configFlick.width - Style.dimensionScrollGutter
                spacing: Style.dimensionSpacing

                RowLayout {
                    Layout.fillWidth: true
                    ZkTextInput {
                        objectName: "expressionNameField"
                        Layout.fillWidth: true
                        label: qsTr("Name")
                        text: mathsConfig.expression ? String(mathsConfig.expression.name ?? "") : ""
                        onEditingFinished: if (mathsConfig.expressionPath.length > 0)
                                               mathsConfig.edit(mathsConfig.expressionPath + ".name", text)
                    }
                    ZkFontIconButton {
                        objectName: "helpButton"
                        codePoint: FontIcons.help
                        toolTipText: qsTr("Help (F1)")
                        enabled: true
                        onConfirmed: mathsConfig.openHelp()
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    ZkComboBox {
                        objectName: "evaluationModeBox"
                        Layout.fillWidth: true
                        label: qsTr("Evaluation")
                        model: [qsTr("Continuous"), qsTr("On Event")]
                        currentIndex: mathsConfig.evaluationMode === 1 ? 1 : 0
                        onActivated: (index) => mathsConfig.edit(mathsConfig.expressionPath + ".evaluationMode",
                                                          index)
                    }
                    ZkFilterComboBox {
                        objectName: "evaluateOnPicker"
                        Layout.fillWidth: true
                        visible: mathsConfig.evaluationMode === 1
                        label: qsTr("Evaluate On")
                        model: mathsConfig.catalogue ? mathsConfig.catalogue.allEvents : null
                        textRole: "name"
                        valueRole: "channelId"
                        selectedValue: mathsConfig.expression
                                       ? Number(mathsConfig.expression.evaluationEventId) >>> 0 : 0
                        onValueChanged: (value) => mathsConfig.edit(
                            mathsConfig.expressionPath + ".evaluationEventId", Number(value) >>> 0)
                    }
                    ZkFilterComboBox {
                        objectName: "resetOnPicker"
                        Layout.fillWidth: true
                        visible: mathsConfig.evaluationMode !== 1
                        label: qsTr("Reset On")
                        model: mathsConfig.catalogue ? mathsConfig.catalogue.allEvents : null
                        textRole: "name"
                        valueRole: "channelId"
                        selectedValue: mathsConfig.expression
                                       ? Number(mathsConfig.expression.totalTimeResetEventId) >>> 0 : 0
                        onValueChanged: (value) => mathsConfig.edit(
                            mathsConfig.expressionPath + ".totalTimeResetEventId", Number(value) >>> 0)
                    }
                }
                ZkComboBox {
                    objectName: "inputCountBox"
                    Layout.fillWidth: true
                    label: qsTr("Input Count")
                    model: Rules.inputCountNames
                    currentIndex: Math.min(mathsConfig.inputs.length, Rules.inputCountNames.length - 1)
                    onActivated: (index) => mathsConfig.setInputCount(index)
                }
                Repeater {
                    objectName: "inputRows"
                    model: inputsModel
                    delegate: RowLayout {
                        id: inputRow
                        required property int index
                        readonly property var record: index < mathsConfig.inputs.length
                                                      ? mathsConfig.inputs[index] : null
                        objectName: "inputRow"
                        Layout.fillWidth: true
                        spacing: Style.dimensionSpacing
                        ConfigChannelPicker {
                            objectName: "inputChannelPicker"
                            Layout.fillWidth: true
                            configuration: mathsConfig.configPresenter
                            channelCatalogue: mathsConfig.catalogue
                            root: mathsConfig.configRoot
                            path: mathsConfig.inputPath(inputRow.index)
                            configType: mathsConfig.configType
                            onValueChanged: (value) => mathsConfig.inputChannelPicked(inputRow.index,
                                                                               Number(value) >>> 0)
                        }
                        ZkTextInput {
                            objectName: "variableNameField"
                            Layout.preferredWidth: 150
                            text: inputRow.record ? inputRow.record.name : ""
                            placeholderText: qsTr("variable")
                            validator: RegularExpressionValidator {
                                regularExpression: /^[a-zA-Z_][a-zA-Z0-9_]*$/
                            }
                            textField.font.bold: true
                            textField.color: mathsConfig.variableColor
                            onEditingFinished: if (acceptable)
                                                   mathsConfig.edit(mathsConfig.inputPath(inputRow.index) + ".name",
                                                             text)
                        }
                        ZkCheckBox {
                            objectName: "derivativeBox"
                            text: qsTr("Derivative")
                            checked: inputRow.record ? inputRow.record.generateDerivative : false
                            onToggled: mathsConfig.edit(mathsConfig.inputPath(inputRow.index)
                                                 + ".generateDerivative", checked)
                        }
                        Loader {
                            id: inputValue
                            objectName: "inputValue"
                            Layout.preferredWidth: 90
                            sourceComponent: mathsConfig.channelValueItemComponent
                            onLoaded: {
                                item.realtimeData = Qt.binding(() => mathsConfig.realtimeData)
                                item.channelId = Qt.binding(
                                    () => inputRow.record ? inputRow.record.channelId : 0)
                            }
                            ZkText {
                                anchors.fill: parent
                                horizontalAlignment: Text.AlignRight
                                verticalAlignment: Text.AlignVCenter
                                visible: inputValue.item !== null && inputValue.item.valid
                                text: visible ? inputValue.item.displayValue : ""
                                color: !visible ? Style.colorForeground
                                     : inputValue.item.timedOut ? Style.colorChannelTimedOut
                                     : inputValue.item.stale ? Style.colorChannelStale
                                     : Style.colorForeground
                            }
                        }
                    }
                }

                ZkText {
                    text: qsTr("Expression")
                    font.bold: true
                }
                ZkMultiLineInput {
                    id: editor
                    objectName: "expressionEditor"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 180
                    textArea.font.family: "monospace"
                    textArea.font.pixelSize: Style.fontSizeCodePx
                    tabOverride: (event) => {
                        if (!completionPopup.opened)
                            return false
                        mathsConfig.insertCompletion(completionList.currentIndex)
                        return true
                    }
                    returnOverride: tabOverride
                    upOverride: (event) => {
                        if (!completionPopup.opened)
                            return false
                        completionList.currentIndex = Math.max(0, completionList.currentIndex - 1)
                        return true
                    }
                    downOverride: (event) => {
                        if (!completionPopup.opened)
                            return false
                        completionList.currentIndex = Math.min(completionList.count - 1,
                                                               completionList.currentIndex + 1)
                        return true
                    }
                    escapeOverride: (event) => {
                        if (!completionPopup.opened)
                            return false
                        mathsConfig.closeCompletion()
                        return true
                    }
                    onEditingFinished: mathsConfig.commitNow()
                    Connections {
                        target: editor.textArea
                        function onTextChanged() { mathsConfig.editorTextEdited() }
                        function onEditingFinished() { mathsConfig.commitNow() }
                        function onActiveFocusChanged() {
                            if (!editor.textArea.activeFocus)
                                mathsConfig.closeCompletion()
                        }
                        function onCursorPositionChanged() {
                            Qt.callLater(() => {
                                if (completionPopup.opened
                                        && editor.textArea.cursorPosition !== mathsConfig.completionCursor)
                                    mathsConfig.closeCompletion()
                            })
                        }
                    }

                    Popup {
                        id: completionPopup
                        objectName: "completionPopup"
                        readonly property rect cursorRect: editor.textArea.cursorRectangle
                        readonly property point cursorAt: editor.textArea.mapToItem(
                            editor, cursorRect.x, cursorRect.y + cursorRect.height)
                        readonly property real wanted: Math.min(220, mathsConfig.completionCandidates.length
                                                                * 28 + 2)
                        readonly property real roomBelow: mathsConfig.height - editor.mapToItem(
                            mathsConfig, 0, cursorAt.y).y
                        parent: editor
                        x: Math.max(0, Math.min(cursorAt.x, editor.width - width))
                        y: roomBelow >= wanted ? cursorAt.y : cursorAt.y - cursorRect.height - wanted
                        width: Math.min(520, editor.width)
                        height: wanted
                        padding: 1
                        focus: false
                        closePolicy: Popup.NoAutoClose
                        background: Rectangle {
                            color: Style.colorBackgroundAlt
                            border.color: Style.colorBorder
                        }
                        contentItem: ListView {
                            id: completionList
                            objectName: "completionList"
                            clip: true
                            model: mathsConfig.completionCandidates
                            boundsBehavior: Flickable.StopAtBounds
                            highlightMoveDuration: 0
                            ScrollBar.vertical: ZkScrollBar {}
                            delegate: Rectangle {
                                required property int index
                                required property string modelData
                                objectName: "completionRow"
                                width: ListView.view.width
                                height: 28
                                color: index === completionList.currentIndex ? Style.colorPrimary
                                                                              : "transparent"
                                ZkText {
                                    anchors.fill: parent
                                    anchors.leftMargin: Style.dimensionPadding * 2
                                    verticalAlignment: Text.AlignVCenter
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.family: "monospace"
                                    text: parent.modelData
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: mathsConfig.insertCompletion(parent.index)
                                }
                            }
                        }
                    }
                }

                RowLayout {
                    objectName: "enumLookup"
                    Layout.fillWidth: true
                    visible: mathsConfig.enumEntries.length > 0
                    ZkComboBox {
                        id: enumChannelBox
                        objectName: "enumChannelBox"
                        Layout.fillWidth: true
                        label: qsTr("Enum Lookup")
                        model: mathsConfig.enumEntries.map(entry => entry.label)
                    }
                    ZkComboBox {
                        id: enumValueBox
                        objectName: "enumValueBox"
                        readonly property var values: mathsConfig.enumEntries.length > 0
                            && mathsConfig.catalogue
                            ? mathsConfig.catalogue.enumValuesForChannel(mathsConfig.enumEntries[
                                Math.max(0, Math.min(enumChannelBox.currentIndex,
                                                     mathsConfig.enumEntries.length - 1))].channelId)
                            : []
                        Layout.fillWidth: true
                        model: values.map(value => value.value + ": " + value.name)
                    }
                    ZkButton {
                        objectName: "enumInsertButton"
                        text: qsTr("Insert")
                        enabled: enumValueBox.currentIndex >= 0
                                 && enumValueBox.currentIndex < enumValueBox.values.length
                        onClicked: mathsConfig.insertEnumValue(
                            enumValueBox.values[enumValueBox.currentIndex].value)
                    }
                }

                ConfigChannelPicker {
                    objectName: "outputChannelPicker"
                    Layout.fillWidth: true
                    configuration: mathsConfig.configPresenter
                    channelCatalogue: mathsConfig.catalogue
                    root: mathsConfig.configRoot
                    path: mathsConfig.expressionPath
                    idName: "outputChannelId"
                    configType: mathsConfig.configType
                    label: qsTr("Output Channel")
                }
                Loader {
                    id: outputValue
                    Layout.fillWidth: true
                    Layout.preferredHeight: outputValueText.visible ? outputValueText.implicitHeight : 0
                    sourceComponent: mathsConfig.channelValueItemComponent
                    onLoaded: {
                        item.realtimeData = Qt.binding(() => mathsConfig.realtimeData)
                        item.channelId = Qt.binding(() => mathsConfig.outputChannelId)
                    }
                    ZkText {
                        id: outputValueText
                        objectName: "outputValueText"
                        visible: outputValue.item !== null && outputValue.item.valid
                        text: qsTr("Current Output Value: ")
                              + (visible ? outputValue.item.displayValue : "")
                        color: !visible ? Style.colorForeground
                             : outputValue.item.timedOut ? Style.colorChannelTimedOut
                             : outputValue.item.stale ? Style.colorChannelStale
                             : Style.colorForeground
                    }
                }
                ZkText {
                    objectName: "compileStatus"
                    Layout.fillWidth: true
                    visible: mathsConfig.compileStatus.kind !== "none"
                    text: mathsConfig.compileStatus.text
                    color: mathsConfig.compileStatus.error ? Style.colorError : Style.colorGood
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
                Loader {
                    objectName: "timePlotLoader"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 220
                    visible: active
                    active: mathsConfig.timePlotShown
                    // Made from its file: a component of this file is bound to its context,
                    // which a Loader of Qt 6.4 refuses to create in its own.
                    sourceComponent: mathsConfig.timePlotComponent
                    onLoaded: {
                        item.objectName = "timePlot"
                        item.channelIds = Qt.binding(() => mathsConfig.timePlotIds)
                        item.loggerPresenter = Qt.binding(() => mathsConfig.loggerPresenter)
                        item.catalogue = Qt.binding(() => mathsConfig.catalogue)
                    }
                }
            }
        }
    }
}
