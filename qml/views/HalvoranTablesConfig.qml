import QtQuick
import Zelkor.Views

// The table channels of the client document, opened from the main menu's "Tables" action.
TablesSetup {
    root: config.clientRoot
    // ConfigurationPresenter.Client
    type: 3
    path: "tableChannels.tableChannels"
}
