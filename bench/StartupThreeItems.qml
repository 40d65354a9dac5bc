import QtQuick
// A floor for a view that draws: a rounded, bordered rectangle, a text and an image. Shown by
// startup_bare_view when given this file (see bench/README.md, "Start-up from outside").
Rectangle {
    width: 1400
    height: 1000
    color: "#202020"
    Rectangle { x: 20; y: 20; width: 200; height: 40; radius: 4; color: "#404040"; border.color: "#808080" }
    Text { x: 30; y: 30; text: "Halvoran"; color: "white"; font.pixelSize: 14 }
    Image { x: 240; y: 20; source: "../modules/Zelkor/UIComponents/assets/menu-close.png" }
}
