import QtQuick
import Zelkor.Presenter
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents

// An icon button that saves the configuration at `path` to a file (FileSave on `configType`).
ZkFontIconButton {
    id: control
    // The presenter the file command goes to.
    required property ConfigurationPresenter configuration
    property string path: ""
    property var nameFilters: []
    property int configType: 1
    property var acceptedHook: null
    readonly property alias command: command

    codePoint: FontIcons.save
    toolTipText: qsTr("Save")
    onConfirmed: command.open()

    ConfigFileCommand {
        id: command
        configuration: control.configuration
        save: true
        title: control.toolTipText
        path: control.path
        nameFilters: control.nameFilters
        configType: control.configType
        acceptedHook: control.acceptedHook
    }
}
