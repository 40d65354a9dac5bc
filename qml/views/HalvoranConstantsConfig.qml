import QtQuick
import Zelkor 1.0
import Zelkor.UIComponents
import Zelkor.Misc

// The application's setup constants editor over the client document, with constants files
// through `constantsYamlPresenter`. Opened by URL inside a popup.
Item {
    id: view
    implicitWidth: 1200
    implicitHeight: 800

    ConstantsConfig {
        objectName: "constantsConfig"
        configPresenter: App.config
        catalogue: App.channelManager
        anchors.fill: parent
        anchors.margins: Style.dimensionPadding
        configRoot: App.config.clientRoot
        // ConfigurationPresenter.Client
        configType: 3
        yamlHelper: App.constantsYamlPresenter
        migrateLegacyFlatValues: false
        uiLayer: 1
    }
}
