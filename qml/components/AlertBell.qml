import QtQuick
import Zelkor.UIComponents
import Zelkor

// The alert bell of the main window's bar: red with the count while alerts are active. Clicking
// it asks for the alerts view. Needs `App.channelAlertPresenter`.
ZkFontIconButton {
    id: root
    readonly property int activeCount: App.channelAlertPresenter.activeCount
    signal openAlertsRequested()

    codePoint: activeCount > 0 ? FontIcons.notifications_active : FontIcons.notifications
    color: activeCount > 0 ? Style.colorError : Style.colorForeground
    label: activeCount > 0 ? String(activeCount) : ""
    toolTipText: "Channel Alerts"
    onClicked: openAlertsRequested()
}
