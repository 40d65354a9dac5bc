import QtQuick
import QtTest
import Zelkor.UIComponents

Item {
    id: top
    width: 400
    height: 100

    ConfigChannelPicker {
        id: picker
        width: 300
        configuration: config
        channelCatalogue: channelManager
        root: config.clientRoot
        path: "tableChannels.tableChannels[0].table"
        idName: "columnChannelId"
        configType: 3
        label: "Channel"
    }
    SignalSpy {
        id: spy
        target: picker
        signalName: "valueChanged"
    }

    TestCase {
        name: "ConfigChannelPicker"
        when: windowShown

        function init() {
            verify(fixture.loadClientJson(JSON.stringify({ tableChannels: { tableChannels: [
                { name: "T", table: { columnCount: 1, rowCount: 1, columnChannelId: 16777328 } }] } })))
            spy.clear()
        }
        function stored() {
            return Number(config.read(picker.path + ".columnChannelId", 3))
        }

        function test_shows_the_stored_channel() {
            compare(picker.modelId, 16777328)
            const box = findChild(picker, "channelBox")
            tryCompare(box, "displayText", "Gear")
        }

        function test_pick_writes_the_field_data() {
            return [
                { tag: "a channel", id: 16777360, name: "Drive Speed" },
                { tag: "no channel", id: 0, name: "UNASSIGNED" },
            ]
        }
        function test_pick_writes_the_field(data) {
            picker.pick(data.id)
            compare(stored(), data.id)
            compare(picker.modelId, data.id)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], data.id)
            tryCompare(findChild(picker, "channelBox"), "displayText", data.name)
        }

        function test_clear_button_unassigns() {
            const clear = findChild(picker, "clearChannel")
            verify(clear.visible)
            mouseClick(clear)
            compare(stored(), 0)
            verify(!clear.visible)
        }

        function test_missing_message_is_refused() {
            verify(fixture.loadClientJson("{}"))
            verify(!picker.enabled)
            picker.pick(16777360)
            compare(spy.count, 0)
        }
    }
}
