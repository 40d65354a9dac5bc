pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zelkor 1.0
import Zelkor.UIComponents
import Zelkor.Shell

// One grid of the client document: its components row by row in `columns` columns, each cell an
// equal share of the space.
Item {
    id: grid
    required property string path
    property bool editing: false
    property int uiLayer: 2

    ConfigModel {
        id: gridModel
        root: App.config.clientRoot
        path: grid.path
    }
    ConfigListModel {
        id: components
        root: App.config.clientRoot
        path: grid.path + ".components"
    }

    GridLayout {
        objectName: "gridLayout"
        anchors.fill: parent
        columns: Math.max(1, gridModel.valid && gridModel.data ? Number(gridModel.data.columns) : 1)
        rowSpacing: Style.dimensionPadding
        columnSpacing: Style.dimensionPadding
        Repeater {
            model: components
            ComponentLoader {
                objectName: "gridCell"
                required property var model
                Layout.fillWidth: true
                Layout.fillHeight: true
                // Equal preferred sizes share the space evenly.
                Layout.preferredWidth: 10
                Layout.preferredHeight: 10
                path: model.path
                uiLayer: grid.uiLayer
                dynamicFontSize: true
            }
        }
    }
}
