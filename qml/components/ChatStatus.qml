import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents
import Zelkor

// The text-chat part of the status bar, with the button that opens the chat window. Needs
// `App.textClient`.
RowLayout {
    id: root
    readonly property bool connected: App.textClient.connected
    // The main window's bar has a chat button of its own and hides this one.
    property bool openButtonVisible: true
    signal openChatRequested()
    spacing: Style.dimensionSpacing

    ZkFontIcon {
        objectName: "chatIcon"
        codePoint: FontIcons.chat
        color: root.connected ? Style.colorGood : Style.colorForegroundDisabled
    }
    ZkText {
        objectName: "chatText"
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: implicitWidth
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: root.connected ? "Chat Connected [%1]".arg(App.textClient.textUsername)
                             : "Chat Disconnected"
    }
    ZkFontIconButton {
        objectName: "openChatButton"
        visible: root.openButtonVisible
        codePoint: FontIcons.forum
        toolTipText: "Open Chat Console"
        onClicked: root.openChatRequested()
    }
}
