import QtQuick
import Zelkor.UIComponents

// "Saved Vehicles": picks a saved vehicle name and its password for one live link. Needs the
// context property `savedCredentialsModel`.
ZkComboBox {
    id: root
    signal vehiclePicked(string name, string password)
    objectName: "savedVehicles"
    label: "Saved Vehicles"
    labelWidth: 110
    model: savedCredentialsModel
    textRole: "name"
    currentIndex: -1
    displayText: currentIndex < 0 ? "Choose..." : currentText
    onActivated: (i) => root.vehiclePicked(savedCredentialsModel.nameAt(i),
                                           savedCredentialsModel.passwordAt(i))
}
