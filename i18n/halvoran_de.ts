<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ApplicationServices</name>
    <message>
        <source>Telemetry connected</source>
        <translation>Telemetrie verbunden</translation>
    </message>
    <message>
        <source>Telemetry disconnected</source>
        <translation>Telemetrie getrennt</translation>
    </message>
    <message>
        <source>Telemetry error: </source>
        <translation>Telemetriefehler: </translation>
    </message>
    <message>
        <source>Voice connected</source>
        <translation>Sprachfunk verbunden</translation>
    </message>
    <message>
        <source>Voice disconnected</source>
        <translation>Sprachfunk getrennt</translation>
    </message>
    <message>
        <source>Voice error: </source>
        <translation>Sprachfunkfehler: </translation>
    </message>
    <message>
        <source>Chat connected</source>
        <translation>Chat verbunden</translation>
    </message>
    <message>
        <source>Chat disconnected</source>
        <translation>Chat getrennt</translation>
    </message>
    <message>
        <source>Chat login failed: </source>
        <translation>Chat-Anmeldung fehlgeschlagen: </translation>
    </message>
</context>
<context>
    <name>CommandLineParser</name>
    <message>
        <source>Show this help information.</source>
        <translation>Diese Hilfe anzeigen.</translation>
    </message>
    <message>
        <source>Set application locale, e.g. --locale en, --locale en_AU, --locale ja, etc.</source>
        <translation>Sprache der Anwendung festlegen, z. B. --locale en, --locale en_AU, --locale ja usw.</translation>
    </message>
    <message>
        <source>locale</source>
        <translation>Gebietsschema</translation>
    </message>
    <message>
        <source>Show application version information.</source>
        <translation>Versionsinformationen der Anwendung anzeigen.</translation>
    </message>
    <message>
        <source>Zelkor application suite</source>
        <translation>Zelkor-Anwendungspaket</translation>
    </message>
</context>
<context>
    <name>HelpPresenter</name>
    <message>
        <source>Online Help</source>
        <translation>Online-Hilfe</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Bookmark</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
    <message>
        <source>Broadcast mode — press Esc to exit</source>
        <translation>Übertragungsmodus – zum Beenden Esc drücken</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Failed to save log</source>
        <translation>Log konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Connect Voice</source>
        <translation>Sprachfunk verbinden</translation>
    </message>
    <message>
        <source>Disconnect Voice</source>
        <translation>Sprachfunk trennen</translation>
    </message>
    <message>
        <source>Connect Text Chat</source>
        <translation>Text-Chat verbinden</translation>
    </message>
    <message>
        <source>Disconnect Text Chat</source>
        <translation>Text-Chat trennen</translation>
    </message>
    <message>
        <source>Connection Settings</source>
        <translation>Verbindungseinstellungen</translation>
    </message>
    <message>
        <source>Voice Settings</source>
        <translation>Sprachfunkeinstellungen</translation>
    </message>
    <message>
        <source>Text Chat Settings</source>
        <translation>Text-Chat-Einstellungen</translation>
    </message>
    <message>
        <source>Manage Saved Vehicles</source>
        <translation>Gespeicherte Fahrzeuge verwalten</translation>
    </message>
    <message>
        <source>Maths</source>
        <translation>Mathematik</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>Tabellen</translation>
    </message>
    <message>
        <source>Constants</source>
        <translation>Konstanten</translation>
    </message>
    <message>
        <source>User Channels</source>
        <translation>Benutzerkanäle</translation>
    </message>
    <message>
        <source>Channel Alerts</source>
        <translation>Kanalalarme</translation>
    </message>
    <message>
        <source>Load Config</source>
        <translation>Konfiguration laden</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>Konfiguration speichern</translation>
    </message>
    <message>
        <source>Export Setup Pack</source>
        <translation>Setup-Paket exportieren</translation>
    </message>
    <message>
        <source>Import Setup Pack</source>
        <translation>Setup-Paket importieren</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>Aufzeichnung</translation>
    </message>
    <message>
        <source>Resume Logging</source>
        <translation>Aufzeichnung fortsetzen</translation>
    </message>
    <message>
        <source>Pause Logging</source>
        <translation>Aufzeichnung anhalten</translation>
    </message>
    <message>
        <source>Set Default Window (ms): </source>
        <translation>Standard-Zeitfenster (ms): </translation>
    </message>
    <message>
        <source>Clear Logged Data</source>
        <translation>Aufgezeichnete Daten löschen</translation>
    </message>
    <message>
        <source>Save Log to File</source>
        <translation>Log in Datei speichern</translation>
    </message>
    <message>
        <source>Save Visible Window to File</source>
        <translation>Sichtbares Zeitfenster in Datei speichern</translation>
    </message>
    <message>
        <source>Load Log from File</source>
        <translation>Log aus Datei laden</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Lesezeichen hinzufügen</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Bookmarks…</source>
        <translation>Lesezeichen…</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Show Chat Console</source>
        <translation>Chat-Konsole anzeigen</translation>
    </message>
    <message>
        <source>Exit Broadcast Mode</source>
        <translation>Übertragungsmodus beenden</translation>
    </message>
    <message>
        <source>Broadcast Mode</source>
        <translation>Übertragungsmodus</translation>
    </message>
    <message>
        <source>Window Count</source>
        <translation>Fensteranzahl</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Hover bottom-left of each panel to change the type</source>
        <translation>Zum Ändern des Typs auf die linke untere Ecke eines Feldes zeigen</translation>
    </message>
    <message>
        <source>Set Track File</source>
        <translation>Streckendatei festlegen</translation>
    </message>
    <message>
        <source>Set GPX File</source>
        <translation>GPX-Datei festlegen</translation>
    </message>
    <message>
        <source>Connect Waypoints</source>
        <translation>Wegpunkte verbinden</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Versionshinweise</translation>
    </message>
    <message>
        <source>Set Default Window (ms)</source>
        <translation>Standard-Zeitfenster (ms) festlegen</translation>
    </message>
    <message>
        <source>Window Duration (ms)</source>
        <translation>Zeitfensterdauer (ms)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save log to file</source>
        <translation>Log in Datei speichern</translation>
    </message>
    <message>
        <source>Save visible window to file</source>
        <translation>Sichtbares Zeitfenster in Datei speichern</translation>
    </message>
    <message>
        <source>Load log from file</source>
        <translation>Log aus Datei laden</translation>
    </message>
    <message>
        <source>Choose a track map GeoJSON file</source>
        <translation>GeoJSON-Datei der Streckenkarte wählen</translation>
    </message>
    <message>
        <source>Choose a GPX file</source>
        <translation>GPX-Datei wählen</translation>
    </message>
</context>
<context>
    <name>NumericalGauge</name>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
</context>
<context>
    <name>NumericalGaugeSettings</name>
    <message>
        <source>Numerical Gauge</source>
        <translation>Zahlenanzeige</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
</context>
<context>
    <name>SessionBookmarksView</name>
    <message>
        <source>Session Bookmarks</source>
        <translation>Sitzungslesezeichen</translation>
    </message>
    <message>
        <source>Mark moments while live data is logging. Save a clip around a bookmark, or open it in Marivane.</source>
        <translation>Markieren Sie Momente, während Live-Daten aufgezeichnet werden. Speichern Sie einen Ausschnitt um ein Lesezeichen oder öffnen Sie ihn in Marivane.</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Lesezeichen hinzufügen</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Pit</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Flagge</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Seconds before</source>
        <translation>Sekunden davor</translation>
    </message>
    <message>
        <source>Seconds after</source>
        <translation>Sekunden danach</translation>
    </message>
    <message>
        <source>Remove bookmark</source>
        <translation>Lesezeichen entfernen</translation>
    </message>
    <message>
        <source>No bookmarks yet — press Ctrl+B while logging</source>
        <translation>Noch keine Lesezeichen – während der Aufzeichnung Strg+B drücken</translation>
    </message>
    <message>
        <source>Save Clip…</source>
        <translation>Ausschnitt speichern…</translation>
    </message>
    <message>
        <source>Open in Marivane</source>
        <translation>In Marivane öffnen</translation>
    </message>
    <message>
        <source>Save bookmark clip</source>
        <translation>Ausschnitt zum Lesezeichen speichern</translation>
    </message>
    <message>
        <source>Lattimerworks Log (*.lwl)</source>
        <translation>Lattimerworks-Log (*.lwl)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>client.bin could not be read; it was kept as %1 and an empty configuration was started.</source>
        <translation>client.bin konnte nicht gelesen werden; die Datei wurde als %1 aufbewahrt und eine leere Konfiguration gestartet.</translation>
    </message>
</context>
<context>
    <name>WorkspacePresenter</name>
    <message>
        <source>Failed to load configuration.</source>
        <translation>Konfiguration konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>Failed to save configuration.</source>
        <translation>Konfiguration konnte nicht gespeichert werden.</translation>
    </message>
</context>
</TS>
