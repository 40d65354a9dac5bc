pragma Singleton
import QtQuick

// State that the channel pickers of every view share.
QtObject {
    property string lastConfigChannelPickerText: ""
    property string lastConfigChannelPickerEventText: ""
    property bool showChannelOutputInfo: true
}
