<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ApplicationServices</name>
    <message>
        <source>Telemetry connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Telemetry disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Telemetry error: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice error: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat login failed: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLineParser</name>
    <message>
        <source>Show this help information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set application locale, e.g. --locale en, --locale en_AU, --locale ja, etc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>locale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show application version information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zelkor application suite</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpPresenter</name>
    <message>
        <source>Online Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Broadcast mode — press Esc to exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Failed to save log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect Text Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect Text Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Chat Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage Saved Vehicles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maths</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tables</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Constants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel Alerts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Setup Pack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Setup Pack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume Logging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause Logging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Default Window (ms): </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Logged Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Log to File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Visible Window to File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Log from File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmarks…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Chat Console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Broadcast Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Broadcast Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window Count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hover bottom-left of each panel to change the type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Track File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set GPX File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect Waypoints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Default Window (ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window Duration (ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save log to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save visible window to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load log from file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a track map GeoJSON file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a GPX file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NumericalGauge</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NumericalGaugeSettings</name>
    <message>
        <source>Numerical Gauge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionBookmarksView</name>
    <message>
        <source>Session Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark moments while live data is logging. Save a clip around a bookmark, or open it in Marivane.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Issue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seconds before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seconds after</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No bookmarks yet — press Ctrl+B while logging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Clip…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in Marivane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save bookmark clip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lattimerworks Log (*.lwl)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>client.bin could not be read; it was kept as %1 and an empty configuration was started.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkspacePresenter</name>
    <message>
        <source>Failed to load configuration.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save configuration.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
