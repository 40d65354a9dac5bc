<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>AsyncCrashSender</name>
    <message>
        <source>Downloading Crash Report from Device</source>
        <translation>Download del rapporto di arresto anomalo dal dispositivo</translation>
    </message>
    <message>
        <source>Download Failed</source>
        <translation>Download non riuscito</translation>
    </message>
    <message>
        <source>Uploading Crash Report to Server</source>
        <translation>Caricamento del rapporto di arresto anomalo sul server</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Completato</translation>
    </message>
    <message>
        <source>Upload Failed</source>
        <translation>Caricamento non riuscito</translation>
    </message>
</context>
<context>
    <name>ChannelAlertPresenter</name>
    <message>
        <source>%1 condition(s)</source>
        <translation>%1 condizione/i</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Allarme</translation>
    </message>
</context>
<context>
    <name>ClientSetupPackPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>Nessuna configurazione caricata</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>Percorso non valido</translation>
    </message>
    <message>
        <source>Failed to build setup pack</source>
        <translation>Impossibile creare il pacchetto di setup</translation>
    </message>
    <message>
        <source>Failed to export setup pack</source>
        <translation>Impossibile esportare il pacchetto di setup</translation>
    </message>
    <message>
        <source>Setup pack exported</source>
        <translation>Pacchetto di setup esportato</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>Impossibile importare %1</translation>
    </message>
    <message>
        <source>Failed to apply setup pack</source>
        <translation>Impossibile applicare il pacchetto di setup</translation>
    </message>
    <message>
        <source>Setup pack imported</source>
        <translation>Pacchetto di setup importato</translation>
    </message>
</context>
<context>
    <name>ColorSlider</name>
    <message>
        <source>Use the Plus or Minus key to increase or decrease values.
Press Shift or Ctrl+Shift Key to more precise adjustments</source>
        <translation>Usa il tasto Più o Meno per aumentare o diminuire i valori.
Tieni premuto Maiusc o Ctrl+Maiusc per regolazioni più precise</translation>
    </message>
</context>
<context>
    <name>ConfigChannelPicker</name>
    <message>
        <source>No channel</source>
        <translation>Nessun canale</translation>
    </message>
</context>
<context>
    <name>ConstantsConfig</name>
    <message>
        <source>Setup constants (*.yaml *.yml)</source>
        <translation>Costanti di setup (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tutti i file (*)</translation>
    </message>
    <message>
        <source>Constants are not available</source>
        <translation>Le costanti non sono disponibili</translation>
    </message>
    <message numerus="yes">
        <source>Import merges the constants of %n file(s) into the setup constants. This cannot be undone.</source>
        <translation>
            <numerusform>L&apos;importazione unisce le costanti di %n file alle costanti di setup. L&apos;operazione non può essere annullata.</numerusform>
            <numerusform>L&apos;importazione unisce le costanti di %n file alle costanti di setup. L&apos;operazione non può essere annullata.</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace all setup constants with the constants of this file? This cannot be undone.</source>
        <translation>Sostituire tutte le costanti di setup con quelle di questo file? L&apos;operazione non può essere annullata.</translation>
    </message>
    <message>
        <source>Export Constants</source>
        <translation>Esporta costanti</translation>
    </message>
    <message>
        <source>Import Constants</source>
        <translation>Importa costanti</translation>
    </message>
    <message>
        <source>Replace All Constants</source>
        <translation>Sostituisci tutte le costanti</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Sostituisci</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importa</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Setup Constants</source>
        <translation>Costanti di setup</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Sostituisci…</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Esporta</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Sezioni</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Sezione</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Delete this section and its constants?</source>
        <translation>Eliminare questa sezione e le sue costanti?</translation>
    </message>
    <message>
        <source>Section name</source>
        <translation>Nome della sezione</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canale</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valore</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Unità</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Select or add a section</source>
        <translation>Seleziona o aggiungi una sezione</translation>
    </message>
    <message>
        <source>Add channels from the list on the right</source>
        <translation>Aggiungi canali dall&apos;elenco a destra</translation>
    </message>
    <message>
        <source>Add channel</source>
        <translation>Aggiungi canale</translation>
    </message>
    <message>
        <source>Filter…</source>
        <translation>Filtra…</translation>
    </message>
</context>
<context>
    <name>ConstantsYamlPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>Nessuna configurazione caricata</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>Percorso non valido</translation>
    </message>
    <message>
        <source>Failed to export constants</source>
        <translation>Impossibile esportare le costanti</translation>
    </message>
    <message>
        <source>Constants exported</source>
        <translation>Costanti esportate</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>Impossibile importare %1</translation>
    </message>
    <message>
        <source>Merged constants (%1 new sections, %2 added, %3 updated)</source>
        <translation>Costanti unite (%1 nuove sezioni, %2 aggiunte, %3 aggiornate)</translation>
    </message>
    <message>
        <source>Failed to import constants</source>
        <translation>Impossibile importare le costanti</translation>
    </message>
    <message>
        <source>Constants replaced</source>
        <translation>Costanti sostituite</translation>
    </message>
</context>
<context>
    <name>DragDropItemList</name>
    <message>
        <source>Cut</source>
        <translation>Taglia</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Incolla</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Paste Here</source>
        <translation>Incolla qui</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeItem</name>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Sblocca</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Blocca</translation>
    </message>
    <message>
        <source>Configure gauge</source>
        <translation>Configura indicatore</translation>
    </message>
    <message>
        <source>Clone gauge</source>
        <translation>Duplica indicatore</translation>
    </message>
    <message>
        <source>Remove gauge</source>
        <translation>Rimuovi indicatore</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeSetup</name>
    <message>
        <source>Configure Gauge</source>
        <translation>Configura indicatore</translation>
    </message>
    <message>
        <source>Gauge Type</source>
        <translation>Tipo di indicatore</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Barra</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valore</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>Radiale</translation>
    </message>
    <message>
        <source>Steering Wheel</source>
        <translation>Volante</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>Forza</translation>
    </message>
    <message>
        <source>Horizontal Channel</source>
        <translation>Canale orizzontale</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canale</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unità</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinita</translation>
    </message>
    <message>
        <source>Vertical Channel</source>
        <translation>Canale verticale</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Etichetta</translation>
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
        <translation>Inizio</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Invert Horizontal</source>
        <translation>Inverti orizzontale</translation>
    </message>
    <message>
        <source>Invert Vertical</source>
        <translation>Inverti verticale</translation>
    </message>
    <message>
        <source>Invert Input</source>
        <translation>Inverti ingresso</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Larghezza</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altezza</translation>
    </message>
    <message>
        <source>Bar Direction</source>
        <translation>Direzione della barra</translation>
    </message>
    <message>
        <source>Left to Right</source>
        <translation>Da sinistra a destra</translation>
    </message>
    <message>
        <source>Right to Left</source>
        <translation>Da destra a sinistra</translation>
    </message>
    <message>
        <source>Top to Bottom</source>
        <translation>Dall&apos;alto in basso</translation>
    </message>
    <message>
        <source>Bottom to Top</source>
        <translation>Dal basso in alto</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Color Bands  (threshold colours the value text)</source>
        <translation>Fasce di colore  (la soglia colora il testo del valore)</translation>
    </message>
    <message>
        <source>Color Bands  (threshold = channel value)</source>
        <translation>Fasce di colore  (soglia = valore del canale)</translation>
    </message>
    <message>
        <source>Remove band</source>
        <translation>Rimuovi fascia</translation>
    </message>
    <message>
        <source>+ Add Band</source>
        <translation>+ Aggiungi fascia</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
</context>
<context>
    <name>GaugeArea</name>
    <message>
        <source>Gauge Area</source>
        <translation>Area indicatori</translation>
    </message>
    <message>
        <source>Read Only (Scaled to fit)</source>
        <translation>Sola lettura (adattato)</translation>
    </message>
    <message>
        <source>Align gauges to %1 px grid</source>
        <translation>Allinea gli indicatori alla griglia di %1 px</translation>
    </message>
    <message>
        <source>Grid %1 px</source>
        <translation>Griglia %1 px</translation>
    </message>
    <message>
        <source>Grid off</source>
        <translation>Griglia disattivata</translation>
    </message>
    <message>
        <source>Lock all gauges</source>
        <translation>Blocca tutti gli indicatori</translation>
    </message>
    <message>
        <source>Unlock all gauges</source>
        <translation>Sblocca tutti gli indicatori</translation>
    </message>
    <message>
        <source>Add gauge</source>
        <translation>Aggiungi indicatore</translation>
    </message>
</context>
<context>
    <name>LoadConfigIconButton</name>
    <message>
        <source>Load</source>
        <translation>Carica</translation>
    </message>
</context>
<context>
    <name>MathsConfig</name>
    <message>
        <source>Groups</source>
        <translation>Gruppi</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppo</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>Aggiungi gruppo</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Elimina gruppo</translation>
    </message>
    <message>
        <source>Import Group</source>
        <translation>Importa gruppo</translation>
    </message>
    <message>
        <source>Math Expression Group Files (*.mathexprg)</source>
        <translation>File di gruppi di espressioni (*.mathexprg)</translation>
    </message>
    <message>
        <source>Save Group</source>
        <translation>Salva gruppo</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versione</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Espressione</translation>
    </message>
    <message>
        <source>Add Expression</source>
        <translation>Aggiungi espressione</translation>
    </message>
    <message>
        <source>Delete Expression</source>
        <translation>Elimina espressione</translation>
    </message>
    <message>
        <source>Import Expression</source>
        <translation>Importa espressione</translation>
    </message>
    <message>
        <source>Math Expression Files (*.mathexpr)</source>
        <translation>File di espressioni (*.mathexpr)</translation>
    </message>
    <message>
        <source>Save Expression</source>
        <translation>Salva espressione</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Help (F1)</source>
        <translation>Guida (F1)</translation>
    </message>
    <message>
        <source>Evaluation</source>
        <translation>Valutazione</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>On Event</source>
        <translation>Su evento</translation>
    </message>
    <message>
        <source>Evaluate On</source>
        <translation>Valuta su</translation>
    </message>
    <message>
        <source>Reset On</source>
        <translation>Azzera su</translation>
    </message>
    <message>
        <source>Input Count</source>
        <translation>Numero di ingressi</translation>
    </message>
    <message>
        <source>variable</source>
        <translation>variabile</translation>
    </message>
    <message>
        <source>Derivative</source>
        <translation>Derivata</translation>
    </message>
    <message>
        <source>Enum Lookup</source>
        <translation>Ricerca enumerazione</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Inserisci</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>Canale di uscita</translation>
    </message>
    <message>
        <source>Current Output Value: </source>
        <translation>Valore di uscita attuale: </translation>
    </message>
</context>
<context>
    <name>OutputChannelConflictPresenter</name>
    <message>
        <source>Output channel conflict: &quot;%1&quot;
%2</source>
        <translation>Conflitto del canale di uscita: «%1»
%2</translation>
    </message>
    <message>
        <source>+%1 more output channel conflicts. Click the warning indicator to view all.</source>
        <translation>+%1 altri conflitti dei canali di uscita. Fai clic sull&apos;indicatore di avviso per vederli tutti.</translation>
    </message>
</context>
<context>
    <name>SaveConfigIconButton</name>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
</context>
<context>
    <name>SessionBookmarkPresenter</name>
    <message>
        <source>No logged data to bookmark yet</source>
        <translation>Ancora nessun dato registrato da contrassegnare</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Segnalibro</translation>
    </message>
    <message>
        <source>Bookmark added: %1</source>
        <translation>Segnalibro aggiunto: %1</translation>
    </message>
    <message>
        <source>Could not save bookmark clip</source>
        <translation>Impossibile salvare la clip del segnalibro</translation>
    </message>
    <message>
        <source>Saved clip for Marivane</source>
        <translation>Clip salvata per Marivane</translation>
    </message>
    <message>
        <source>Invalid bookmark</source>
        <translation>Segnalibro non valido</translation>
    </message>
    <message>
        <source>Opening clip in Marivane</source>
        <translation>Apertura della clip in Marivane</translation>
    </message>
    <message>
        <source>Clip saved, but Marivane was not found. Open the .lwl file manually.</source>
        <translation>Clip salvata, ma Marivane non è stato trovato. Apri il file .lwl manualmente.</translation>
    </message>
    <message>
        <source>Marivane not found — clip saved to %1</source>
        <translation>Marivane non trovato — clip salvata in %1</translation>
    </message>
</context>
<context>
    <name>SetupPack</name>
    <message>
        <source>Invalid pack</source>
        <translation>Pacchetto non valido</translation>
    </message>
    <message>
        <source>Unsupported client configuration</source>
        <translation>Configurazione client non supportata</translation>
    </message>
    <message>
        <source>Failed to read %1</source>
        <translation>Impossibile leggere %1</translation>
    </message>
    <message>
        <source>Not a setup pack file (.zkmtc)</source>
        <translation>Non è un file di pacchetto di setup (.zkmtc)</translation>
    </message>
    <message>
        <source>Corrupt setup pack</source>
        <translation>Pacchetto di setup danneggiato</translation>
    </message>
    <message>
        <source>Failed to serialize setup pack</source>
        <translation>Impossibile serializzare il pacchetto di setup</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>Impossibile scrivere %1</translation>
    </message>
</context>
<context>
    <name>TablesSetup</name>
    <message>
        <source>Tables</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Add Table</source>
        <translation>Aggiungi tabella</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>Elimina tabella</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versione</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>Canale di uscita</translation>
    </message>
</context>
<context>
    <name>ZkColorPicker</name>
    <message>
        <source>Color Picker</source>
        <translation>Selettore colore</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Cronologia</translation>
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
        <translation>Annulla</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Cancella cronologia</translation>
    </message>
</context>
<context>
    <name>ZkConfirmButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>Sei sicuro?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>ZkConfirmPopup</name>
    <message>
        <source>Are you sure?</source>
        <translation>Sei sicuro?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlot</name>
    <message>
        <source>Shift+drag to adjust overlay</source>
        <translation>Maiusc+trascina per regolare la sovrapposizione</translation>
    </message>
    <message>
        <source>Edit Plot Settings</source>
        <translation>Modifica impostazioni del grafico</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetup</name>
    <message>
        <source>Channel %1</source>
        <translation>Canale %1</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Min asse Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Max asse Y</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Scala automatica</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Disattivato</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Canale 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Canale 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Canale 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Canale 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Canale 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Canale 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Canale 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Canale 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetupQuickAdd</name>
    <message>
        <source>Filter</source>
        <translation>Filtra</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Min asse Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Max asse Y</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Scala automatica</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Disattivato</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Canale 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Canale 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Canale 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Canale 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Canale 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Canale 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Canale 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Canale 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerXYPlot</name>
    <message>
        <source>Edit Plot Settings</source>
        <translation>Modifica impostazioni del grafico</translation>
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
        <translation>Canale X</translation>
    </message>
    <message>
        <source>X Axis Min</source>
        <translation>Min asse X</translation>
    </message>
    <message>
        <source>X Axis Max</source>
        <translation>Max asse X</translation>
    </message>
    <message>
        <source>Autoscale X</source>
        <translation>Scala automatica X</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Min asse Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Max asse Y</translation>
    </message>
    <message>
        <source>Connect Points</source>
        <translation>Collega i punti</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Scala automatica</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Disattivato</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Canale 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Canale 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Canale 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Canale 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Canale 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Canale 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Canale 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Canale 8</translation>
    </message>
</context>
<context>
    <name>ZkFilterComboBox</name>
    <message>
        <source>Filter</source>
        <translation>Filtra</translation>
    </message>
</context>
<context>
    <name>ZkFontIconButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>Sei sicuro?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>ZkHelpOverlay</name>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Apri nel browser</translation>
    </message>
    <message>
        <source>Close (F1)</source>
        <translation>Chiudi (F1)</translation>
    </message>
    <message>
        <source>Loading help…</source>
        <translation>Caricamento della guida…</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>Avvio del visualizzatore della guida…</translation>
    </message>
</context>
<context>
    <name>ZkReleaseNotesView</name>
    <message>
        <source>Release Notes</source>
        <translation>Note di rilascio</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Caricamento…</translation>
    </message>
    <message>
        <source>Next Beta</source>
        <translation>Prossima beta</translation>
    </message>
    <message>
        <source>Known Issues</source>
        <translation>Problemi noti</translation>
    </message>
</context>
<context>
    <name>ZkTableAxisSetup</name>
    <message>
        <source>X Axis</source>
        <translation>Asse X</translation>
    </message>
    <message>
        <source>Y Axis</source>
        <translation>Asse Y</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canale</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Inserisci</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Cancella</translation>
    </message>
    <message>
        <source>No cells — use Add or Generate below</source>
        <translation>Nessuna cella — usa Aggiungi o Genera qui sotto</translation>
    </message>
    <message>
        <source>Generate:</source>
        <translation>Genera:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Inizio</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Passo</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Genera</translation>
    </message>
</context>
<context>
    <name>ZkTableEdit</name>
    <message>
        <source>Columns</source>
        <translation>Colonne</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Righe</translation>
    </message>
    <message>
        <source>Axes Not Configured</source>
        <translation>Assi non configurati</translation>
    </message>
    <message>
        <source>Configure Axes</source>
        <translation>Configura assi</translation>
    </message>
    <message>
        <source>Toggle surface plot</source>
        <translation>Mostra/nascondi grafico di superficie</translation>
    </message>
    <message>
        <source>Load Table Configuration</source>
        <translation>Carica configurazione tabella</translation>
    </message>
    <message>
        <source>Save Table Configuration</source>
        <translation>Salva configurazione tabella</translation>
    </message>
</context>
<context>
    <name>ZkToastOverlay</name>
    <message>
        <source>Notification log</source>
        <translation>Registro notifiche</translation>
    </message>
    <message>
        <source>No warnings or errors recorded</source>
        <translation>Nessun avviso o errore registrato</translation>
    </message>
</context>
<context>
    <name>ZkWebView</name>
    <message>
        <source>WebView2 runtime not available (HRESULT 0x%1). Use Open in browser.</source>
        <translation>Runtime di WebView2 non disponibile (HRESULT 0x%1). Usa Apri nel browser.</translation>
    </message>
    <message>
        <source>Could not create help viewer. Use Open in browser.</source>
        <translation>Impossibile creare il visualizzatore della guida. Usa Apri nel browser.</translation>
    </message>
    <message>
        <source>Page failed to load. Check your network or open in browser.</source>
        <translation>Impossibile caricare la pagina. Controlla la rete o aprila nel browser.</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>Avvio del visualizzatore della guida…</translation>
    </message>
    <message>
        <source>Help viewer unavailable (no window).</source>
        <translation>Visualizzatore della guida non disponibile (nessuna finestra).</translation>
    </message>
    <message>
        <source>WebView2 failed to start. Use Open in browser.</source>
        <translation>Avvio di WebView2 non riuscito. Usa Apri nel browser.</translation>
    </message>
</context>
</TS>
