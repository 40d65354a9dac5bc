import QtQuick
import Zelkor.Presenter
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents

// An icon button that loads a file into the configuration at `path` (FileLoad on `configType`).
ZkFontIconButton {
    id: control
    // The presenter the file command goes to.
    required property ConfigurationPresenter configuration
    property string path: ""
    property var nameFilters: []
    property int configType: 1
    property var acceptedHook: null
    readonly property alias command: command

    codePoint: FontIcons.file_open
    toolTipText: qsTr("Load")
    onConfirmed: command.open()

    ConfigFileCommand {
        id: command
        configuration: control.configuration
        save: false
        title: control.toolTipText
        path: control.path
        nameFilters: control.nameFilters
        configType: control.configType
        acceptedHook: control.acceptedHook
    }
}
