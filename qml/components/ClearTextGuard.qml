import QtQuick
import Zelkor.UIComponents
import "ClearText.js" as ClearText

// Asks before a connection would send its credentials unencrypted to another machine; the
// connection goes ahead only on Yes. Connections to this machine and with SSL on go at once.
Item {
    id: guard
    property var pending: null
    readonly property bool asking: confirm.opened

    function connect(host, useSsl, connectNow) {
        if (!ClearText.needsAsking(host, useSsl)) {
            connectNow()
            return
        }
        pending = connectNow
        confirm.message = qsTr("SSL is off: the vehicle name and password would be sent "
                               + "unencrypted to %1. Connect anyway?").arg(String(host).trim())
        confirm.open()
    }

    ZkConfirmPopup {
        id: confirm
        objectName: "clearTextConfirm"
        yesText: qsTr("Connect")
        noText: qsTr("Cancel")
        onAccepted: {
            const go = guard.pending
            guard.pending = null
            if (go)
                go()
        }
        onRejected: guard.pending = null
    }
}
