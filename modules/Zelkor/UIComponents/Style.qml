pragma Singleton
import QtQuick

// The theme: every view takes its colours, sizes and durations from here.
QtObject {
    // base colours
    readonly property color colorAppBackground: "black"
    readonly property color colorBackground: "#080808"
    readonly property color colorBackgroundAlt: "#202020"
    readonly property color colorForeground: "white"
    readonly property color colorBorder: "#606060"
    readonly property color colorBorderAlt: "#404040"
    readonly property color colorHoverHighlight: "#10FFFFFF"
    readonly property color colorControl: "#181818"

    // signal colours
    readonly property color colorPrimary: "#0080FF"
    readonly property color colorSecondary: "#80FF00"
    readonly property color colorError: "#FF0000"
    readonly property color colorWarning: "#FF6600"
    readonly property color colorGood: "#00FF00"
    readonly property color colorSafe: "#60FF60"
    readonly property color colorDanger: "#FF6060"
    readonly property color colorFocusHint: "#003B75"

    // control states
    readonly property color colorControlHover: "#101010"
    readonly property color colorControlPressed: "#000000"
    readonly property color colorForegroundHover: colorPrimary
    readonly property color colorForegroundActive: colorPrimary
    readonly property color colorForegroundPressed: "#60AAFF"
    readonly property color colorForegroundDisabled: "#606060"
    readonly property color menuHighlightColour: "#200080FF"

    // layers, lightest last
    property color colorLayer1: "#161616"
    property color colorLayer2: "#1C1C1C"
    property color colorLayer3: "#222222"
    property color colorLayer4: "#282828"
    property color colorLayer5: "#2E2E2E"
    property color colorLayer6: "#343434"
    property color colorLayer7: "#3A3A3A"
    property color colorLayer8: "#404040"

    function adjustColorGradient(step) {
        function layer(i) {
            const d = i * step / 255
            return Qt.rgba(Math.min(1, colorBackground.r + d), Math.min(1, colorBackground.g + d),
                           Math.min(1, colorBackground.b + d), 1)
        }
        colorLayer1 = layer(1)
        colorLayer2 = layer(2)
        colorLayer3 = layer(3)
        colorLayer4 = layer(4)
        colorLayer5 = layer(5)
        colorLayer6 = layer(6)
        colorLayer7 = layer(7)
        colorLayer8 = layer(8)
    }

    // plots
    readonly property color colorOnPlot1: "#00FFCC"
    readonly property color colorOnPlot2: "#FF3366"
    readonly property color colorOnPlot3: "#AA33FF"
    readonly property color colorOnPlot4: "#bfef45"
    readonly property color colorOnPlot5: "#FF9900"
    readonly property color colorOnPlot6: "#00FF00"
    readonly property color colorOnPlot7: "#FF3399"
    readonly property color colorOnPlot8: "#3399FF"
    readonly property var colorsOnPlot: [colorOnPlot1, colorOnPlot2, colorOnPlot3, colorOnPlot4,
                                         colorOnPlot5, colorOnPlot6, colorOnPlot7, colorOnPlot8]
    readonly property color colorOnPlotPointer: "#FFFF00"
    readonly property var colorsOverlay: [colorPrimary, "#FCFCFC", "#C8E84A"]

    // tables
    readonly property color colorTableGradient0: "#7F00FF"
    readonly property color colorTableGradient1: "aqua"
    readonly property color colorTableGradient2: "lime"
    readonly property color colorTableGradient3: "yellow"
    readonly property color colorTableGradient4: "red"
    readonly property var tableColorGradient: [colorTableGradient0, colorTableGradient1,
                                               colorTableGradient2, colorTableGradient3,
                                               colorTableGradient4]
    readonly property color colorTableActiveCell: "#FF1C8C"

    // channel freshness
    readonly property color colorChannelStale: "#CCCCCC"
    readonly property color colorChannelTimedOut: "#AAAAAA"
    function channelStatusColor(isStale, isTimedOut, activeColor) {
        if (isTimedOut)
            return colorChannelTimedOut
        if (isStale)
            return colorChannelStale
        return activeColor
    }

    // dimensions
    readonly property int dimensionControlRadius: 0
    readonly property int dimensionControlBorderWidth: 1
    readonly property int dimensionPadding: 3
    readonly property int dimensionSpacing: 5
    readonly property int dimensionIndent: 10
    readonly property int dimensionControlImplicitHeight: 28
    readonly property int dimensionControlImplicitWidth: 180
    readonly property int dimensionWideControlImplicitWidth: 280
    readonly property int dimensionScrollGutter: 16

    // fonts, in pixels
    readonly property int fontSizeNotePx: 12
    readonly property int fontSizeNormalPx: 14
    readonly property int fontSizeHeaderPx: 16
    readonly property int fontSizeExtraLargePx: 18
    readonly property int fontSizeCodePx: 16
    readonly property string codeEditingFontFamily: "Mono"
    readonly property string iconFontFamily: "Material Symbols Outlined"

    // motion and opacity
    readonly property int animationDurationNormal: 100
    readonly property int animationDurationFast: 33
    readonly property int animationDurationSlow: 400
    readonly property real opacityDisabled: 0.3
    readonly property real lightnessControlBorder: 0.35
    readonly property color colorControlBorder: Qt.lighter(colorForeground, lightnessControlBorder)

    // tabs
    readonly property int tabHeight: 38
    readonly property int tabNormalSelectIndicatorThickness: 4
    readonly property int tabBigSelectIndicatorThickness: 7
}
