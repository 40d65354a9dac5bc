pragma ComponentBehavior: Bound
import QtQuick
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents
import QtQuick.Controls.Basic
import Zelkor.Presenter

// A combo box that selects by value: the view binds selectedValue to its source of truth and acts
// on activated/valueChanged. The control never writes selectedValue, so a pick the view ignores
// snaps back once the current call stack has finished.
Item {
    id: root
    property var model: null
    property string textRole: "display"
    property string valueRole: "value"
    property var selectedValue
    property string label: ""
    property int labelWidth: label.length > 0 ? labelText.implicitWidth + Style.dimensionSpacing : 0
    property string initialFilterText: ""
    property int currentIndex: -1
    property string displayText: ""
    readonly property alias popupOpen: popup.opened
    readonly property alias filterModel: filter
    signal activated(int index)
    signal valueChanged(var value)

    function sourceRole(name) {
        return filter.roleNameToRole(name)
    }
    function sourceData(row, roleName) {
        const role = sourceRole(roleName)
        if (!model || row < 0 || role < 0 || row >= model.rowCount())
            return undefined
        return model.data(model.index(row, 0), role)
    }
    function resolve() {
        let row = -1
        const role = sourceRole(valueRole)
        if (model && selectedValue !== undefined && role >= 0) {
            const n = model.rowCount()
            for (let i = 0; i < n; ++i) {
                if (model.data(model.index(i, 0), role) == selectedValue) {
                    row = i
                    break
                }
            }
        }
        currentIndex = row
        refreshText()
    }
    function refreshText() {
        const text = sourceData(currentIndex, textRole)
        displayText = text === undefined || text === null ? "" : String(text)
    }
    function openPopup() {
        filterField.text = initialFilterText
        filter.pattern = initialFilterText
        popup.open()
        list.currentIndex = Math.max(0, filter.sourceRowToFilteredRow(currentIndex))
        filterField.forceActiveFocus()
    }
    function commit(filteredRow) {
        const row = filter.filteredRowToSourceRow(filteredRow)
        popup.close()
        if (row < 0)
            return
        const value = sourceData(row, valueRole)
        activated(row)
        valueChanged(value)
        Qt.callLater(resolve)
    }

    onSelectedValueChanged: resolve()
    onModelChanged: resolve()
    onValueRoleChanged: resolve()
    onTextRoleChanged: refreshText()
    Component.onCompleted: resolve()

    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onModelReset() { root.resolve() }
        function onLayoutChanged() { root.resolve() }
        function onRowsInserted() { root.resolve() }
        function onRowsRemoved() { root.resolve() }
        function onRowsMoved() { root.resolve() }
        function onDataChanged() { root.refreshText() }
    }

    ZizuDararUruvav {
        id: filter
        sourceModel: root.model
        filterTextRoleName: root.textRole
        ignoreEmptyRoleName: root.valueRole
        idRoleName: root.valueRole
        filterDelayMs: 0
        // Role names resolve only once the proxy has its source.
        onSourceModelChanged: root.resolve()
    }

    implicitWidth: Style.dimensionControlImplicitWidth + labelWidth
    implicitHeight: Style.dimensionControlImplicitHeight
    opacity: enabled ? 1 : Style.opacityDisabled

    ZkText {
        id: labelText
        text: root.label
        visible: root.label.length > 0
        width: root.labelWidth
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
    }

    Rectangle {
        id: box
        objectName: "box"
        anchors.fill: parent
        anchors.leftMargin: root.labelWidth
        color: Style.colorControl
        border.width: Style.dimensionControlBorderWidth
        border.color: box.activeFocus ? Style.colorPrimary : Style.colorBorderAlt
        activeFocusOnTab: true
        Keys.onReturnPressed: root.openPopup()
        Keys.onEnterPressed: root.openPopup()
        Keys.onSpacePressed: root.openPopup()

        ZkText {
            anchors.fill: parent
            anchors.leftMargin: Style.dimensionPadding + 2
            anchors.rightMargin: 22
            text: root.displayText
            color: boxArea.containsMouse ? Style.colorForegroundHover : Style.colorForeground
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        ZkText {
            anchors.right: parent.right
            anchors.rightMargin: Style.dimensionPadding
            anchors.verticalCenter: parent.verticalCenter
            text: FontIcons.expand_more
            font.family: Style.iconFontFamily
            font.pixelSize: 18
        }
        MouseArea {
            id: boxArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                box.forceActiveFocus()
                root.openPopup()
            }
        }
    }

    Popup {
        id: popup
        objectName: "filterPopup"
        readonly property real wanted: 300
        readonly property var window: root.Window.window
        width: Math.max(box.width, 220)
        height: wanted
        x: box.x
        y: {
            if (!window)
                return root.height
            const below = root.mapToItem(null, 0, root.height).y
            if (below + wanted <= window.height)
                return root.height
            return root.mapFromItem(null, 0, (window.height - wanted) / 2).y
        }
        modal: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        padding: Style.dimensionPadding
        background: Rectangle {
            color: Style.colorBackgroundAlt
            border.color: Style.colorBorder
        }

        ZkTextInput {
            id: filterField
            objectName: "filterField"
            label: qsTr("Filter")
            highlightOnFocus: true
            anchors { left: parent.left; right: parent.right; top: parent.top }
            onTextEdited: {
                filter.pattern = text
                list.currentIndex = 0
            }
            onAccepted: root.commit(list.currentIndex)
            textField.Keys.onUpPressed: list.currentIndex = Math.max(0, list.currentIndex - 1)
            textField.Keys.onDownPressed: list.currentIndex = Math.min(list.count - 1, list.currentIndex + 1)
        }
        ListView {
            id: list
            objectName: "filterList"
            anchors { left: parent.left; right: parent.right; top: filterField.bottom; bottom: parent.bottom; topMargin: Style.dimensionPadding }
            clip: true
            model: filter
            highlightMoveDuration: 0
            ScrollBar.vertical: ZkScrollBar {}
            delegate: Rectangle {
                id: row
                required property int index
                required property var model
                width: list.width
                height: Style.dimensionControlImplicitHeight
                color: ListView.isCurrentItem ? Style.menuHighlightColour
                     : rowArea.containsMouse ? Style.colorHoverHighlight : "transparent"
                ZkText {
                    anchors.fill: parent
                    anchors.leftMargin: Style.dimensionPadding + 2
                    text: row.model[root.textRole] !== undefined ? row.model[root.textRole] : ""
                    color: row.ListView.isCurrentItem ? Style.colorForegroundHover : Style.colorForeground
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.commit(row.index)
                }
            }
        }
    }
}
