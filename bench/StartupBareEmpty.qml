import QtQuick
Item { width: 1400; height: 1000 }
