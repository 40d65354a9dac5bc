import QtQuick
import Zelkor.Views

// The table channels of the client document, opened from the main menu's "Tables" action.
TablesSetup {
    configPresenter: config
    catalogue: typeof channelManager !== "undefined" ? channelManager : null
    settings: typeof settingsPresenter !== "undefined" ? settingsPresenter : null
    accessPresenter: typeof access !== "undefined" ? access : null
    realtimeData: typeof realtimeChannelData !== "undefined" ? realtimeChannelData : null
    root: config.clientRoot
    // ConfigurationPresenter.Client
    type: 3
    path: "tableChannels.tableChannels"
}
