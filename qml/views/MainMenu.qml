pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents
import Zelkor.Shell

// The main menu: connections, settings, the working set's editors and files, language, logging,
// bookmarks, windows and layout, track files and the release notes. The popups and file dialogs
// of its entries live here too. `mainView` is the window's main view (broadcast mode, chat
// console, release notes).
Item {
    id: root
    property var mainView: null
    readonly property bool telemetryConnected: App.telemetryClient ? App.telemetryClient.connected : false
    readonly property bool voiceConnected: App.voiceClient ? App.voiceClient.connected : false
    readonly property bool textConnected: App.textClient ? App.textClient.connected : false
    readonly property bool loggerPaused: App.dataLoggerPresenter ? App.dataLoggerPresenter.paused : false
    readonly property string currentLocale: App.settingsPresenter ? App.settingsPresenter.locale : ""
    readonly property string windowPath: "windows[" + App.windowIndex + "]"
    readonly property string currentLayout: windowModel.valid && windowModel.data
        ? String(windowModel.data.layout) : ""
    readonly property var languages: [
        { "label": "English", "code": "en" },
        { "label": "日本語 (Japanese)", "code": "ja" },
        { "label": "Español (Spanish)", "code": "es" },
        { "label": "中文 (Mandarin)", "code": "zh" },
        { "label": "Français (French)", "code": "fr" },
        { "label": "Deutsch (German)", "code": "de" },
        { "label": "(Português) Portuguese", "code": "pt" },
        { "label": "Italiano (Italian)", "code": "it" },
        { "label": "Russian (Русский)", "code": "ru" },
        { "label": "Korean (한국어)", "code": "ko" }
    ]
    readonly property var layouts: [
        { "label": "Single", "value": "single" },
        { "label": "Vertical Split", "value": "vsplit" },
        { "label": "Horizontal Split", "value": "hsplit" },
        { "label": "Three Panels", "value": "triple" },
        { "label": "Four Panels", "value": "quad" }
    ]
    readonly property var logFilters: ["Data Log File (*.dlf)", "*.*"]

    function setLayout(value) {
        App.config.modify(root, ConfigurationCommand.Edit, windowPath + ".layout", value,
                      ConfigurationPresenter.Client)
    }
    function setLocale(code) {
        if (App.settingsPresenter)
            App.settingsPresenter.locale = code
    }
    function setWindowCount(count) {
        if (App.settingsPresenter)
            App.settingsPresenter.windowCount = count
    }
    function storedFolder(key) {
        const folder = App.settingsPresenter ? App.settingsPresenter.read(key) : undefined
        return folder ? folder : ""
    }
    function rememberFolder(key, folder) {
        if (App.settingsPresenter && String(folder).length > 0)
            App.settingsPresenter.write(key, String(folder))
    }
    function fileName(url) {
        const text = String(url)
        return text.substring(text.lastIndexOf("/") + 1)
    }
    function showError(text) {
        ToastManager.show(text, ToastManager.Error)
    }
    function localPath(url) {
        return decodeURIComponent(String(url).replace(/^file:(\/\/)?/, ""))
    }
    // Every save says where it went or why it did not; every failed load says why. Log saves
    // and loads run on a worker, and the logger's presenter tells how they ended; only one that
    // could not start is told here.
    function saveLog(url, visibleOnly) {
        const started = visibleOnly ? App.dataLoggerPresenter.saveVisibleWindowToFile(url)
                                    : App.dataLoggerPresenter.saveToFile(url)
        if (!started)
            showError(qsTr("Failed to save log: %1 (%2)").arg(fileName(url))
                      .arg(App.dataLoggerPresenter.lastFileError))
        return started
    }
    function loadLog(url) {
        const started = App.dataLoggerPresenter.loadFromFile(url)
        if (!started)
            showError(qsTr("Failed to load log: %1 (%2)").arg(fileName(url))
                      .arg(App.dataLoggerPresenter.lastFileError))
        return started
    }
    // File dialogs are made on first use: one that has never been shown holds nothing to read.
    property var fileDialogs: ({})
    readonly property var fileDialogComponents: ({
        "saveLogDialog": saveLogDialogComponent,
        "saveWindowDialog": saveWindowDialogComponent,
        "loadLogDialog": loadLogDialogComponent,
        "loadConfigDialog": loadConfigDialogComponent,
        "saveConfigDialog": saveConfigDialogComponent,
        "exportPackDialog": exportPackDialogComponent,
        "importPackDialog": importPackDialogComponent,
        "trackDialog": trackDialogComponent,
        "gpxDialog": gpxDialogComponent
    })
    function fileDialog(name) {
        if (!fileDialogs[name] && fileDialogComponents[name])
            fileDialogs[name] = fileDialogComponents[name].createObject(root)
        return fileDialogs[name] || null
    }
    function openFileDialog(name) {
        const dialog = fileDialog(name)
        if (dialog)
            dialog.open()
    }
    // A save dialog's folder is remembered and moves the load dialog of its kind there.
    function rememberSaveFolder(key, loadDialogName, folder) {
        rememberFolder(key, folder)
        if (fileDialogs[loadDialogName])
            fileDialogs[loadDialogName].currentFolder = folder
    }
    function openChannelAlerts() { alertsPopup.open() }
    // A window length the logger accepts: a positive finite number of milliseconds.
    function parseWindowMs(text) {
        const value = Number(String(text).trim())
        return String(text).trim().length > 0 && isFinite(value) && value > 0 ? value : NaN
    }
    function applyDefaultWindow() {
        const value = parseWindowMs(windowField.text)
        if (isNaN(value) || !App.dataLoggerPresenter)
            return false
        App.dataLoggerPresenter.defaultRealTimeWindowMs = value
        windowPopup.close()
        return true
    }

    // Radio entries: clicking the chosen one again must leave it chosen, which an exclusive group
    // does (a lone checkable entry would toggle itself off).
    ButtonGroup { id: languageGroup; exclusive: true }
    ButtonGroup { id: windowCountGroup; exclusive: true }
    ButtonGroup { id: layoutGroup; exclusive: true }

    ConfigModel {
        id: windowModel
        root: App.config.clientRoot
        path: root.windowPath
    }

    // The menus' entries are made once the window has its first frame (or when a menu first
    // opens, if sooner): none of them is on screen before, and they are most of the window's items.
    function createMenuEntries() {
        for (let i = 0; i < bar.count; ++i) {
            const menu = bar.menuAt(i) as ZkMenu
            if (menu)
                menu.createEntries()
        }
    }
    ZkAfterFirstFrame {
        onReached: root.createMenuEntries()
    }

    ZkMenuBar {
        id: bar
        objectName: "menuBar"
        anchors.fill: parent

        ZkMenu {
            objectName: "fileMenu"
            title: qsTr("File")
            entries: Component {
                ZkMenuEntries {
                    ZkMenuItem {
                        objectName: "connectEntry"
                        text: qsTr("Connect")
                        enabled: App.telemetryClient !== null && !root.telemetryConnected
                        onTriggered: clearTextGuard.connect(App.telemetryClient.host, App.telemetryClient.useSSL,
                                                            () => App.telemetryClient.loginAndConnect())
                    }
                    ZkMenuItem {
                        objectName: "disconnectEntry"
                        text: qsTr("Disconnect")
                        enabled: root.telemetryConnected
                        onTriggered: App.telemetryClient.disconnect()
                    }
                    ZkMenuItem {
                        objectName: "connectVoiceEntry"
                        text: qsTr("Connect Voice")
                        enabled: App.voiceClient !== null && !root.voiceConnected
                        onTriggered: clearTextGuard.connect(App.voiceClient.voiceHost, App.voiceClient.voiceUseSSL,
                                                            () => App.voiceClient.connectToServer())
                    }
                    ZkMenuItem {
                        objectName: "disconnectVoiceEntry"
                        text: qsTr("Disconnect Voice")
                        enabled: root.voiceConnected
                        onTriggered: App.voiceClient.disconnectFromServer()
                    }
                    ZkMenuItem {
                        objectName: "connectTextEntry"
                        text: qsTr("Connect Text Chat")
                        enabled: App.textClient !== null && !root.textConnected
                        onTriggered: clearTextGuard.connect(App.textClient.textHost, App.textClient.textUseSSL,
                                                            () => App.textClient.connectToServer())
                    }
                    ZkMenuItem {
                        objectName: "disconnectTextEntry"
                        text: qsTr("Disconnect Text Chat")
                        enabled: root.textConnected
                        onTriggered: App.textClient.disconnectFromServer()
                    }
                    ZkMenuSeparator {}
                    ZkMenuItem { objectName: "connectionSettingsEntry"; text: qsTr("Connection Settings"); onTriggered: connectionPopup.open() }
                    ZkMenuItem { objectName: "voiceSettingsEntry"; text: qsTr("Voice Settings"); onTriggered: voicePopup.open() }
                    ZkMenuItem { objectName: "textSettingsEntry"; text: qsTr("Text Chat Settings"); onTriggered: textPopup.open() }
                    ZkMenuItem { objectName: "savedVehiclesEntry"; text: qsTr("Manage Saved Vehicles"); onTriggered: vehiclesPopup.open() }
                    ZkMenuSeparator {}
                    ZkMenuItem { objectName: "mathsEntry"; text: qsTr("Maths"); onTriggered: mathsPopup.open() }
                    ZkMenuItem { objectName: "tablesEntry"; text: qsTr("Tables"); onTriggered: tablesPopup.open() }
                    ZkMenuItem { objectName: "constantsEntry"; text: qsTr("Constants"); onTriggered: constantsPopup.open() }
                    ZkMenuItem { objectName: "userChannelsEntry"; text: qsTr("User Channels"); onTriggered: userChannelsPopup.open() }
                    ZkMenuItem { objectName: "channelAlertsEntry"; text: qsTr("Channel Alerts"); onTriggered: alertsPopup.open() }
                    ZkMenuSeparator {}
                    ZkMenuItem { objectName: "loadConfigEntry"; text: qsTr("Load Config"); onTriggered: root.openFileDialog("loadConfigDialog") }
                    ZkMenuItem { objectName: "saveConfigEntry"; text: qsTr("Save Config"); onTriggered: root.openFileDialog("saveConfigDialog") }
                    ZkMenuItem { objectName: "exportPackEntry"; text: qsTr("Export Setup Pack"); onTriggered: root.openFileDialog("exportPackDialog") }
                    ZkMenuItem { objectName: "importPackEntry"; text: qsTr("Import Setup Pack"); onTriggered: root.openFileDialog("importPackDialog") }
                    ZkMenuSeparator {}
                    ZkMenu {
                        objectName: "languageMenu"
                        title: qsTr("Language")
                        Repeater {
                            model: root.languages
                            ZkMenuItem {
                                objectName: "language_" + modelData.code
                                required property var modelData
                                text: modelData.label
                                checkable: true
                                ButtonGroup.group: languageGroup
                                checked: root.currentLocale.indexOf(modelData.code) >= 0
                                onTriggered: root.setLocale(modelData.code)
                            }
                        }
                    }
                    ZkMenuSeparator {}
                    ZkMenuItem { objectName: "exitEntry"; text: qsTr("Exit"); onTriggered: Qt.quit() }
                }
            }
        }

        ZkMenu {
            objectName: "loggerMenu"
            title: qsTr("Logger")
            entries: Component {
                ZkMenuEntries {
                    ZkMenuItem {
                        objectName: "pauseEntry"
                        text: root.loggerPaused ? qsTr("Resume Logging") : qsTr("Pause Logging")
                        enabled: App.dataLoggerPresenter !== null
                        onTriggered: App.dataLoggerPresenter.paused = !root.loggerPaused
                    }
                    ZkMenuItem {
                        objectName: "defaultWindowEntry"
                        text: qsTr("Set Default Window (ms): ")
                              + (App.dataLoggerPresenter ? App.dataLoggerPresenter.defaultRealTimeWindowMs : "")
                        enabled: root.loggerPaused
                        onTriggered: windowPopup.open()
                    }
                    ZkMenuItem {
                        objectName: "clearLogEntry"
                        text: qsTr("Clear Logged Data")
                        enabled: root.loggerPaused
                        onTriggered: clearLogConfirm.open()
                    }
                    ZkMenuItem {
                        objectName: "saveLogEntry"
                        text: qsTr("Save Log to File")
                        enabled: root.loggerPaused
                        onTriggered: {
                            App.dataLoggerPresenter.paused = true
                            root.openFileDialog("saveLogDialog")
                        }
                    }
                    ZkMenuItem {
                        objectName: "saveWindowEntry"
                        text: qsTr("Save Visible Window to File")
                        enabled: root.loggerPaused
                        onTriggered: {
                            App.dataLoggerPresenter.paused = true
                            root.openFileDialog("saveWindowDialog")
                        }
                    }
                    ZkMenuItem {
                        objectName: "loadLogEntry"
                        text: qsTr("Load Log from File")
                        enabled: root.loggerPaused
                        onTriggered: root.openFileDialog("loadLogDialog")
                    }
                    ZkMenuSeparator {}
                    ZkMenuItem {
                        objectName: "addBookmarkEntry"
                        text: qsTr("Add Bookmark")
                        enabled: App.sessionBookmarkPresenter !== null
                        onTriggered: App.sessionBookmarkPresenter.addBookmark(qsTr("Bookmark"))
                    }
                    ZkMenuItem { objectName: "bookmarksEntry"; text: qsTr("Bookmarks…"); onTriggered: bookmarksPopup.open() }
                }
            }
        }

        ZkMenu {
            objectName: "viewMenu"
            title: qsTr("View")
            entries: Component {
                ZkMenuEntries {
                    ZkMenuItem {
                        objectName: "showChatEntry"
                        text: qsTr("Show Chat Console")
                        onTriggered: if (root.mainView) root.mainView.showChatConsole()
                    }
                    ZkMenuItem {
                        objectName: "broadcastEntry"
                        text: root.mainView && root.mainView.broadcastMode ? qsTr("Exit Broadcast Mode")
                                                                           : qsTr("Broadcast Mode")
                        onTriggered: if (root.mainView) root.mainView.toggleBroadcastMode()
                    }
                    ZkMenu {
                        objectName: "windowCountMenu"
                        title: qsTr("Window Count")
                        Repeater {
                            model: 4
                            ZkMenuItem {
                                objectName: "windowCount_" + (index + 1)
                                required property int index
                                text: String(index + 1)
                                checkable: true
                                ButtonGroup.group: windowCountGroup
                                checked: App.settingsPresenter ? App.settingsPresenter.windowCount === index + 1 : false
                                onTriggered: root.setWindowCount(index + 1)
                            }
                        }
                    }
                    ZkMenu {
                        objectName: "layoutMenu"
                        title: qsTr("Layout")
                        Repeater {
                            model: root.layouts
                            ZkMenuItem {
                                objectName: "layout_" + modelData.value
                                required property var modelData
                                text: modelData.label
                                checkable: true
                                ButtonGroup.group: layoutGroup
                                checked: (root.currentLayout.length > 0 ? root.currentLayout : "single")
                                         === modelData.value
                                onTriggered: root.setLayout(modelData.value)
                            }
                        }
                    }
                    ZkMenuItem {
                        text: qsTr("Hover bottom-left of each panel to change the type")
                        enabled: false
                    }
                    ZkMenuSeparator {}
                    ZkMenuItem { objectName: "trackFileEntry"; text: qsTr("Set Track File"); onTriggered: root.openFileDialog("trackDialog") }
                    ZkMenuItem { objectName: "gpxFileEntry"; text: qsTr("Set GPX File"); onTriggered: root.openFileDialog("gpxDialog") }
                    ZkMenuItem {
                        objectName: "connectWaypointsEntry"
                        text: qsTr("Connect Waypoints")
                        checkable: true
                        checked: App.settingsPresenter ? App.settingsPresenter.connectGpxWaypoints : false
                        onTriggered: if (App.settingsPresenter) App.settingsPresenter.connectGpxWaypoints = checked
                    }
                }
            }
        }

        ZkMenu {
            objectName: "helpMenu"
            title: qsTr("Help")
            entries: Component {
                ZkMenuEntries {
                    ZkMenuItem {
                        objectName: "releaseNotesEntry"
                        text: qsTr("Release Notes")
                        onTriggered: if (root.mainView) root.mainView.openReleaseNotes()
                    }
                }
            }
        }
    }

    // ---- popups ----
    ClearTextGuard { id: clearTextGuard; objectName: "clearTextGuard" }

    // A setup pack replaces the maths, tables and channels of the working set at once.
    ZkConfirmPopup {
        id: importPackConfirm
        objectName: "importPackConfirm"
        property var file: null
        function ask(selectedFile) {
            file = selectedFile
            open()
        }
        message: qsTr("Importing a setup pack replaces the maths, tables and channels of the "
                      + "working set. This cannot be undone.")
        yesText: qsTr("Import")
        noText: qsTr("Cancel")
        onAccepted: {
            const error = App.clientSetupPackPresenter.importSetupPack(file)
            file = null
            if (error.length > 0)
                root.showError(error)
        }
        onRejected: file = null
    }

    component ViewPopup: ZkPopup {
        property string source
        closePolicy: Popup.CloseOnEscape
        deferredContentSource: source
        id: viewPopup
    }
    ViewPopup { id: connectionPopup; objectName: "connectionPopup"; width: 600; height: 280; source: "qrc:/modules/Zelkor/Shell/views/SettingsView.qml" }
    ViewPopup { id: voicePopup; objectName: "voicePopup"; width: 600; height: 660; source: "qrc:/modules/Zelkor/Shell/views/VoiceSettingsView.qml" }
    ViewPopup { id: textPopup; objectName: "textPopup"; width: 600; height: 760; source: "qrc:/modules/Zelkor/Shell/views/TextSettingsView.qml" }
    ViewPopup { id: vehiclesPopup; objectName: "vehiclesPopup"; width: 500; height: 460; source: "qrc:/modules/Zelkor/Shell/views/SavedVehiclesPanel.qml" }
    ViewPopup {
        id: mathsPopup
        objectName: "mathsPopup"
        width: parent ? parent.width * 0.95 : 1200
        height: parent ? parent.height * 0.95 : 800
        source: "qrc:/modules/Zelkor/Shell/views/HalvoranMathsConfig.qml"
    }
    ViewPopup {
        id: tablesPopup
        objectName: "tablesPopup"
        width: parent ? parent.width * 0.9 : 1200
        height: parent ? parent.height * 0.9 : 760
        source: "qrc:/modules/Zelkor/Shell/views/HalvoranTablesConfig.qml"
    }
    ViewPopup {
        id: constantsPopup
        objectName: "constantsPopup"
        width: parent ? parent.width * 0.95 : 1200
        height: parent ? parent.height * 0.95 : 800
        source: "qrc:/modules/Zelkor/Shell/views/HalvoranConstantsConfig.qml"
    }
    ViewPopup {
        id: userChannelsPopup
        objectName: "userChannelsPopup"
        width: parent ? parent.width * 0.9 : 1200
        height: parent ? parent.height * 0.85 : 800
        source: "qrc:/modules/Zelkor/Shell/views/ClientUserChannelsView.qml"
    }
    ViewPopup {
        id: alertsPopup
        objectName: "alertsPopup"
        width: parent ? Math.min(parent.width * 0.85, 980) : 980
        height: parent ? Math.min(parent.height * 0.8, 620) : 620
        source: "qrc:/modules/Zelkor/Shell/views/ChannelAlertsView.qml"
    }
    ViewPopup {
        id: bookmarksPopup
        objectName: "bookmarksPopup"
        width: parent ? parent.width * 0.55 : 720
        height: parent ? parent.height * 0.8 : 640
        source: "qrc:/modules/Zelkor/Shell/views/SessionBookmarksView.qml"
    }

    ZkPopup {
        id: windowPopup
        objectName: "defaultWindowPopup"
        width: 400
        height: 150
        closePolicy: Popup.CloseOnEscape
        onOpened: {
            windowField.text = App.dataLoggerPresenter ? String(App.dataLoggerPresenter.defaultRealTimeWindowMs) : ""
            windowField.textField.forceActiveFocus()
        }
        ColumnLayout {
            anchors.fill: parent
            spacing: Style.dimensionSpacing
            ZkText {
                text: qsTr("Set Default Window (ms)")
                font.bold: true
            }
            ZkTextInput {
                id: windowField
                objectName: "windowDurationInput"
                Layout.fillWidth: true
                label: qsTr("Window Duration (ms)")
                // Anything but a positive number is refused and shown in the error colour.
                externalError: isNaN(root.parseWindowMs(text))
                textField.onAccepted: root.applyDefaultWindow()
                Keys.onEnterPressed: root.applyDefaultWindow()
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                ZkButton {
                    objectName: "windowOkButton"
                    text: qsTr("OK")
                    onClicked: root.applyDefaultWindow()
                }
                ZkButton {
                    objectName: "windowCancelButton"
                    text: qsTr("Cancel")
                    onClicked: windowPopup.close()
                }
            }
        }
    }

    // The whole recorded session goes with one click: ask first.
    ZkConfirmPopup {
        id: clearLogConfirm
        objectName: "clearLogConfirm"
        message: qsTr("Clear all logged data? The recording cannot be brought back.")
        yesText: qsTr("Clear")
        noText: qsTr("Cancel")
        onAccepted: if (App.dataLoggerPresenter) App.dataLoggerPresenter.clearDataLogger()
    }

    // ---- file dialogs ----
    Component {
        id: saveLogDialogComponent
        ZkFileDialog {
            objectName: "saveLogDialog"
            title: qsTr("Save log to file")
            fileMode: ZkFileDialog.SaveFile
            nameFilters: root.logFilters
            currentFolder: root.storedFolder("logpath")
            onCurrentFolderChanged: root.rememberSaveFolder("logpath", "loadLogDialog", currentFolder)
            onAccepted: root.saveLog(selectedFile, false)
        }
    }
    Component {
        id: saveWindowDialogComponent
        ZkFileDialog {
            objectName: "saveWindowDialog"
            title: qsTr("Save visible window to file")
            fileMode: ZkFileDialog.SaveFile
            nameFilters: root.logFilters
            currentFolder: root.storedFolder("logpath")
            onCurrentFolderChanged: root.rememberSaveFolder("logpath", "loadLogDialog", currentFolder)
            onAccepted: root.saveLog(selectedFile, true)
        }
    }
    Component {
        id: loadLogDialogComponent
        ZkFileDialog {
            objectName: "loadLogDialog"
            title: qsTr("Load log from file")
            fileMode: ZkFileDialog.OpenFile
            nameFilters: root.logFilters
            currentFolder: root.storedFolder("logpath")
            onCurrentFolderChanged: root.rememberFolder("logpath", currentFolder)
            onAccepted: root.loadLog(selectedFile)
        }
    }
    Component {
        id: loadConfigDialogComponent
        ZkFileDialog {
            objectName: "loadConfigDialog"
            title: qsTr("Load Config")
            fileMode: ZkFileDialog.OpenFile
            nameFilters: ["Halvoran Configuration (*.hvcf)", "All files (*)"]
            currentFolder: root.storedFolder("configpath")
            onCurrentFolderChanged: root.rememberFolder("configpath", currentFolder)
            onAccepted: App.workspace.loadFromFile(selectedFile)
        }
    }
    Component {
        id: saveConfigDialogComponent
        ZkFileDialog {
            objectName: "saveConfigDialog"
            title: qsTr("Save Config")
            fileMode: ZkFileDialog.SaveFile
            nameFilters: ["Halvoran Configuration (*.hvcf)", "All files (*)"]
            defaultSuffix: "hvcf"
            currentFolder: root.storedFolder("configpath")
            onCurrentFolderChanged: root.rememberSaveFolder("configpath", "loadConfigDialog", currentFolder)
            onAccepted: App.workspace.saveToFile(selectedFile)
        }
    }
    Component {
        id: exportPackDialogComponent
        ZkFileDialog {
            objectName: "exportPackDialog"
            title: qsTr("Export Setup Pack")
            fileMode: ZkFileDialog.SaveFile
            nameFilters: ["Zelkor maths/tables/channels (*.zkmtc)", "All files (*)"]
            defaultSuffix: "zkmtc"
            onAccepted: {
                const error = App.clientSetupPackPresenter.exportSetupPack(selectedFile)
                if (error.length > 0)
                    root.showError(error)
            }
        }
    }
    Component {
        id: importPackDialogComponent
        ZkFileDialog {
            objectName: "importPackDialog"
            title: qsTr("Import Setup Pack")
            fileMode: ZkFileDialog.OpenFile
            nameFilters: ["Zelkor maths/tables/channels (*.zkmtc)", "All files (*)"]
            onAccepted: importPackConfirm.ask(selectedFile)
        }
    }
    Component {
        id: trackDialogComponent
        ZkFileDialog {
            objectName: "trackDialog"
            title: qsTr("Choose a track map GeoJSON file")
            fileMode: ZkFileDialog.OpenFile
            nameFilters: ["GeoJSON files (*.geojson)", "All files (*)"]
            onAccepted: {
                App.settingsPresenter.gpxFilePath = ""
                App.settingsPresenter.trackMapGeoJsonFilePath = String(selectedFile)
            }
        }
    }
    Component {
        id: gpxDialogComponent
        ZkFileDialog {
            objectName: "gpxDialog"
            title: qsTr("Choose a GPX file")
            fileMode: ZkFileDialog.OpenFile
            nameFilters: ["GPX files (*.gpx)", "All files (*)"]
            onAccepted: {
                App.settingsPresenter.trackMapGeoJsonFilePath = ""
                App.settingsPresenter.gpxFilePath = String(selectedFile)
            }
        }
    }
}
