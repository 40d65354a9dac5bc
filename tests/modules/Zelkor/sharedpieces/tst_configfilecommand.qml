import QtQuick
import QtTest
import Zelkor.UIComponents

Item {
    id: top
    width: 200
    height: 100
    readonly property string tablePath: "tableChannels.tableChannels[0].table"

    SaveConfigIconButton {

        configuration: config
        id: saveButton
        path: top.tablePath
        nameFilters: ["Table (*.table)"]
        configType: 3
    }
    LoadConfigIconButton {
        configuration: config
        id: loadButton
        x: 40
        path: top.tablePath
        nameFilters: ["Table (*.table)"]
        configType: 3
    }

    TestCase {
        name: "ConfigFileCommand"
        when: windowShown

        function load(value) {
            verify(fixture.loadClientJson(JSON.stringify({ tableChannels: { tableChannels: [
                { name: "T", table: { columnCount: 1, rowCount: 1, columnHeaders: [value],
                                      rowHeaders: [0], rows: [{ columns: [value] }] } }] } })))
        }
        function cell() {
            return Number(config.read(top.tablePath + ".rows[0].columns[0]", 3))
        }

        function test_save_then_load_round_trip() {
            const url = fixture.tempFileUrl("roundtrip.table")
            load(42)
            saveButton.command.accept(url)
            verify(fixture.fileExists(url))
            load(7)
            compare(cell(), 7)
            loadButton.command.accept(url)
            compare(cell(), 42)
        }

        function test_unreadable_file_changes_nothing() {
            load(5)
            loadButton.command.accept(fixture.tempFileUrl("missing.table"))
            compare(cell(), 5)
        }

        function test_dialog_settings() {
            compare(saveButton.command.save, true)
            compare(loadButton.command.save, false)
            compare(loadButton.command.dialog.nameFilters, ["Table (*.table)"])
            verify(String(loadButton.command.dialog.currentFolder).length > 0)
        }

        function test_accepted_hook_takes_the_file_instead() {
            let got = ""
            const url = fixture.tempFileUrl("hooked.table")
            saveButton.acceptedHook = (file) => { got = String(file) }
            saveButton.command.accept(url)
            saveButton.acceptedHook = null
            compare(got, url)
            verify(!fixture.fileExists(url))
        }
    }
}
