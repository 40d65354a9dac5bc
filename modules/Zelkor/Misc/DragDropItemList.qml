pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Zelkor.Presenter
import Zelkor.UIComponents

// The elements of a configuration list (`listModel`, a ConfigListModel) as a list the user
// reorders by dragging (Move of the element to its new index: dropped on the upper half of an
// entry it goes before it, on the lower half after it) and edits through a context menu:
// "Cut", "Copy", "Paste" (after the element) and "Delete", or "Paste Here" while the list is empty.
// Every command runs on the document `configType` of `configPresenter`. Hosts override
// labelFetcher(modelItem) for the text of a row and itemMoved(oldIndex, newIndex) to move
// differently.
ListView {
    id: list
    required property ConfigurationPresenter configPresenter
    property var listModel: null
    // What a drag carries; a drop area accepting this key can take the element.
    property string key: "DragDropItem"
    // ConfigurationPresenter.ConfigType: Function 1, Client 3.
    property int configType: 1
    property alias selectedIndex: list.currentIndex
    readonly property string listPath: listModel ? String(listModel.path) : ""
    readonly property string selectedPath: elementPath(currentIndex)
    // ConfigurationCommand.Cmd numbers.
    readonly property int cmdRemove: 2
    readonly property int cmdCopy: 5
    readonly property int cmdPaste: 6
    readonly property int cmdMove: 8
    property int rowHeight: Style.dimensionControlImplicitHeight

    function labelFetcher(modelItem) {
        return modelItem && modelItem.name !== undefined ? String(modelItem.name) : ""
    }
    function itemMoved(oldIndex, newIndex) {
        configPresenter.modify(list, cmdMove, elementPath(oldIndex), newIndex, configType)
    }
    // Where the element at `from` goes when dropped at (x, y) of the content: before the entry
    // there when on its upper half, after it when on its lower half, as the index after the
    // move (one less when the element came from above). -1 off the entries.
    function dropIndex(from, x, y) {
        const target = indexAt(x, y)
        const entry = target >= 0 ? itemAtIndex(target) : null
        if (!entry)
            return -1
        const insertAt = y < entry.y + entry.height / 2 ? target : target + 1
        return from < insertAt ? insertAt - 1 : insertAt
    }
    function elementPath(index) {
        return listPath.length > 0 && index >= 0 && index < count
            ? listPath + "[" + index + "]" : ""
    }
    function copyItem(index) {
        const path = elementPath(index)
        if (path.length > 0)
            configPresenter.modify(list, cmdCopy, path, undefined, configType)
    }
    function deleteItem(index) {
        const path = elementPath(index)
        if (path.length === 0)
            return
        configPresenter.modify(list, cmdRemove, path, undefined, configType)
        if (currentIndex >= count)
            currentIndex = count - 1
    }
    function cutItem(index) {
        copyItem(index)
        deleteItem(index)
    }
    // After the element at index; index -1 appends (the empty list's "Paste Here").
    function pasteAt(index) {
        const path = index >= 0 ? elementPath(index) : listPath
        if (path.length > 0)
            configPresenter.modify(list, cmdPaste, path, undefined, configType)
    }

    model: listModel
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    currentIndex: -1
    highlightMoveDuration: 0
    ScrollBar.vertical: ZkScrollBar {}

    delegate: Item {
        id: row
        required property int index
        required property var model
        width: ListView.view ? ListView.view.width : 0
        height: list.rowHeight

        Rectangle {
            id: tile
            objectName: "dragDropTile"
            width: row.width
            height: row.height
            color: row.index === list.currentIndex ? Style.colorPrimary
                 : area.containsMouse ? Style.colorHoverHighlight : "transparent"
            opacity: area.drag.active ? 0.7 : 1
            Drag.active: area.drag.active
            Drag.keys: [list.key]
            Drag.source: row
            Drag.hotSpot.x: width / 2
            Drag.hotSpot.y: height / 2
            z: area.drag.active ? 10 : 0

            ZkText {
                objectName: "dragDropLabel"
                anchors.fill: parent
                anchors.leftMargin: Style.dimensionPadding * 2
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: list.labelFetcher(row.model)
            }
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            drag.target: tile
            drag.axis: Drag.YAxis
            onPressed: (mouse) => {
                list.currentIndex = row.index
                list.forceActiveFocus()
                if (mouse.button === Qt.RightButton) {
                    itemMenu.index = row.index
                    itemMenu.popup()
                }
            }
            onReleased: (mouse) => {
                if (!drag.active && tile.y === 0)
                    return
                // Where the pointer lets go: the tile trails it by the drag threshold.
                const at = area.mapToItem(list.contentItem, mouse.x, mouse.y)
                tile.x = 0
                tile.y = 0
                const to = list.dropIndex(row.index, at.x, at.y)
                if (to >= 0 && to !== row.index)
                    list.itemMoved(row.index, to)
            }
        }
    }

    // The empty list and the space below its rows.
    MouseArea {
        objectName: "dragDropEmptyArea"
        parent: list
        anchors.fill: parent
        z: -1
        acceptedButtons: Qt.RightButton
        onPressed: (mouse) => {
            if (list.count === 0 && list.listModel && list.listModel.valid)
                emptyMenu.popup()
        }
    }

    ZkMenu {
        id: itemMenu
        objectName: "dragDropItemMenu"
        property int index: -1
        ZkMenuItem { text: qsTr("Cut"); onTriggered: list.cutItem(itemMenu.index) }
        ZkMenuItem { text: qsTr("Copy"); onTriggered: list.copyItem(itemMenu.index) }
        ZkMenuItem { text: qsTr("Paste"); onTriggered: list.pasteAt(itemMenu.index) }
        ZkMenuItem { text: qsTr("Delete"); onTriggered: list.deleteItem(itemMenu.index) }
    }
    ZkMenu {
        id: emptyMenu
        objectName: "dragDropEmptyMenu"
        ZkMenuItem { text: qsTr("Paste Here"); onTriggered: list.pasteAt(-1) }
    }
}
