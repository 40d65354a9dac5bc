import QtQuick
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// A modal panel centred on the window overlay. Heavy content goes into deferredContentItem, or
// comes from the file deferredContentSource: it is loaded asynchronously each time the popup
// opens and unloaded when it closes.
Popup {
    id: popup
    // A file to load is the choice of a creator whose own components are bound to its file
    // (`pragma ComponentBehavior: Bound`): this Qt's Loader refuses to make those.
    property url deferredContentSource
    property Component deferredContentItem: String(deferredContentSource).length > 0
                                            ? contentFromSource : null
    readonly property alias deferredItem: deferredLoader.item

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: parent ? parent.width * 0.75 : 0
    height: parent ? parent.height * 0.75 : 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Style.dimensionIndent
    // A strip above the content for the close button, so that it never covers the content's
    // first control (a header's own buttons sit at the same top-right corner).
    topPadding: Style.dimensionControlImplicitHeight + 2 * Style.dimensionPadding

    background: Rectangle {
        color: Style.colorBackground
        border.color: Style.colorBorder
        border.width: Style.dimensionControlBorderWidth
    }

    Loader {
        id: deferredLoader
        objectName: "deferredLoader"
        anchors.fill: parent
        asynchronous: true
        active: popup.opened || popup.visible
        sourceComponent: popup.deferredContentItem
        // The deferred content is a component of its creator's file and sees none of that file's
        // ids: it reaches the popup, and what its creator set on it, as its parent's hostPopup.
        readonly property ZkPopup hostPopup: popup
    }
    Component {
        id: contentFromSource
        Loader { source: parent.hostPopup.deferredContentSource }
    }

    // Made when the popup is first shown: a window holds a dozen popups that may never open.
    component CloseButton: ZkFontIconButton {
        required property Popup target
        objectName: "popupClose"
        z: 10
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: -target.topPadding + Style.dimensionPadding
        anchors.rightMargin: -target.rightPadding + Style.dimensionPadding
        codePoint: FontIcons.close
        onConfirmed: target.close()
    }
    Component {
        id: closeButtonComponent
        CloseButton {}
    }
    property CloseButton _closeButton: null
    onAboutToShow: {
        if (!_closeButton)
            _closeButton = closeButtonComponent.createObject(contentItem, { target: popup })
    }
}
