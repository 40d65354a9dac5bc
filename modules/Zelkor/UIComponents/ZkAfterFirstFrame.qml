import QtQuick

// Says once that its window has its first frame: work that nothing on screen needs waits for it.
// It follows the window's afterAnimating on the window's own thread, as the first frame is
// prepared, and a timer, so that reached() comes once the frame has gone to the renderer, never
// inside it.
Item {
    id: hook
    signal reached()
    property bool _armed: true

    Connections {
        target: hook.Window.window
        enabled: hook._armed
        function onAfterAnimating() {
            hook._armed = false
            afterFrame.start()
        }
    }
    Timer {
        id: afterFrame
        interval: 0
        onTriggered: hook.reached()
    }
}
