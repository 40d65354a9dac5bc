pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// The release history of the release-notes presenter: a header with a refresh button, then the
// loading text, the error text or the entries.
Item {
    id: view

    property var presenter: null

    // Markdown headings render as bold body text, so the entries keep one text size.
    function flattenHeadings(markdown) {
        return String(markdown).replace(/^#{1,6}\s+(.*)$/gm, "**$1**")
    }

    function openLink(link) {
        const url = String(link)
        if (url.startsWith("https://") || url.startsWith("http://"))
            Qt.openUrlExternally(url)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            ZkText {
                text: qsTr("Release Notes")
                font.pixelSize: Style.fontSizeHeaderPx
                font.bold: true
                Layout.fillWidth: true
            }
            ZkButton {
                objectName: "refreshButton"
                text: qsTr("Refresh")
                visible: view.presenter !== null && !view.presenter.loading
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Refresh")
                onClicked: view.presenter.refresh()
            }
        }

        ZkText {
            objectName: "loadingText"
            visible: view.presenter !== null && view.presenter.loading
            text: qsTr("Loading…")
        }

        ZkText {
            objectName: "errorText"
            visible: view.presenter !== null && !view.presenter.loading
                     && view.presenter.errorString.length > 0
            text: view.presenter ? view.presenter.errorString : ""
            textFormat: Text.PlainText
            color: Style.colorError
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        ListView {
            id: list
            objectName: "entryList"
            visible: view.presenter !== null && !view.presenter.loading
                     && view.presenter.errorString.length === 0
            model: view.presenter ? view.presenter.model : null
            clip: true
            spacing: 16
            Layout.fillWidth: true
            Layout.fillHeight: true

            delegate: ColumnLayout {
                id: release
                required property string version
                required property string channel
                required property string publishedAt
                required property string releaseNotes
                required property string knownIssues
                width: ListView.view.width
                spacing: 4

                RowLayout {
                    ZkText {
                        objectName: "versionText"
                        text: release.version === "next" ? qsTr("Next Beta") : "v" + release.version
                        textFormat: Text.PlainText
                        font.bold: true
                    }
                    Rectangle {
                        visible: release.channel === "beta"
                        color: Style.colorWarning
                        radius: 3
                        implicitWidth: badge.implicitWidth + 8
                        implicitHeight: badge.implicitHeight + 2
                        ZkText {
                            id: badge
                            anchors.centerIn: parent
                            text: "BETA"
                            font.pixelSize: Style.fontSizeNotePx
                        }
                    }
                    ZkText {
                        visible: release.version !== "next" && release.publishedAt.length > 0
                        text: release.publishedAt
                        textFormat: Text.PlainText
                        opacity: 0.7
                    }
                }
                ZkText {
                    visible: release.releaseNotes.length > 0
                    text: view.flattenHeadings(release.releaseNotes)
                    textFormat: Text.MarkdownText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    onLinkActivated: link => view.openLink(link)
                }
                ZkText {
                    visible: release.knownIssues.length > 0
                    text: qsTr("Known Issues")
                    font.bold: true
                }
                ZkText {
                    visible: release.knownIssues.length > 0
                    text: view.flattenHeadings(release.knownIssues)
                    textFormat: Text.MarkdownText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    onLinkActivated: link => view.openLink(link)
                }
            }
        }

        // Holds the header at the top while the list gives way to the loading or error text.
        Item {
            visible: !list.visible
            Layout.fillHeight: true
        }
    }
}
