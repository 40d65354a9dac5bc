import QtQuick
import Zelkor.Presenter

// The live value of one channel for the maths editor: the display text and the ageing states of
// the live value store (`realtimeChannelData`).
Item {
    id: valueItem
    property int channelId: 0
    readonly property string displayValue: valueModel.displayValue
    readonly property bool valid: channelId !== 0 && valueModel.valid
    readonly property bool stale: valueModel.stale
    readonly property bool timedOut: valueModel.timedOut

    RealtimeChannelValueModel {
        id: valueModel
        realTimeDataSource: typeof realtimeChannelData !== "undefined" ? realtimeChannelData : null
        channelId: valueItem.channelId >>> 0
    }
}
