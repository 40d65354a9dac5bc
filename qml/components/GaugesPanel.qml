import QtQuick
import Zelkor 1.0
import Zelkor.GaugePanel

// A panel of type "gauges": the floating gauges of the panel's entry. The set is read from the
// entry's gaugesJson when the panel appears and whenever the entry changes to a text other than
// the one the gauges would write now; every change of the gauges is written back. `panel` is the
// content panel that loaded this view.
Item {
    id: view
    property var panel: null
    readonly property string storedJson: panel && panel.gaugesJson.length > 0 ? panel.gaugesJson : "[]"

    function loadStored() {
        if (storedJson !== presenter.toJsonString())
            presenter.fromJsonString(storedJson)
    }
    onStoredJsonChanged: loadStored()
    Component.onCompleted: loadStored()

    FloatingGaugesPresenter {
        id: presenter
        onGaugesModified: {
            if (view.panel && presenter.toJsonString() !== view.storedJson)
                view.panel.writeField("gaugesJson", presenter.toJsonString())
        }
    }

    GaugeArea {
        objectName: "gaugeArea"
        anchors.fill: parent
        gaugesPresenter: presenter
        catalogue: App.channelManager
        channelListModel: App.channelManager
            ? App.channelManager.allChannels : null
        channelValueRole: "channelId"
        liveDataSource: App.realtimeChannelData
    }
}
