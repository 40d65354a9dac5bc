pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents

// One content panel of a window: a grid, the plots, the track or the floating gauges, as the
// panel's entry of the client document says (the position's default while it says nothing).
// The type combo appears while the pointer is over the bottom-left corner. The views load by URL,
// so a view that is not there leaves an empty panel instead of breaking the window.
Item {
    id: panel
    property int panelIndex: 0
    readonly property string panelPath: "windows[" + App.windowIndex + "].panels[" + panelIndex + "]"
    readonly property var types: ["grid", "plots", "track", "gauges"]
    readonly property string defaultType: panelIndex >= 0 && panelIndex < types.length
        ? types[panelIndex] : "grid"
    readonly property string storedType: panelModel.valid && panelModel.data
        ? String(panelModel.data.type) : ""
    readonly property string panelType: storedType.length > 0 ? storedType : defaultType
    // Any text the views do not know shows the grid.
    readonly property string shownType: types.indexOf(panelType) >= 0 ? panelType : "grid"
    readonly property string gaugesJson: panelModel.valid && panelModel.data
        ? String(panelModel.data.gaugesJson) : ""

    clip: true

    // Writes one field of this panel's entry, first giving the window as many panel entries as
    // it takes for this one to exist.
    function writeField(field, value) {
        const panels = "windows[" + App.windowIndex + "].panels"
        if (App.config.size(panels, ConfigurationPresenter.Client) <= panelIndex)
            App.config.modify(panel, ConfigurationCommand.Resize, panels, panelIndex + 1,
                          ConfigurationPresenter.Client)
        App.config.modify(panel, ConfigurationCommand.Edit, panelPath + "." + field, value,
                      ConfigurationPresenter.Client)
    }
    function setType(type) {
        if (type !== panelType)
            writeField("type", type)
    }

    ConfigModel {
        id: panelModel
        root: App.config.clientRoot
        path: panel.panelPath
    }

    Loader {
        id: content
        objectName: "panelContent"
        anchors.fill: parent
        source: panel.shownType === "plots" ? "qrc:/modules/Zelkor/Shell/DataLoggingView.qml"
              : panel.shownType === "track" ? "qrc:/modules/Zelkor/Shell/TrackView.qml"
              : panel.shownType === "gauges" ? "qrc:/modules/Zelkor/Shell/components/GaugesPanel.qml"
              : "qrc:/modules/Zelkor/Shell/DataGridView.qml"
        onLoaded: {
            if (item.hasOwnProperty("panelIndex"))
                item.panelIndex = Qt.binding(() => panel.panelIndex)
            if (item.hasOwnProperty("panel"))
                item.panel = panel
        }
    }

    Item {
        id: corner
        objectName: "typeCorner"
        width: 160
        height: 44
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        z: 10
        HoverHandler {
            id: cornerHover
            onHoveredChanged: {
                if (hovered && !corner.typeBox)
                    corner.typeBox = typeBoxComponent.createObject(corner)
            }
        }
        // Made when the pointer first comes to the corner: until then nothing shows it.
        property ZkComboBox typeBox: null
        Component {
            id: typeBoxComponent
            ZkComboBox {
                objectName: "panelTypeBox"
                width: 140
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: Style.dimensionPadding
                visible: cornerHover.hovered || comboBox.popup.visible
                model: ["Grid", "Plots", "Track", "Gauges"]
                currentIndex: panel.types.indexOf(panel.shownType)
                onActivated: (index) => panel.setType(panel.types[index])
            }
        }
    }
}
