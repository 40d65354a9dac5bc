import QtQuick
import Zelkor.UIComponents
import Zelkor 1.0

// A time plot bound to one time-plot record of the client document. The component loader binds
// the slots and the value axis to the record's fields and `path` to the record; closing a settings
// popup writes the plot's values back, field by field.
ZkDataLoggerTimePlot {
    id: component
    property int channelId1: 0
    property int channelId2: 0
    property int channelId3: 0
    property int channelId4: 0
    property int channelId5: 0
    property int channelId6: 0
    property int channelId7: 0
    property int channelId8: 0
    property double yAxisMinimum: 0
    property double yAxisMaximum: 0
    property int autoScaleChannelIndex: 0
    property string path: ""

    quickAddMode: true
    backgroundColor: Style.colorBackground
    presenter: App.dataLoggerPresenter
    channelCatalogue: App.channelManager
    cursorValues: App.dataLoggerPresenter
    valueMin: yAxisMinimum
    valueMax: yAxisMaximum
    autoscaleIndex: autoScaleChannelIndex
    plottedIds: [channelId1, channelId2, channelId3, channelId4, channelId5, channelId6,
        channelId7, channelId8]

    function edit(field, value) {
        App.config.modify(ConfigurationCommand.Edit, path + "." + field, value,
                      ConfigurationPresenter.Client)
    }

    onSettingsChanged: {
        for (let i = 0; i < 8; ++i)
            edit("channelId" + (i + 1), i < plottedIds.length ? plottedIds[i] : 0)
        edit("yAxisMinimum", valueMin)
        edit("yAxisMaximum", valueMax)
        edit("autoScaleChannelIndex", autoscaleIndex)
    }
}
