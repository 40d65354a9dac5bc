import QtQuick

// The system clipboard's plain text for views: Qt Quick has no clipboard type of its own, so a
// hidden text editor copies and pastes through the platform clipboard.
Item {
    visible: false
    width: 0
    height: 0

    function text() {
        proxy.text = ""
        proxy.paste()
        return proxy.text
    }
    function setText(value) {
        proxy.text = value
        proxy.selectAll()
        proxy.copy()
        proxy.text = ""
    }

    TextEdit {
        id: proxy
        visible: false
        textFormat: TextEdit.PlainText
    }
}
