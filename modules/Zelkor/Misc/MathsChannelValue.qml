import QtQuick
import Zelkor.Presenter

// The live value of one channel for the maths editor: the display text and the ageing states of
// the live value store its host hands in (`realtimeData`, null: no value).
Item {
    id: valueItem
    property int channelId: 0
    property var realtimeData: null
    readonly property string displayValue: valueModel.displayValue
    readonly property bool valid: channelId !== 0 && valueModel.valid
    readonly property bool stale: valueModel.stale
    readonly property bool timedOut: valueModel.timedOut

    RealtimeChannelValueModel {
        id: valueModel
        realTimeDataSource: valueItem.realtimeData
        channelId: valueItem.channelId >>> 0
    }
}
