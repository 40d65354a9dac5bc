import QtQuick
import QtQuick.Controls.Basic

// A menu that highlights its last highlighted entry again when it reopens.
Menu {
    id: menu
    property bool rememberPosition: true
    property int _lastIndex: -1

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
    onAboutToShow: width = Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                    widestEntry() + leftPadding + rightPadding)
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
