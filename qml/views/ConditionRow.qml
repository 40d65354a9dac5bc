import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor.UIComponents
import Zelkor.Shell
import Zelkor

// One condition of an alert. A channel can be typed into its picker or dropped on it from the
// live lists (drag key "ZelkorID").
ColumnLayout {
    id: row
    required property int index
    required property string path
    required property var channelId
    required property int comparison
    required property double rhs
    required property int logic
    required property var rhsChannelId
    property Item view: null
    property bool last: true
    objectName: "conditionRow"
    spacing: 2

    RowLayout {
        Layout.fillWidth: true
        ChannelPicker {
            objectName: "channelPicker"
            Layout.fillWidth: true
            channelId: row.channelId
            onPicked: (id) => row.view.edit(row.path + ".channelId", id)
        }
        ZkComboBox {
            objectName: "comparisonBox"
            Layout.preferredWidth: 80
            model: row.view.comparisonNames
            currentIndex: row.comparison
            onActivated: (i) => row.view.edit(row.path + ".comparison", i)
        }
        ZkTextInput {
            objectName: "rhsInput"
            Layout.preferredWidth: 90
            visible: Number(row.rhsChannelId) === 0
            validator: DoubleValidator { }
            text: textFromNumber(row.rhs)
            onEditingFinished: {
                const n = numberFromText(text)
                if (acceptable && !isNaN(n) && n !== row.rhs)
                    row.view.edit(row.path + ".rhs", n)
            }
        }
        ZkFontIconButton {
            objectName: "removeConditionButton"
            codePoint: FontIcons.delete_outline
            toolTipText: "Remove condition"
            onClicked: App.config.modify(row.view, row.view.cmdRemove, row.path, undefined,
                                     row.view.clientDocument)
        }
    }
    ZkComboBox {
        objectName: "logicBox"
        visible: !row.last
        Layout.preferredWidth: 90
        model: ["AND", "OR", "NOR"]
        // A stored 0 (no connector) shows as AND.
        currentIndex: Math.max(0, row.logic - 1)
        onActivated: (i) => row.view.edit(row.path + ".logic", i + 1)
    }
}
