pragma ComponentBehavior: Bound
import QtQuick
import Zelkor.Presenter
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents

// Shows, stacks, times out and logs the toasts of ToastManager over the whole window. Each window
// has its own overlay, so every window shows every toast; its queue and log are its own.
Item {
    id: overlay

    property real notificationScale: 1.0
    readonly property int maxToasts: 5
    readonly property int maxLogEntries: 50
    property int unreadCount: 0
    property bool logOpen: false
    readonly property string badgeText: unreadCount > 9 ? "9+" : String(unreadCount)
    readonly property alias toasts: toastModel
    readonly property alias log: logModel

    // ToastManager.Type
    readonly property int typeSuccess: 0
    readonly property int typeWarning: 1
    readonly property int typeError: 2
    readonly property int typeInfo: 3

    readonly property color goodColor: Style.colorGood
    readonly property color warningColor: Style.colorWarning
    readonly property color errorColor: Style.colorError
    readonly property color infoColor: "#4fc3f7"
    readonly property color cardColor: "#282828"
    readonly property color foregroundColor: Style.colorForeground
    readonly property color mutedColor: Style.colorForegroundDisabled

    function scaled(v) {
        return v * notificationScale
    }

    function accentColor(type) {
        switch (type) {
        case typeSuccess: return goodColor
        case typeWarning: return warningColor
        case typeError: return errorColor
        default: return infoColor
        }
    }

    // Icon names of the icon font (FontIcons).
    function iconName(type) {
        switch (type) {
        case typeSuccess: return "check_circle"
        case typeWarning: return "warning"
        case typeError: return "error"
        default: return "info"
        }
    }

    function iconGlyph(type) {
        return FontIcons[iconName(type)]
    }

    function timeText() {
        return Qt.formatTime(new Date(), "hh:mm:ss")
    }

    function addToast(message, type, durationMs) {
        while (toastModel.count >= maxToasts)
            toastModel.remove(0)
        const uid = Date.now().toString() + Math.floor(Math.random() * 1000000000).toString()
        toastModel.append({ message: message, toastType: type, durationMs: durationMs, uid: uid })
        if (type === typeWarning || type === typeError) {
            while (logModel.count >= maxLogEntries)
                logModel.remove(0)
            logModel.append({ logMessage: message, logType: type, logTime: timeText() })
            if (!logOpen)
                unreadCount += 1
        }
        // Nothing to wait for: a toast without duration is gone at once.
        if (durationMs <= 0)
            removeToast(uid)
    }

    function removeToast(uid) {
        for (let i = 0; i < toastModel.count; ++i) {
            if (toastModel.get(i).uid === uid) {
                toastModel.remove(i)
                return
            }
        }
    }

    function setLogOpen(open) {
        logOpen = open
        if (open)
            unreadCount = 0
    }

    function clearLog() {
        logModel.clear()
    }

    ListModel { id: toastModel }
    ListModel { id: logModel }

    Connections {
        target: ToastManager
        function onToastRequested(message, type, durationMs) {
            overlay.addToast(message, type, durationMs)
        }
    }

    // While the log is open, a click anywhere else closes it.
    MouseArea {
        objectName: "logDismissArea"
        anchors.fill: parent
        visible: overlay.logOpen
        onPressed: overlay.setLogOpen(false)
    }

    Column {
        id: toastColumn
        objectName: "toastColumn"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: overlay.scaled(16)
        anchors.bottomMargin: overlay.scaled(40)
        width: overlay.scaled(320)
        spacing: overlay.scaled(6)

        add: Transition {
            ParallelAnimation {
                NumberAnimation {
                    property: "x"; from: toastColumn.width + overlay.scaled(24); to: 0
                    duration: 240; easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    property: "opacity"; from: 0; to: 1
                    duration: 160; easing.type: Easing.InQuad
                }
            }
        }
        move: Transition {
            NumberAnimation { properties: "x,y"; duration: 200; easing.type: Easing.OutQuad }
        }

        Repeater {
            model: toastModel
            delegate: Rectangle {
                id: card
                objectName: "toastCard"
                required property string message
                required property int toastType
                required property int durationMs
                required property string uid
                readonly property color accent: overlay.accentColor(toastType)

                width: toastColumn.width
                height: Math.max(messageText.implicitHeight, overlay.scaled(18)) + overlay.scaled(20)
                color: overlay.cardColor
                radius: overlay.scaled(4)
                border.width: 1
                border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.35)

                Timer {
                    id: lifetime
                    interval: Math.max(card.durationMs, 0)
                    running: true
                    onTriggered: overlay.removeToast(card.uid)
                }

                Rectangle {
                    width: overlay.scaled(4)
                    anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                    color: card.accent
                    radius: card.radius
                }

                Text {
                    id: icon
                    anchors { left: parent.left; leftMargin: overlay.scaled(12); verticalCenter: parent.verticalCenter }
                    width: overlay.scaled(18)
                    height: overlay.scaled(18)
                    text: overlay.iconGlyph(card.toastType)
                    font.family: Style.iconFontFamily
                    color: card.accent
                    font.pixelSize: Math.round(overlay.scaled(16))
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                Text {
                    id: messageText
                    anchors {
                        left: icon.right; leftMargin: overlay.scaled(10)
                        right: closeButton.left; rightMargin: overlay.scaled(8)
                        verticalCenter: parent.verticalCenter
                    }
                    objectName: "toastText"
                    text: card.message
                    // Messages carry outside text (a server's error): never markup to render or
                    // images to fetch.
                    textFormat: Text.PlainText
                    color: overlay.foregroundColor
                    wrapMode: Text.WordWrap
                    font.pixelSize: Math.round(overlay.scaled(13))
                    lineHeight: 1.3
                }

                Text {
                    id: closeButton
                    objectName: "toastClose"
                    anchors { right: parent.right; rightMargin: overlay.scaled(8); verticalCenter: parent.verticalCenter }
                    text: FontIcons.close
                    font.family: Style.iconFontFamily
                    font.pixelSize: Math.round(overlay.scaled(16))
                    color: closeArea.containsMouse ? overlay.foregroundColor : overlay.mutedColor
                    MouseArea {
                        id: closeArea
                        anchors.fill: parent
                        anchors.margins: -overlay.scaled(4)
                        hoverEnabled: true
                        onClicked: {
                            lifetime.stop()
                            overlay.removeToast(card.uid)
                        }
                    }
                }

                Rectangle {
                    anchors { left: parent.left; leftMargin: 1; bottom: parent.bottom; bottomMargin: 1 }
                    height: Math.max(1, Math.round(overlay.scaled(3)))
                    color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.55)
                    NumberAnimation on width {
                        from: card.width - 2; to: 0
                        duration: Math.max(card.durationMs, 0)
                    }
                }
            }
        }
    }

    Item {
        id: logButton
        objectName: "logButton"
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: overlay.scaled(16); bottomMargin: overlay.scaled(8) }
        width: overlay.scaled(28)
        height: overlay.scaled(28)

        Text {
            anchors.centerIn: parent
            objectName: "logButtonIcon"
            text: FontIcons.notifications
            font.family: Style.iconFontFamily
            font.pixelSize: Math.round(overlay.scaled(18))
            color: logButtonArea.containsMouse ? overlay.foregroundColor
                 : overlay.unreadCount > 0 ? overlay.warningColor : overlay.mutedColor
        }

        Rectangle {
            objectName: "unreadBadge"
            visible: overlay.unreadCount > 0
            width: overlay.scaled(14)
            height: overlay.scaled(14)
            radius: width / 2
            color: overlay.errorColor
            anchors { right: parent.right; top: parent.top; rightMargin: -overlay.scaled(4); topMargin: -overlay.scaled(4) }
            Text {
                anchors.centerIn: parent
                text: overlay.badgeText
                color: "white"
                font.pixelSize: Math.round(overlay.scaled(9))
                font.bold: true
            }
        }

        MouseArea {
            id: logButtonArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: overlay.setLogOpen(!overlay.logOpen)
        }
    }

    Rectangle {
        id: logPanel
        objectName: "logPanel"
        visible: overlay.logOpen
        width: overlay.scaled(340)
        height: overlay.scaled(400)
        anchors { right: parent.right; rightMargin: overlay.scaled(16); bottom: logButton.top; bottomMargin: overlay.scaled(6) }
        color: "#222222"
        radius: overlay.scaled(6)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)

        // Clicks inside the panel must not reach the dismiss area beneath it.
        MouseArea { anchors.fill: parent }

        Item {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: overlay.scaled(32)
            Text {
                anchors { left: parent.left; leftMargin: overlay.scaled(10); verticalCenter: parent.verticalCenter }
                text: qsTr("Notification log")
                color: overlay.foregroundColor
                font.pixelSize: Math.round(overlay.scaled(12))
                font.bold: true
            }
            Text {
                objectName: "clearLog"
                anchors { right: parent.right; rightMargin: overlay.scaled(10); verticalCenter: parent.verticalCenter }
                text: FontIcons.trash
                font.family: Style.iconFontFamily
                color: clearArea.containsMouse ? overlay.foregroundColor : overlay.mutedColor
                font.pixelSize: Math.round(overlay.scaled(14))
                MouseArea {
                    id: clearArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: overlay.clearLog()
                }
            }
        }

        Rectangle {
            id: divider
            anchors { left: parent.left; right: parent.right; top: header.bottom }
            height: 1
            color: Qt.rgba(1, 1, 1, 0.08)
        }

        ListView {
            id: logView
            anchors { left: parent.left; right: parent.right; top: divider.bottom; bottom: parent.bottom; margins: overlay.scaled(8) }
            clip: true
            model: logModel
            verticalLayoutDirection: ListView.BottomToTop
            spacing: overlay.scaled(4)
            delegate: Item {
                id: logEntry
                required property string logMessage
                required property int logType
                required property string logTime
                width: logView.width
                height: Math.max(logText.implicitHeight, overlay.scaled(16))
                Text {
                    id: logIcon
                    width: overlay.scaled(18)
                    text: overlay.iconGlyph(logEntry.logType)
                    font.family: Style.iconFontFamily
                    color: overlay.accentColor(logEntry.logType)
                    font.pixelSize: Math.round(overlay.scaled(12))
                }
                Text {
                    id: logClock
                    anchors.left: logIcon.right
                    width: overlay.scaled(44)
                    text: logEntry.logTime
                    color: overlay.mutedColor
                    font.pixelSize: Math.round(overlay.scaled(11))
                }
                Text {
                    id: logText
                    anchors { left: logClock.right; right: parent.right; leftMargin: overlay.scaled(6) }
                    objectName: "logText"
                    text: logEntry.logMessage
                    textFormat: Text.PlainText
                    color: overlay.foregroundColor
                    wrapMode: Text.WordWrap
                    font.pixelSize: Math.round(overlay.scaled(12))
                    lineHeight: 1.2
                }
            }
        }

        Text {
            anchors.centerIn: logView
            visible: logModel.count === 0
            text: qsTr("No warnings or errors recorded")
            color: overlay.mutedColor
            font.pixelSize: Math.round(overlay.scaled(12))
        }
    }
}
