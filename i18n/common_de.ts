<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AsyncCrashSender</name>
    <message>
        <source>Downloading Crash Report from Device</source>
        <translation>Absturzbericht wird vom Gerät heruntergeladen</translation>
    </message>
    <message>
        <source>Download Failed</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>Uploading Crash Report to Server</source>
        <translation>Absturzbericht wird auf den Server hochgeladen</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Abgeschlossen</translation>
    </message>
    <message>
        <source>Upload Failed</source>
        <translation>Hochladen fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>ChannelAlertPresenter</name>
    <message>
        <source>%1 condition(s)</source>
        <translation>%1 Bedingung(en)</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Alarm</translation>
    </message>
</context>
<context>
    <name>ClientSetupPackPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>Keine Konfiguration geladen</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>Ungültiger Pfad</translation>
    </message>
    <message>
        <source>Failed to build setup pack</source>
        <translation>Setup-Paket konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Failed to export setup pack</source>
        <translation>Setup-Paket konnte nicht exportiert werden</translation>
    </message>
    <message>
        <source>Setup pack exported</source>
        <translation>Setup-Paket exportiert</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>%1 konnte nicht importiert werden</translation>
    </message>
    <message>
        <source>Failed to apply setup pack</source>
        <translation>Setup-Paket konnte nicht angewendet werden</translation>
    </message>
    <message>
        <source>Setup pack imported</source>
        <translation>Setup-Paket importiert</translation>
    </message>
</context>
<context>
    <name>ColorSlider</name>
    <message>
        <source>Use the Plus or Minus key to increase or decrease values.
Press Shift or Ctrl+Shift Key to more precise adjustments</source>
        <translation>Mit der Plus- oder Minustaste Werte erhöhen oder verringern.
Mit Umschalt oder Strg+Umschalt feiner einstellen</translation>
    </message>
</context>
<context>
    <name>ConfigChannelPicker</name>
    <message>
        <source>No channel</source>
        <translation>Kein Kanal</translation>
    </message>
</context>
<context>
    <name>ConstantsConfig</name>
    <message>
        <source>Setup constants (*.yaml *.yml)</source>
        <translation>Setup-Konstanten (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Constants are not available</source>
        <translation>Konstanten sind nicht verfügbar</translation>
    </message>
    <message numerus="yes">
        <source>Import merges the constants of %n file(s) into the setup constants. This cannot be undone.</source>
        <translation>
            <numerusform>Der Import führt die Konstanten von %n Datei mit den Setup-Konstanten zusammen. Das kann nicht rückgängig gemacht werden.</numerusform>
            <numerusform>Der Import führt die Konstanten von %n Dateien mit den Setup-Konstanten zusammen. Das kann nicht rückgängig gemacht werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace all setup constants with the constants of this file? This cannot be undone.</source>
        <translation>Alle Setup-Konstanten durch die Konstanten dieser Datei ersetzen? Das kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Export Constants</source>
        <translation>Konstanten exportieren</translation>
    </message>
    <message>
        <source>Import Constants</source>
        <translation>Konstanten importieren</translation>
    </message>
    <message>
        <source>Replace All Constants</source>
        <translation>Alle Konstanten ersetzen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Setup Constants</source>
        <translation>Setup-Konstanten</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Ersetzen…</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Abschnitte</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Abschnitt</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete this section and its constants?</source>
        <translation>Diesen Abschnitt und seine Konstanten löschen?</translation>
    </message>
    <message>
        <source>Section name</source>
        <translation>Abschnittsname</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Select or add a section</source>
        <translation>Abschnitt auswählen oder hinzufügen</translation>
    </message>
    <message>
        <source>Add channels from the list on the right</source>
        <translation>Kanäle aus der Liste rechts hinzufügen</translation>
    </message>
    <message>
        <source>Add channel</source>
        <translation>Kanal hinzufügen</translation>
    </message>
    <message>
        <source>Filter…</source>
        <translation>Filtern…</translation>
    </message>
</context>
<context>
    <name>ConstantsYamlPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>Keine Konfiguration geladen</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>Ungültiger Pfad</translation>
    </message>
    <message>
        <source>Failed to export constants</source>
        <translation>Konstanten konnten nicht exportiert werden</translation>
    </message>
    <message>
        <source>Constants exported</source>
        <translation>Konstanten exportiert</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>%1 konnte nicht importiert werden</translation>
    </message>
    <message>
        <source>Merged constants (%1 new sections, %2 added, %3 updated)</source>
        <translation>Konstanten zusammengeführt (%1 neue Abschnitte, %2 hinzugefügt, %3 aktualisiert)</translation>
    </message>
    <message>
        <source>Failed to import constants</source>
        <translation>Konstanten konnten nicht importiert werden</translation>
    </message>
    <message>
        <source>Constants replaced</source>
        <translation>Konstanten ersetzt</translation>
    </message>
</context>
<context>
    <name>DragDropItemList</name>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Paste Here</source>
        <translation>Hier einfügen</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeItem</name>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Entsperren</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Sperren</translation>
    </message>
    <message>
        <source>Configure gauge</source>
        <translation>Anzeige konfigurieren</translation>
    </message>
    <message>
        <source>Clone gauge</source>
        <translation>Anzeige duplizieren</translation>
    </message>
    <message>
        <source>Remove gauge</source>
        <translation>Anzeige entfernen</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeSetup</name>
    <message>
        <source>Configure Gauge</source>
        <translation>Anzeige konfigurieren</translation>
    </message>
    <message>
        <source>Gauge Type</source>
        <translation>Anzeigetyp</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Balken</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>Rund</translation>
    </message>
    <message>
        <source>Steering Wheel</source>
        <translation>Lenkrad</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>Kraft</translation>
    </message>
    <message>
        <source>Horizontal Channel</source>
        <translation>Horizontaler Kanal</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Vertical Channel</source>
        <translation>Vertikaler Kanal</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Beschriftung</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Anfang</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Invert Horizontal</source>
        <translation>Horizontal umkehren</translation>
    </message>
    <message>
        <source>Invert Vertical</source>
        <translation>Vertikal umkehren</translation>
    </message>
    <message>
        <source>Invert Input</source>
        <translation>Eingang umkehren</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Versatz</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Bar Direction</source>
        <translation>Balkenrichtung</translation>
    </message>
    <message>
        <source>Left to Right</source>
        <translation>Links nach rechts</translation>
    </message>
    <message>
        <source>Right to Left</source>
        <translation>Rechts nach links</translation>
    </message>
    <message>
        <source>Top to Bottom</source>
        <translation>Oben nach unten</translation>
    </message>
    <message>
        <source>Bottom to Top</source>
        <translation>Unten nach oben</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Color Bands  (threshold colours the value text)</source>
        <translation>Farbbereiche  (Schwelle färbt den Werttext)</translation>
    </message>
    <message>
        <source>Color Bands  (threshold = channel value)</source>
        <translation>Farbbereiche  (Schwelle = Kanalwert)</translation>
    </message>
    <message>
        <source>Remove band</source>
        <translation>Bereich entfernen</translation>
    </message>
    <message>
        <source>+ Add Band</source>
        <translation>+ Bereich hinzufügen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>GaugeArea</name>
    <message>
        <source>Gauge Area</source>
        <translation>Anzeigebereich</translation>
    </message>
    <message>
        <source>Read Only (Scaled to fit)</source>
        <translation>Schreibgeschützt (angepasst)</translation>
    </message>
    <message>
        <source>Align gauges to %1 px grid</source>
        <translation>Anzeigen am %1-px-Raster ausrichten</translation>
    </message>
    <message>
        <source>Grid %1 px</source>
        <translation>Raster %1 px</translation>
    </message>
    <message>
        <source>Grid off</source>
        <translation>Raster aus</translation>
    </message>
    <message>
        <source>Lock all gauges</source>
        <translation>Alle Anzeigen sperren</translation>
    </message>
    <message>
        <source>Unlock all gauges</source>
        <translation>Alle Anzeigen entsperren</translation>
    </message>
    <message>
        <source>Add gauge</source>
        <translation>Anzeige hinzufügen</translation>
    </message>
</context>
<context>
    <name>LoadConfigIconButton</name>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
</context>
<context>
    <name>MathsConfig</name>
    <message>
        <source>Groups</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>Gruppe hinzufügen</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Gruppe löschen</translation>
    </message>
    <message>
        <source>Import Group</source>
        <translation>Gruppe importieren</translation>
    </message>
    <message>
        <source>Math Expression Group Files (*.mathexprg)</source>
        <translation>Ausdrucksgruppen-Dateien (*.mathexprg)</translation>
    </message>
    <message>
        <source>Save Group</source>
        <translation>Gruppe speichern</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Ausdruck</translation>
    </message>
    <message>
        <source>Add Expression</source>
        <translation>Ausdruck hinzufügen</translation>
    </message>
    <message>
        <source>Delete Expression</source>
        <translation>Ausdruck löschen</translation>
    </message>
    <message>
        <source>Import Expression</source>
        <translation>Ausdruck importieren</translation>
    </message>
    <message>
        <source>Math Expression Files (*.mathexpr)</source>
        <translation>Ausdrucksdateien (*.mathexpr)</translation>
    </message>
    <message>
        <source>Save Expression</source>
        <translation>Ausdruck speichern</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Help (F1)</source>
        <translation>Hilfe (F1)</translation>
    </message>
    <message>
        <source>Evaluation</source>
        <translation>Auswertung</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Fortlaufend</translation>
    </message>
    <message>
        <source>On Event</source>
        <translation>Bei Ereignis</translation>
    </message>
    <message>
        <source>Evaluate On</source>
        <translation>Auswerten bei</translation>
    </message>
    <message>
        <source>Reset On</source>
        <translation>Zurücksetzen bei</translation>
    </message>
    <message>
        <source>Input Count</source>
        <translation>Anzahl Eingänge</translation>
    </message>
    <message>
        <source>variable</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Derivative</source>
        <translation>Ableitung</translation>
    </message>
    <message>
        <source>Enum Lookup</source>
        <translation>Enum-Wert nachschlagen</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>Ausgangskanal</translation>
    </message>
    <message>
        <source>Current Output Value: </source>
        <translation>Aktueller Ausgangswert: </translation>
    </message>
</context>
<context>
    <name>OutputChannelConflictPresenter</name>
    <message>
        <source>Output channel conflict: &quot;%1&quot;
%2</source>
        <translation>Konflikt beim Ausgangskanal: „%1“
%2</translation>
    </message>
    <message>
        <source>+%1 more output channel conflicts. Click the warning indicator to view all.</source>
        <translation>+%1 weitere Konflikte bei Ausgangskanälen. Zum Anzeigen aller auf das Warnsymbol klicken.</translation>
    </message>
</context>
<context>
    <name>SaveConfigIconButton</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>SessionBookmarkPresenter</name>
    <message>
        <source>No logged data to bookmark yet</source>
        <translation>Noch keine aufgezeichneten Daten für ein Lesezeichen</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Bookmark added: %1</source>
        <translation>Lesezeichen hinzugefügt: %1</translation>
    </message>
    <message>
        <source>Could not save bookmark clip</source>
        <translation>Ausschnitt zum Lesezeichen konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Saved clip for Marivane</source>
        <translation>Ausschnitt für Marivane gespeichert</translation>
    </message>
    <message>
        <source>Invalid bookmark</source>
        <translation>Ungültiges Lesezeichen</translation>
    </message>
    <message>
        <source>Opening clip in Marivane</source>
        <translation>Ausschnitt wird in Marivane geöffnet</translation>
    </message>
    <message>
        <source>Clip saved, but Marivane was not found. Open the .lwl file manually.</source>
        <translation>Ausschnitt gespeichert, aber Marivane wurde nicht gefunden. Die .lwl-Datei bitte von Hand öffnen.</translation>
    </message>
    <message>
        <source>Marivane not found — clip saved to %1</source>
        <translation>Marivane nicht gefunden – Ausschnitt gespeichert unter %1</translation>
    </message>
</context>
<context>
    <name>SetupPack</name>
    <message>
        <source>Invalid pack</source>
        <translation>Ungültiges Paket</translation>
    </message>
    <message>
        <source>Unsupported client configuration</source>
        <translation>Nicht unterstützte Client-Konfiguration</translation>
    </message>
    <message>
        <source>Failed to read %1</source>
        <translation>%1 konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Not a setup pack file (.zkmtc)</source>
        <translation>Keine Setup-Paket-Datei (.zkmtc)</translation>
    </message>
    <message>
        <source>Corrupt setup pack</source>
        <translation>Beschädigtes Setup-Paket</translation>
    </message>
    <message>
        <source>Failed to serialize setup pack</source>
        <translation>Setup-Paket konnte nicht serialisiert werden</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>%1 konnte nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>TablesSetup</name>
    <message>
        <source>Tables</source>
        <translation>Tabellen</translation>
    </message>
    <message>
        <source>Add Table</source>
        <translation>Tabelle hinzufügen</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>Tabelle löschen</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>Ausgangskanal</translation>
    </message>
</context>
<context>
    <name>ZkColorPicker</name>
    <message>
        <source>Color Picker</source>
        <translation>Farbauswahl</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>HSV</source>
        <translation>HSV</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Verlauf löschen</translation>
    </message>
</context>
<context>
    <name>ZkConfirmButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>ZkConfirmPopup</name>
    <message>
        <source>Are you sure?</source>
        <translation>Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlot</name>
    <message>
        <source>Shift+drag to adjust overlay</source>
        <translation>Umschalt+Ziehen passt die Überlagerung an</translation>
    </message>
    <message>
        <source>Edit Plot Settings</source>
        <translation>Diagrammeinstellungen bearbeiten</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetup</name>
    <message>
        <source>Channel %1</source>
        <translation>Kanal %1</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Y-Achse Min</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Y-Achse Max</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Automatisch skalieren</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Kanal 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Kanal 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Kanal 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Kanal 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Kanal 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Kanal 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Kanal 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Kanal 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetupQuickAdd</name>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Y-Achse Min</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Y-Achse Max</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Automatisch skalieren</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Kanal 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Kanal 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Kanal 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Kanal 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Kanal 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Kanal 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Kanal 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Kanal 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerXYPlot</name>
    <message>
        <source>Edit Plot Settings</source>
        <translation>Diagrammeinstellungen bearbeiten</translation>
    </message>
    <message>
        <source>X: %1</source>
        <translation>X: %1</translation>
    </message>
    <message>
        <source>Y%1: %2</source>
        <translation>Y%1: %2</translation>
    </message>
    <message>
        <source>X Channel</source>
        <translation>X-Kanal</translation>
    </message>
    <message>
        <source>X Axis Min</source>
        <translation>X-Achse Min</translation>
    </message>
    <message>
        <source>X Axis Max</source>
        <translation>X-Achse Max</translation>
    </message>
    <message>
        <source>Autoscale X</source>
        <translation>X automatisch skalieren</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Y-Achse Min</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Y-Achse Max</translation>
    </message>
    <message>
        <source>Connect Points</source>
        <translation>Punkte verbinden</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Automatisch skalieren</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Kanal 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Kanal 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Kanal 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Kanal 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Kanal 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Kanal 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Kanal 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Kanal 8</translation>
    </message>
</context>
<context>
    <name>ZkFilterComboBox</name>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
</context>
<context>
    <name>ZkFontIconButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>ZkHelpOverlay</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message>
        <source>Close (F1)</source>
        <translation>Schließen (F1)</translation>
    </message>
    <message>
        <source>Loading help…</source>
        <translation>Hilfe wird geladen…</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>Hilfeanzeige wird gestartet…</translation>
    </message>
</context>
<context>
    <name>ZkReleaseNotesView</name>
    <message>
        <source>Release Notes</source>
        <translation>Versionshinweise</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Next Beta</source>
        <translation>Nächste Beta</translation>
    </message>
    <message>
        <source>Known Issues</source>
        <translation>Bekannte Probleme</translation>
    </message>
</context>
<context>
    <name>ZkTableAxisSetup</name>
    <message>
        <source>X Axis</source>
        <translation>X-Achse</translation>
    </message>
    <message>
        <source>Y Axis</source>
        <translation>Y-Achse</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>No cells — use Add or Generate below</source>
        <translation>Keine Zellen – unten „Hinzufügen“ oder „Erzeugen“ verwenden</translation>
    </message>
    <message>
        <source>Generate:</source>
        <translation>Erzeugen:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Anfang</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Erzeugen</translation>
    </message>
</context>
<context>
    <name>ZkTableEdit</name>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Axes Not Configured</source>
        <translation>Achsen nicht konfiguriert</translation>
    </message>
    <message>
        <source>Configure Axes</source>
        <translation>Achsen konfigurieren</translation>
    </message>
    <message>
        <source>Toggle surface plot</source>
        <translation>Flächendiagramm ein/aus</translation>
    </message>
    <message>
        <source>Load Table Configuration</source>
        <translation>Tabellenkonfiguration laden</translation>
    </message>
    <message>
        <source>Save Table Configuration</source>
        <translation>Tabellenkonfiguration speichern</translation>
    </message>
</context>
<context>
    <name>ZkToastOverlay</name>
    <message>
        <source>Notification log</source>
        <translation>Benachrichtigungsprotokoll</translation>
    </message>
    <message>
        <source>No warnings or errors recorded</source>
        <translation>Keine Warnungen oder Fehler aufgezeichnet</translation>
    </message>
</context>
<context>
    <name>ZkWebView</name>
    <message>
        <source>WebView2 runtime not available (HRESULT 0x%1). Use Open in browser.</source>
        <translation>WebView2-Laufzeit nicht verfügbar (HRESULT 0x%1). Bitte „Im Browser öffnen“ verwenden.</translation>
    </message>
    <message>
        <source>Could not create help viewer. Use Open in browser.</source>
        <translation>Hilfeanzeige konnte nicht erstellt werden. Bitte „Im Browser öffnen“ verwenden.</translation>
    </message>
    <message>
        <source>Page failed to load. Check your network or open in browser.</source>
        <translation>Seite konnte nicht geladen werden. Bitte Netzwerk prüfen oder im Browser öffnen.</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>Hilfeanzeige wird gestartet…</translation>
    </message>
    <message>
        <source>Help viewer unavailable (no window).</source>
        <translation>Hilfeanzeige nicht verfügbar (kein Fenster).</translation>
    </message>
    <message>
        <source>WebView2 failed to start. Use Open in browser.</source>
        <translation>WebView2 konnte nicht gestartet werden. Bitte „Im Browser öffnen“ verwenden.</translation>
    </message>
</context>
</TS>
