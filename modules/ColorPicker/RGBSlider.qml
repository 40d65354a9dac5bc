import QtQuick

// Red, green, blue and alpha of the backend's colour, each track running its component from 0 to 1.
Column {
    id: root
    required property var backend
    readonly property color c: backend.currentColor
    signal editFinished()
    spacing: 4

    function withRed(v) { return Qt.rgba(v, c.g, c.b, c.a) }
    function withGreen(v) { return Qt.rgba(c.r, v, c.b, c.a) }
    function withBlue(v) { return Qt.rgba(c.r, c.g, v, c.a) }
    function withAlpha(v) { return Qt.rgba(c.r, c.g, c.b, v) }

    ColorSlider {
        objectName: "red"
        width: root.width
        label: "R"
        value: root.c.r
        sliderBackgroundGradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0, root.c.g, root.c.b, 1) }
            GradientStop { position: 1; color: Qt.rgba(1, root.c.g, root.c.b, 1) }
        }
        onValueModified: (v) => root.backend.currentColor = root.withRed(v)
        onEditFinished: root.editFinished()
    }
    ColorSlider {
        objectName: "green"
        width: root.width
        label: "G"
        value: root.c.g
        sliderBackgroundGradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(root.c.r, 0, root.c.b, 1) }
            GradientStop { position: 1; color: Qt.rgba(root.c.r, 1, root.c.b, 1) }
        }
        onValueModified: (v) => root.backend.currentColor = root.withGreen(v)
        onEditFinished: root.editFinished()
    }
    ColorSlider {
        objectName: "blue"
        width: root.width
        label: "B"
        value: root.c.b
        sliderBackgroundGradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(root.c.r, root.c.g, 0, 1) }
            GradientStop { position: 1; color: Qt.rgba(root.c.r, root.c.g, 1, 1) }
        }
        onValueModified: (v) => root.backend.currentColor = root.withBlue(v)
        onEditFinished: root.editFinished()
    }
    ColorSlider {
        objectName: "alpha"
        width: root.width
        label: "A"
        value: root.c.a
        sliderBackgroundGradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(root.c.r, root.c.g, root.c.b, 0) }
            GradientStop { position: 1; color: Qt.rgba(root.c.r, root.c.g, root.c.b, 1) }
        }
        onValueModified: (v) => root.backend.currentColor = root.withAlpha(v)
        onEditFinished: root.editFinished()
    }
}
