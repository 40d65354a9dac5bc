import QtQuick
import Zelkor.UIComponents
import Zelkor

// "Saved Vehicles": picks a saved vehicle name and its password for one live link. Needs
// `App.savedCredentialsModel`.
ZkComboBox {
    id: root
    signal vehiclePicked(string name, string password)
    objectName: "savedVehicles"
    label: "Saved Vehicles"
    labelWidth: 110
    model: App.savedCredentialsModel
    textRole: "name"
    currentIndex: -1
    displayText: currentIndex < 0 ? "Choose..." : currentText
    onActivated: (i) => root.vehiclePicked(App.savedCredentialsModel.nameAt(i),
                                           App.savedCredentialsModel.passwordAt(i))
}
