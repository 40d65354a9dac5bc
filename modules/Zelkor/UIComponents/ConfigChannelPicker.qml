import QtQuick
import Zelkor.Presenter
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents

// Picks the channel stored in the field `idName` of the message at `path` of `root`: the
// catalogue's channels by name, written back with Edit on `configType`; the clear button writes 0
// (no channel). `modelId` is the stored identifier; valueChanged follows every pick.
Item {
    id: picker
    required property ConfigurationPresenter configuration
    // The channel catalogue (the application's channelManager); none leaves the list empty.
    property var channelCatalogue: null
    property var root: configuration.root
    property string path: ""
    property string idName: "channelId"
    // ConfigurationPresenter.ConfigType: Function 1, Client 3.
    property int configType: 1
    property string label: ""
    // 0: as wide as the label.
    property int labelWidth: 0
    readonly property var modelId: message.valid && message.data
                                   && message.data[picker.idName] !== undefined
                                   ? Number(message.data[picker.idName]) : 0
    readonly property string fieldPath: path.length > 0 ? path + "." + idName : ""
    signal valueChanged(var value)

    function pick(value) {
        const id = Number(value)
        if (!message.valid || isNaN(id))
            return
        picker.configuration.modify(picker, 3, picker.fieldPath, id, picker.configType)
        picker.valueChanged(id)
    }

    implicitWidth: Style.dimensionControlImplicitWidth + box.labelWidth
    implicitHeight: Style.dimensionControlImplicitHeight
    enabled: message.valid

    TextMetrics {
        id: labelMetrics
        text: picker.label
        font.pixelSize: Style.fontSizeNormalPx
    }
    ConfigModel {
        id: message
        root: picker.root
        path: picker.path
    }

    ZkFilterComboBox {
        id: box
        objectName: "channelBox"
        anchors.left: parent.left
        anchors.right: clear.left
        anchors.verticalCenter: parent.verticalCenter
        label: picker.label
        labelWidth: picker.label.length === 0 ? 0 : picker.labelWidth > 0 ? picker.labelWidth
                    : labelMetrics.advanceWidth + Style.dimensionSpacing
        model: picker.channelCatalogue ? picker.channelCatalogue.allChannels : null
        textRole: "name"
        valueRole: "channelId"
        selectedValue: picker.modelId
        onValueChanged: (value) => picker.pick(value)
    }
    ZkFontIconButton {
        id: clear
        objectName: "clearChannel"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        codePoint: FontIcons.close
        toolTipText: qsTr("No channel")
        visible: picker.modelId !== 0
        width: visible ? implicitWidth : 0
        onConfirmed: picker.pick(0)
    }
}
