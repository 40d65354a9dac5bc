import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import QtQuick.Window
import Zelkor 1.0
import Zelkor.UIComponents
import Zelkor.Shell

// The main view of every window: title bar, main menu with the status tool bar, the window's
// content panels beside the live-data drawer, and the overlays (chat, release notes, the
// broadcast hint, toasts). Broadcast mode shows the content alone, full screen.
Item {
    id: root
    objectName: "mainView"
    property bool broadcastMode: false
    property int broadcastPreviousVisibility: Window.Windowed
    property bool broadcastPreviousDrawerClosed: false
    readonly property var styleObject: Style
    readonly property bool windowMaximised: App.quickView ? App.quickView.visibility === Window.Maximized : false

    focus: true

    function enterBroadcastMode() {
        if (broadcastMode)
            return
        broadcastPreviousVisibility = App.quickView ? App.quickView.visibility : Window.Windowed
        broadcastPreviousDrawerClosed = drawer.isClosed
        drawer.isClosed = true
        broadcastMode = true
        if (App.quickView)
            App.quickView.visibility = Window.FullScreen
        broadcastHint.show()
    }
    function leaveBroadcastMode() {
        if (!broadcastMode)
            return
        broadcastMode = false
        if (App.quickView)
            App.quickView.visibility = broadcastPreviousVisibility === Window.FullScreen
                ? Window.Windowed : broadcastPreviousVisibility
        drawer.isClosed = broadcastPreviousDrawerClosed
        if (App.settingsPresenter)
            App.settingsPresenter.liveDrawerClosed = drawer.isClosed
    }
    function toggleBroadcastMode() {
        if (broadcastMode)
            leaveBroadcastMode()
        else
            enterBroadcastMode()
    }
    function addBookmark() {
        if (App.sessionBookmarkPresenter)
            App.sessionBookmarkPresenter.addBookmark(qsTr("Bookmark"))
    }
    function showChatConsole() {
        chatLoader.active = true
        if (chatLoader.item)
            chatLoader.item.visible = true
    }
    function openReleaseNotes() {
        // Nothing fetched yet (the fetch at start failed): fetch again rather than show nothing.
        if (releaseNotes && !releaseNotes.loading && releaseNotes.model
                && releaseNotes.model.rowCount() === 0)
            releaseNotes.refresh()
        releaseNotesPopup.open()
    }

    // F11 and Ctrl+B come from the window itself, wherever the focus is; Escape only when no
    // item (a popup closing, a field) took it first.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape && broadcastMode) {
            leaveBroadcastMode()
            event.accepted = true
        }
    }
    Connections {
        target: App.quickView
        ignoreUnknownSignals: true
        function onUnhandledEscape() { root.leaveBroadcastMode() }
        function onBroadcastModeKeyPressed() { root.toggleBroadcastMode() }
        function onBookmarkKeyPressed() { root.addBookmark() }
    }

    Rectangle {
        anchors.fill: parent
        color: Style.colorAppBackground
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ZkTitleBar {
            id: titleBar
            objectName: "titleBar"
            visible: !root.broadcastMode
            hostWindow: App.quickView
            cursorSource: App.screenMousePosition
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? 26 : 0
            Layout.topMargin: visible && root.windowMaximised ? 6 : 0
            applicationIcon: "qrc:/assets/halvoran-icon.png"
            title: Qt.application.organization + " " + Qt.application.name + qsTr(" - ")
                   + Qt.application.version

            Rectangle {
                objectName: "betaBadge"
                visible: App.isBetaBuild
                anchors.right: parent.right
                anchors.rightMargin: 160
                anchors.verticalCenter: parent.verticalCenter
                width: betaText.implicitWidth + 8
                height: betaText.implicitHeight + 2
                color: "#f0a800"
                ZkText {
                    id: betaText
                    anchors.centerIn: parent
                    text: "BETA"
                    color: "black"
                    font.bold: true
                    font.pixelSize: 10
                }
            }
        }

        RowLayout {
            id: menuRow
            objectName: "menuRow"
            visible: !root.broadcastMode
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.preferredHeight: visible ? 30 : 0
            Layout.maximumHeight: Layout.preferredHeight
            spacing: 0

            // Loaded, so that a window whose types are not all registered still opens.
            Loader {
                id: mainMenu
                objectName: "mainMenuLoader"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                source: "qrc:/modules/Zelkor/Shell/views/MainMenu.qml"
                onLoaded: {
                    item.objectName = "mainMenu"
                    item.mainView = root
                }
            }

            Rectangle {
                id: toolBar
                objectName: "toolBar"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                color: "transparent"
                clip: true
                // Black into the layer colour from left to right, in bands: a gradient object
                // breaks the QML debugger's walk over the window in this Qt.
                Row {
                    anchors.fill: parent
                    Repeater {
                        model: 32
                        Rectangle {
                            required property int index
                            readonly property real t: index / 31
                            width: Math.ceil(parent.width / 32)
                            height: parent.height
                            color: Qt.rgba(Style.colorLayer2.r * t, Style.colorLayer2.g * t,
                                           Style.colorLayer2.b * t, 1)
                        }
                    }
                }
                // Never wider than the cell: the status texts shrink (elided) so that the
                // buttons at both ends stay on screen in a narrow window.
                RowLayout {
                    objectName: "toolBarRow"
                    anchors.right: parent.right
                    anchors.rightMargin: Style.dimensionSpacing
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - 2 * Style.dimensionSpacing)
                    spacing: Style.dimensionIndent
                    ZkFontIconButton {
                        objectName: "pauseButton"
                        readonly property bool paused: App.dataLoggerPresenter ? App.dataLoggerPresenter.paused : false
                        codePoint: paused ? FontIcons.resume : FontIcons.pause
                        toolTipText: paused ? "Resume Logging" : "Pause Logging"
                        onConfirmed: if (App.dataLoggerPresenter) App.dataLoggerPresenter.paused = !paused
                    }
                    AlertBell {
                        objectName: "alertBell"
                        onOpenAlertsRequested: if (mainMenu.item) mainMenu.item.openChannelAlerts()
                    }
                    TelemetryStatus {
                        objectName: "telemetryStatus"
                        Layout.fillWidth: true
                        Layout.minimumWidth: Style.dimensionControlImplicitHeight
                    }
                    VoiceStatus {
                        objectName: "voiceStatus"
                        Layout.fillWidth: true
                        Layout.minimumWidth: Style.dimensionControlImplicitHeight
                    }
                    ChatStatus {
                        objectName: "chatStatus"
                        Layout.fillWidth: true
                        Layout.minimumWidth: Style.dimensionControlImplicitHeight
                        openButtonVisible: false
                    }
                    ZkFontIconButton {
                        objectName: "openChatButton"
                        codePoint: FontIcons.chat_add_on
                        toolTipText: "Open Chat Console"
                        onConfirmed: root.showChatConsole()
                    }
                }
            }
        }

        ZkSplitView {
            id: contentSplit
            objectName: "contentSplit"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: Qt.Horizontal

            Loader {
                id: windowLayout
                SplitView.fillWidth: true
                SplitView.minimumWidth: 120
                source: "qrc:/modules/Zelkor/Shell/WindowLayout.qml"
            }

            ZkDrawer {
                id: drawer
                objectName: "liveDrawer"
                title: "Live Data"
                pullFromLeft: false
                minimumContentWidth: 350
                maxmimumContentWidth: 500
                SplitView.minimumWidth: currentMinimumWidth
                SplitView.maximumWidth: currentMaximumWidth
                Component.onCompleted: {
                    if (App.settingsPresenter) {
                        isClosed = App.settingsPresenter.liveDrawerClosed
                        if (App.settingsPresenter.liveDrawerWidth > 0)
                            SplitView.preferredWidth = App.settingsPresenter.liveDrawerWidth
                    }
                }
                onWidthChanged: {
                    if (contentSplit.resizing && !isClosed && App.settingsPresenter)
                        App.settingsPresenter.liveDrawerWidth = width
                }
                onIsClosedToggled: (closed) => {
                    if (App.settingsPresenter)
                        App.settingsPresenter.liveDrawerClosed = closed
                }
                Connections {
                    target: App.settingsPresenter
                    ignoreUnknownSignals: true
                    function onLiveDrawerClosedChanged(closed) {
                        if (!root.broadcastMode)
                            drawer.isClosed = closed
                    }
                }

                ZkSplitView {
                    id: drawerSplit
                    objectName: "drawerSplit"
                    anchors.fill: parent
                    orientation: Qt.Vertical
                    Loader {
                        id: liveDataPanel
                        objectName: "liveDataLoader"
                        source: "qrc:/modules/Zelkor/Shell/views/LiveDataPanel.qml"
                        SplitView.minimumHeight: 200
                        onLoaded: item.objectName = "liveDataPanel"
                        Component.onCompleted: {
                            if (App.settingsPresenter && App.settingsPresenter.liveValuesListHeight > 0)
                                SplitView.preferredHeight = App.settingsPresenter.liveValuesListHeight
                        }
                        onHeightChanged: {
                            if (drawerSplit.resizing && App.settingsPresenter)
                                App.settingsPresenter.liveValuesListHeight = height
                        }
                    }
                    Loader {
                        objectName: "liveEventLoader"
                        source: "qrc:/modules/Zelkor/Shell/views/LiveEventPanel.qml"
                        SplitView.minimumHeight: 200
                        SplitView.fillHeight: true
                        onLoaded: item.objectName = "liveEventPanel"
                    }
                }
            }
        }
    }

    Loader {
        id: chatLoader
        objectName: "chatLoader"
        active: false
        x: root.width - 420
        y: 80
        source: "qrc:/modules/Zelkor/Shell/views/ChatOverlay.qml"
        onLoaded: item.textClient = App.textClient
    }

    // Fetched once per window at start; the popup opens by itself when the history is new to
    // this user, and closing it marks the history as seen.
    readonly property var releaseNotes: App.releaseNotesPresenter
    // Ctrl+Z and Ctrl+Y in the window's text fields go to the window's configuration presenter.
    Binding {
        target: TextFieldUndo
        property: "presenter"
        value: App.config
    }

    // After the window's first frame: the release history is fetched from the network, and the
    // first request of the process loads the TLS library.
    function askForReleaseNotes() {
        if (!releaseNotes)
            return
        releaseNotes.refresh()
        if (releaseNotes.hasNewNotes)
            releaseNotesPopup.open()
    }
    ZkAfterFirstFrame {
        onReached: root.askForReleaseNotes()
    }
    Connections {
        target: root.releaseNotes
        function onHasNewNotesChanged(hasNewNotes) {
            if (hasNewNotes)
                releaseNotesPopup.open()
        }
    }

    ZkPopup {
        id: releaseNotesPopup
        objectName: "releaseNotesPopup"
        width: parent ? Math.min(760, parent.width * 0.9) : 760
        height: parent ? parent.height * 0.85 : 600
        onAboutToHide: if (root.releaseNotes) root.releaseNotes.dismissNewNotes()
        // Made when the popup opens, at once (its list is there as soon as the popup is): most
        // starts never show it.
        Loader {
            anchors.fill: parent
            active: releaseNotesPopup.visible
            sourceComponent: ZkReleaseNotesView {
                presenter: App.releaseNotesPresenter
            }
        }
    }

    Rectangle {
        id: broadcastHint
        objectName: "broadcastHint"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 16
        width: hintText.implicitWidth + 2 * Style.dimensionIndent
        height: hintText.implicitHeight + Style.dimensionIndent
        radius: 4
        color: "#b0000000"
        opacity: 0
        visible: opacity > 0
        function show() {
            hintAnimation.stop()
            opacity = 1
            hintAnimation.start()
        }
        ZkText {
            id: hintText
            anchors.centerIn: parent
            color: "white"
            text: qsTr("Broadcast mode — press Esc to exit")
        }
        SequentialAnimation {
            id: hintAnimation
            PauseAnimation { duration: 2500 }
            NumberAnimation { target: broadcastHint; property: "opacity"; to: 0; duration: 600 }
        }
    }

    FileTaskProgress {
        objectName: "fileTaskProgress"
        presenter: App.dataLoggerPresenter
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        z: 999
    }

    ZkToastOverlay {
        id: toastOverlay
        objectName: "toastOverlay"
        anchors.fill: parent
        z: 1000
    }
}
