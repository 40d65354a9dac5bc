import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents

// The floating chat window over the main window. It starts hidden; the main view shows it from
// its menu and status bar. It is dragged by its title bar, folds to the title bar and hides with
// its close button. Names and texts of messages come from outside and are shown as plain text.
// What the user typed stays in the input until the client has taken it: Send is disabled while
// chat is not connected, and Return then keeps the text and says why.
Rectangle {
    id: root
    property var textClient: null
    property bool folded: false
    readonly property bool connected: textClient !== null && textClient.connected

    visible: false
    width: 360
    height: folded ? titleBar.height : 420
    color: Style.colorLayer2
    border.color: Style.colorBorder

    // The title bar stays inside the window, so that the overlay can always be dragged back.
    function windowOrigin() {
        return parent ? parent.mapToItem(null, 0, 0) : Qt.point(0, 0)
    }
    function clampIntoWindow() {
        if (!parent || Window.width <= 0 || Window.height <= 0)
            return
        const o = windowOrigin()
        x = Math.max(-o.x, Math.min(Window.width - o.x - width, x))
        y = Math.max(-o.y, Math.min(Window.height - o.y - titleBar.height, y))
    }
    Window.onWidthChanged: clampIntoWindow()
    Window.onHeightChanged: clampIntoWindow()
    onVisibleChanged: if (visible) clampIntoWindow()

    function send() {
        if (input.text.trim().length === 0 || textClient === null)
            return
        if (textClient.sendMessage(input.text))
            input.text = ""
        else
            ToastManager.show("Chat is not connected", ToastManager.Error)
    }

    Rectangle {
        id: titleBar
        objectName: "chatTitleBar"
        width: parent.width
        height: Style.dimensionControlImplicitHeight
        color: Style.colorLayer4
        MouseArea {
            objectName: "chatDragArea"
            anchors.fill: parent
            drag.target: root
            drag.axis: Drag.XAndYAxis
            onPressed: {
                const o = root.windowOrigin()
                drag.minimumX = -o.x
                drag.maximumX = Math.max(-o.x, root.Window.width - o.x - root.width)
                drag.minimumY = -o.y
                drag.maximumY = Math.max(-o.y, root.Window.height - o.y - titleBar.height)
            }
        }
        ZkText {
            objectName: "chatTitle"
            x: Style.dimensionSpacing
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: "Chat"
            font.bold: true
            color: root.connected ? Style.colorGood : Style.colorForegroundDisabled
        }
        Row {
            anchors.right: parent.right
            height: parent.height
            ZkFontIconButton {
                objectName: "foldButton"
                height: parent.height
                width: height
                codePoint: root.folded ? FontIcons.expand_more : FontIcons.expand_less
                onClicked: root.folded = !root.folded
            }
            ZkFontIconButton {
                objectName: "closeButton"
                height: parent.height
                width: height
                codePoint: FontIcons.close
                onClicked: root.visible = false
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: titleBar.height + Style.dimensionSpacing
        anchors.margins: Style.dimensionSpacing
        visible: !root.folded

        ListView {
            id: messages
            objectName: "messageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Style.dimensionSpacing
            model: root.textClient !== null ? root.textClient.messageHistory : null
            ScrollBar.vertical: ZkScrollBar { }
            onCountChanged: Qt.callLater(positionViewAtEnd)
            delegate: Item {
                id: message
                required property bool isOwn
                required property string senderName
                required property string messageText
                // The model carries no time: the bubble's own creation time stands in.
                readonly property string shownTime: Qt.formatTime(new Date(), "hh:mm")
                width: ListView.view.width
                height: bubble.height
                Rectangle {
                    id: bubble
                    objectName: "bubble"
                    anchors.right: message.isOwn ? parent.right : undefined
                    anchors.left: message.isOwn ? undefined : parent.left
                    width: Math.min(parent.width * 0.8,
                                    Math.max(body.implicitWidth, sender.implicitWidth,
                                             time.implicitWidth) + 2 * Style.dimensionSpacing)
                    height: content.implicitHeight + 2 * Style.dimensionPadding
                    radius: 4
                    color: message.isOwn ? Style.colorPrimary : Style.colorLayer6
                    Column {
                        id: content
                        x: Style.dimensionSpacing
                        y: Style.dimensionPadding
                        width: bubble.width - 2 * Style.dimensionSpacing
                        ZkText {
                            id: sender
                            objectName: "senderName"
                            visible: !message.isOwn
                            textFormat: Text.PlainText
                            font.bold: true
                            text: message.senderName
                        }
                        ZkText {
                            id: body
                            objectName: "messageText"
                            width: parent.width
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: message.messageText
                        }
                        ZkText {
                            id: time
                            objectName: "messageTime"
                            font.pixelSize: Style.fontSizeNotePx
                            text: message.shownTime
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            ZkTextInput {
                id: input
                objectName: "chatInput"
                Layout.fillWidth: true
                onAccepted: root.send()
            }
            ZkButton {
                objectName: "sendButton"
                text: "Send"
                enabled: root.connected
                onClicked: root.send()
            }
        }
    }
}
