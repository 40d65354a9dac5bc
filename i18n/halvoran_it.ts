<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>ApplicationServices</name>
    <message>
        <source>Telemetry connected</source>
        <translation>Telemetria connessa</translation>
    </message>
    <message>
        <source>Telemetry disconnected</source>
        <translation>Telemetria disconnessa</translation>
    </message>
    <message>
        <source>Telemetry error: </source>
        <translation>Errore di telemetria: </translation>
    </message>
    <message>
        <source>Voice connected</source>
        <translation>Voce connessa</translation>
    </message>
    <message>
        <source>Voice disconnected</source>
        <translation>Voce disconnessa</translation>
    </message>
    <message>
        <source>Voice error: </source>
        <translation>Errore voce: </translation>
    </message>
    <message>
        <source>Chat connected</source>
        <translation>Chat connessa</translation>
    </message>
    <message>
        <source>Chat disconnected</source>
        <translation>Chat disconnessa</translation>
    </message>
    <message>
        <source>Chat login failed: </source>
        <translation>Accesso alla chat non riuscito: </translation>
    </message>
</context>
<context>
    <name>CommandLineParser</name>
    <message>
        <source>Show this help information.</source>
        <translation>Mostra questa guida.</translation>
    </message>
    <message>
        <source>Set application locale, e.g. --locale en, --locale en_AU, --locale ja, etc.</source>
        <translation>Imposta la lingua dell&apos;applicazione, ad es. --locale en, --locale en_AU, --locale ja, ecc.</translation>
    </message>
    <message>
        <source>locale</source>
        <translation>lingua</translation>
    </message>
    <message>
        <source>Show application version information.</source>
        <translation>Mostra la versione dell&apos;applicazione.</translation>
    </message>
    <message>
        <source>Zelkor application suite</source>
        <translation>Suite di applicazioni Zelkor</translation>
    </message>
</context>
<context>
    <name>HelpPresenter</name>
    <message>
        <source>Online Help</source>
        <translation>Guida in linea</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Bookmark</source>
        <translation>Segnalibro</translation>
    </message>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
    <message>
        <source>Broadcast mode — press Esc to exit</source>
        <translation>Modalità trasmissione — premi Esc per uscire</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Failed to save log</source>
        <translation>Impossibile salvare il log</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connetti</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnetti</translation>
    </message>
    <message>
        <source>Connect Voice</source>
        <translation>Connetti voce</translation>
    </message>
    <message>
        <source>Disconnect Voice</source>
        <translation>Disconnetti voce</translation>
    </message>
    <message>
        <source>Connect Text Chat</source>
        <translation>Connetti chat testuale</translation>
    </message>
    <message>
        <source>Disconnect Text Chat</source>
        <translation>Disconnetti chat testuale</translation>
    </message>
    <message>
        <source>Connection Settings</source>
        <translation>Impostazioni di connessione</translation>
    </message>
    <message>
        <source>Voice Settings</source>
        <translation>Impostazioni voce</translation>
    </message>
    <message>
        <source>Text Chat Settings</source>
        <translation>Impostazioni chat testuale</translation>
    </message>
    <message>
        <source>Manage Saved Vehicles</source>
        <translation>Gestisci veicoli salvati</translation>
    </message>
    <message>
        <source>Maths</source>
        <translation>Matematica</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Constants</source>
        <translation>Costanti</translation>
    </message>
    <message>
        <source>User Channels</source>
        <translation>Canali utente</translation>
    </message>
    <message>
        <source>Channel Alerts</source>
        <translation>Allarmi dei canali</translation>
    </message>
    <message>
        <source>Load Config</source>
        <translation>Carica configurazione</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>Salva configurazione</translation>
    </message>
    <message>
        <source>Export Setup Pack</source>
        <translation>Esporta pacchetto di setup</translation>
    </message>
    <message>
        <source>Import Setup Pack</source>
        <translation>Importa pacchetto di setup</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>Registrazione</translation>
    </message>
    <message>
        <source>Resume Logging</source>
        <translation>Riprendi registrazione</translation>
    </message>
    <message>
        <source>Pause Logging</source>
        <translation>Sospendi registrazione</translation>
    </message>
    <message>
        <source>Set Default Window (ms): </source>
        <translation>Finestra predefinita (ms): </translation>
    </message>
    <message>
        <source>Clear Logged Data</source>
        <translation>Cancella dati registrati</translation>
    </message>
    <message>
        <source>Save Log to File</source>
        <translation>Salva log su file</translation>
    </message>
    <message>
        <source>Save Visible Window to File</source>
        <translation>Salva finestra visibile su file</translation>
    </message>
    <message>
        <source>Load Log from File</source>
        <translation>Carica log da file</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Aggiungi segnalibro</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Segnalibro</translation>
    </message>
    <message>
        <source>Bookmarks…</source>
        <translation>Segnalibri…</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Visualizza</translation>
    </message>
    <message>
        <source>Show Chat Console</source>
        <translation>Mostra console chat</translation>
    </message>
    <message>
        <source>Exit Broadcast Mode</source>
        <translation>Esci dalla modalità trasmissione</translation>
    </message>
    <message>
        <source>Broadcast Mode</source>
        <translation>Modalità trasmissione</translation>
    </message>
    <message>
        <source>Window Count</source>
        <translation>Numero di finestre</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Hover bottom-left of each panel to change the type</source>
        <translation>Passa il puntatore nell&apos;angolo in basso a sinistra di ogni pannello per cambiarne il tipo</translation>
    </message>
    <message>
        <source>Set Track File</source>
        <translation>Imposta file del circuito</translation>
    </message>
    <message>
        <source>Set GPX File</source>
        <translation>Imposta file GPX</translation>
    </message>
    <message>
        <source>Connect Waypoints</source>
        <translation>Collega i waypoint</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Note di rilascio</translation>
    </message>
    <message>
        <source>Set Default Window (ms)</source>
        <translation>Imposta finestra predefinita (ms)</translation>
    </message>
    <message>
        <source>Window Duration (ms)</source>
        <translation>Durata della finestra (ms)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Save log to file</source>
        <translation>Salva log su file</translation>
    </message>
    <message>
        <source>Save visible window to file</source>
        <translation>Salva finestra visibile su file</translation>
    </message>
    <message>
        <source>Load log from file</source>
        <translation>Carica log da file</translation>
    </message>
    <message>
        <source>Choose a track map GeoJSON file</source>
        <translation>Scegli un file GeoJSON della mappa del circuito</translation>
    </message>
    <message>
        <source>Choose a GPX file</source>
        <translation>Scegli un file GPX</translation>
    </message>
</context>
<context>
    <name>NumericalGauge</name>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
</context>
<context>
    <name>NumericalGaugeSettings</name>
    <message>
        <source>Numerical Gauge</source>
        <translation>Indicatore numerico</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canale</translation>
    </message>
</context>
<context>
    <name>SessionBookmarksView</name>
    <message>
        <source>Session Bookmarks</source>
        <translation>Segnalibri della sessione</translation>
    </message>
    <message>
        <source>Mark moments while live data is logging. Save a clip around a bookmark, or open it in Marivane.</source>
        <translation>Contrassegna i momenti mentre i dati in tempo reale vengono registrati. Salva una clip attorno a un segnalibro o aprila in Marivane.</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Aggiungi segnalibro</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>Pit</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Bandiera</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Cancella tutto</translation>
    </message>
    <message>
        <source>Seconds before</source>
        <translation>Secondi prima</translation>
    </message>
    <message>
        <source>Seconds after</source>
        <translation>Secondi dopo</translation>
    </message>
    <message>
        <source>Remove bookmark</source>
        <translation>Rimuovi segnalibro</translation>
    </message>
    <message>
        <source>No bookmarks yet — press Ctrl+B while logging</source>
        <translation>Ancora nessun segnalibro — premi Ctrl+B durante la registrazione</translation>
    </message>
    <message>
        <source>Save Clip…</source>
        <translation>Salva clip…</translation>
    </message>
    <message>
        <source>Open in Marivane</source>
        <translation>Apri in Marivane</translation>
    </message>
    <message>
        <source>Save bookmark clip</source>
        <translation>Salva clip del segnalibro</translation>
    </message>
    <message>
        <source>Lattimerworks Log (*.lwl)</source>
        <translation>Log Lattimerworks (*.lwl)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tutti i file (*)</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>client.bin could not be read; it was kept as %1 and an empty configuration was started.</source>
        <translation>Impossibile leggere client.bin; è stato conservato come %1 ed è stata avviata una configurazione vuota.</translation>
    </message>
</context>
<context>
    <name>WorkspacePresenter</name>
    <message>
        <source>Failed to load configuration.</source>
        <translation>Impossibile caricare la configurazione.</translation>
    </message>
    <message>
        <source>Failed to save configuration.</source>
        <translation>Impossibile salvare la configurazione.</translation>
    </message>
</context>
</TS>
