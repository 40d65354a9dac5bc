import QtQuick
import QtCore
import Zelkor.Presenter

// The file side of every load and save button: a file dialog that starts in the user's documents
// folder and, once accepted, loads the file into `path` (FileLoad) or saves `path` to it (FileSave)
// on the document `configType`. When `acceptedHook` is set it receives the chosen file instead and
// no command is issued. open() shows the dialog; accept(file) is what its acceptance runs.
// `configuration` is the presenter the command goes to.
Item {
    id: command
    required property ConfigurationPresenter configuration
    property string path: ""
    property var nameFilters: []
    // ConfigurationPresenter.ConfigType: Function 1, Client 3.
    property int configType: 1
    property bool save: false
    property string title: ""
    property var acceptedHook: null
    readonly property alias dialog: dialog
    // ConfigurationCommand.Cmd numbers of the file commands.
    readonly property int cmdFileLoad: 13
    readonly property int cmdFileSave: 14

    function open() {
        dialog.open()
    }
    function accept(file) {
        if (command.acceptedHook) {
            command.acceptedHook(file)
            return
        }
        if (command.path.length === 0)
            return
        command.configuration.modify(command,
                                     command.save ? command.cmdFileSave : command.cmdFileLoad,
                                     command.path, String(file), command.configType)
    }

    ZkFileDialog {
        id: dialog
        title: command.title
        fileMode: command.save ? ZkFileDialog.SaveFile : ZkFileDialog.OpenFile
        nameFilters: command.nameFilters
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: command.accept(dialog.selectedFile)
    }
}
