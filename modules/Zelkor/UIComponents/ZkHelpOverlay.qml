import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents
// ZkWebView is registered only by the programs that show this overlay.
import Zelkor.View

// The online help sliding in over the right of the window, of `presenter` (the application's
// helpPresenter).
Item {
    id: overlay
    property var presenter: null
    readonly property bool panelVisible: overlay.presenter ? overlay.presenter.panelVisible : false
    readonly property int panelWidth: Math.min(780, Math.max(480, Math.round(width * 0.48)))
    readonly property int margin: 12
    // The panel slides only once it has been opened: before that, the window taking its size
    // would move it across the window.
    property bool slides: false
    onPanelVisibleChanged: slides = true

    anchors.fill: parent
    z: 400
    visible: panelVisible || panel.x < overlay.width

    Rectangle {
        id: scrim
        objectName: "helpScrim"
        anchors.fill: parent
        color: "black"
        opacity: overlay.panelVisible ? 0.35 : 0
        Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
        MouseArea {
            anchors.fill: parent
            enabled: overlay.panelVisible
            onClicked: overlay.presenter.close()
        }
    }

    Rectangle {
        id: panel
        objectName: "helpPanel"
        width: overlay.panelWidth
        height: Math.max(200, overlay.height - 24)
        y: overlay.margin
        x: overlay.panelVisible ? overlay.width - width - overlay.margin : overlay.width
        Behavior on x {
            enabled: overlay.slides
            NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
        }
        radius: 6
        color: Style.colorBackground
        border.color: Style.colorBorder
        border.width: 1
        onXChanged: webView.syncGeometry()
        onYChanged: webView.syncGeometry()
        onWidthChanged: webView.syncGeometry()
        onHeightChanged: webView.syncGeometry()

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 1
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                Layout.leftMargin: Style.dimensionIndent
                ZkText {
                    objectName: "helpTitle"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    font.bold: true
                    text: qsTr("Help") + (overlay.presenter && overlay.presenter.activeTitle.length > 0
                                          ? ": " + overlay.presenter.activeTitle : "")
                }
                ZkFontIconButton {
                    objectName: "helpOpenInBrowser"
                    codePoint: FontIcons.open_in_new
                    toolTipText: qsTr("Open in browser")
                    onConfirmed: overlay.presenter.openInBrowser()
                }
                ZkFontIconButton {
                    objectName: "helpClose"
                    codePoint: FontIcons.close
                    toolTipText: qsTr("Close (F1)")
                    onConfirmed: overlay.presenter.close()
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                ZkWebView {
                    id: webView
                    objectName: "helpWebView"
                    anchors.fill: parent
                    visible: overlay.panelVisible
                    url: overlay.panelVisible && overlay.presenter ? overlay.presenter.embedUrl : ""
                }
                Rectangle {
                    id: veil
                    objectName: "helpVeil"
                    anchors.fill: parent
                    color: Style.colorBackground
                    readonly property bool showsStatus: webView.statusMessage.length > 0 && !webView.loading
                    visible: overlay.panelVisible
                             && (!webView.available || showsStatus
                                 || (webView.loading && webView.title.length === 0))
                    ColumnLayout {
                        anchors.centerIn: parent
                        spacing: Style.dimensionIndent
                        ZkText {
                            objectName: "helpVeilText"
                            Layout.alignment: Qt.AlignHCenter
                            text: webView.statusMessage.length > 0 ? webView.statusMessage
                                : webView.loading ? qsTr("Loading help…")
                                : qsTr("Starting help viewer…")
                        }
                        ZkButton {
                            objectName: "helpVeilBrowserButton"
                            Layout.alignment: Qt.AlignHCenter
                            visible: !webView.available || veil.showsStatus
                            text: qsTr("Open in browser")
                            onClicked: overlay.presenter.openInBrowser()
                        }
                    }
                }
            }
        }
    }
}
