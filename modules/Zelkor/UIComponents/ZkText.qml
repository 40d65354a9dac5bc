import QtQuick

Text {
    color: Style.colorForeground
    font.pixelSize: Style.fontSizeNormalPx
    opacity: enabled ? 1 : Style.opacityDisabled
}
