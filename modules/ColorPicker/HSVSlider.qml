import QtQuick

// Hue, saturation, value and alpha of the backend's colour.
Column {
    id: root
    required property var backend
    readonly property color c: backend.currentColor
    // An achromatic colour has no hue (-1): show and keep it at 0.
    readonly property real hue: Math.max(0, c.hsvHue)
    signal editFinished()
    spacing: 4

    ColorSlider {
        objectName: "hue"
        width: root.width
        label: "H"
        value: root.hue
        sliderBackgroundGradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#ff0000" }
            GradientStop { position: 60 / 360; color: "#ffff00" }
            GradientStop { position: 120 / 360; color: "#00ff00" }
            GradientStop { position: 180 / 360; color: "#00ffff" }
            GradientStop { position: 240 / 360; color: "#0000ff" }
            GradientStop { position: 300 / 360; color: "#ff00ff" }
            GradientStop { position: 1; color: "#ff0000" }
        }
        onValueModified: (v) => root.backend.currentColor = Qt.hsva(v, root.c.hsvSaturation, root.c.hsvValue, root.c.a)
        onEditFinished: root.editFinished()
    }
    ColorSlider {
        objectName: "saturation"
        width: root.width
        label: "S"
        value: root.c.hsvSaturation
        sliderBackgroundGradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.hsva(root.hue, 0, root.c.hsvValue, root.c.a) }
            GradientStop { position: 1; color: root.c }
        }
        onValueModified: (v) => root.backend.currentColor = Qt.hsva(root.hue, v, root.c.hsvValue, root.c.a)
        onEditFinished: root.editFinished()
    }
    ColorSlider {
        objectName: "value"
        width: root.width
        label: "V"
        value: root.c.hsvValue
        sliderBackgroundGradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.hsva(root.hue, root.c.hsvSaturation, 0, root.c.a) }
            GradientStop { position: 1; color: root.c }
        }
        onValueModified: (v) => root.backend.currentColor = Qt.hsva(root.hue, root.c.hsvSaturation, v, root.c.a)
        onEditFinished: root.editFinished()
    }
    ColorSlider {
        objectName: "alpha"
        width: root.width
        label: "A"
        value: root.c.a
        sliderBackgroundGradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.hsva(root.hue, root.c.hsvSaturation, root.c.hsvValue, 0) }
            GradientStop { position: 1; color: root.c }
        }
        onValueModified: (v) => root.backend.currentColor = Qt.hsva(root.hue, root.c.hsvSaturation, root.c.hsvValue, v)
        onEditFinished: root.editFinished()
    }
}
