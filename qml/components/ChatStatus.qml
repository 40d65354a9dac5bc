import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents

// The text-chat part of the status bar, with the button that opens the chat window. Needs the
// context property `textClient`.
RowLayout {
    id: root
    readonly property bool connected: textClient.connected
    signal openChatRequested()
    spacing: Style.dimensionSpacing

    ZkFontIcon {
        objectName: "chatIcon"
        codePoint: FontIcons.chat
        color: root.connected ? Style.colorGood : Style.colorForegroundDisabled
    }
    ZkText {
        objectName: "chatText"
        textFormat: Text.PlainText
        text: root.connected ? "Chat Connected [%1]".arg(textClient.textUsername)
                             : "Chat Disconnected"
    }
    ZkFontIconButton {
        objectName: "openChatButton"
        codePoint: FontIcons.forum
        toolTipText: "Open Chat Console"
        onClicked: root.openChatRequested()
    }
}
