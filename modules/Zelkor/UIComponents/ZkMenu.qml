import QtQuick
import QtQuick.Controls.Basic

// A menu that highlights its last highlighted entry again when it reopens.
Menu {
    id: menu
    property bool rememberPosition: true
    property int _lastIndex: -1
    // Entries made on demand: a component of ZkMenuEntries, made into this menu's entries when it
    // first opens or createEntries() is called. A window's menus hold over a hundred entries,
    // none of them on screen until a menu opens.
    property Component entries: null
    property ZkMenuEntries _madeEntries: null
    readonly property bool entriesCreated: entries === null || _madeEntries !== null
    function createEntries() {
        if (entries === null || _madeEntries !== null)
            return
        _madeEntries = entries.createObject(menu)
        const made = _madeEntries.entries
        for (let i = 0; i < made.length; ++i) {
            // A submenu becomes an entry that opens it; anything else is an item of its own.
            if (typeof made[i].addItem === "function")
                addMenu(made[i])
            else
                addItem(made[i])
        }
    }

    onCurrentIndexChanged: {
        if (visible && currentIndex >= 0)
            _lastIndex = currentIndex
    }
    // As wide as its widest entry, so that no entry is cut off.
    function widestEntry() {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return widest
    }
    onAboutToShow: {
        createEntries()
        width = Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                    widestEntry() + leftPadding + rightPadding)
    }
    onOpened: {
        if (rememberPosition && _lastIndex >= 0 && _lastIndex < count)
            currentIndex = _lastIndex
    }

    // As wide as its widest entry, so that no entry is cut off.
    contentWidth: {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return widest
    }

    delegate: ZkMenuItem {}
    background: Rectangle {
        implicitWidth: 200
        color: Style.colorBackgroundAlt
        border.color: Style.colorBorder
        border.width: Style.dimensionControlBorderWidth
    }
}
