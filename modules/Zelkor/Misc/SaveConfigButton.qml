import QtQuick
import Zelkor.Presenter
import Zelkor.UIComponents

// A text button that saves the configuration at `path` into a file (FileSave) on `configType`;
// its file dialog is titled with the button's text and starts in the documents folder. With
// `acceptedHook` set the hook receives the chosen file and no command is issued.
ZkButton {
    id: control
    // The presenter the file command goes to.
    required property ConfigurationPresenter configuration
    property string path: ""
    property var nameFilters: []
    property int configType: 1
    property var acceptedHook: null
    readonly property alias command: command

    onClicked: command.open()

    ConfigFileCommand {
        id: command
        configuration: control.configuration
        save: true
        title: control.text
        path: control.path
        nameFilters: control.nameFilters
        configType: control.configType
        acceptedHook: control.acceptedHook
    }
}
