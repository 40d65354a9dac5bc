import QtQuick
import Zelkor.Views
import Zelkor

// The table channels of the client document, opened from the main menu's "Tables" action.
TablesSetup {
    configPresenter: App.config
    catalogue: App.channelManager
    settings: App.settingsPresenter
    accessPresenter: App.access
    realtimeData: App.realtimeChannelData
    root: App.config.clientRoot
    // ConfigurationPresenter.Client
    type: 3
    path: "tableChannels.tableChannels"
}
