<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AsyncCrashSender</name>
    <message>
        <source>Downloading Crash Report from Device</source>
        <translation>Téléchargement du rapport de plantage depuis l&apos;appareil</translation>
    </message>
    <message>
        <source>Download Failed</source>
        <translation>Échec du téléchargement</translation>
    </message>
    <message>
        <source>Uploading Crash Report to Server</source>
        <translation>Envoi du rapport de plantage au serveur</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Upload Failed</source>
        <translation>Échec de l&apos;envoi</translation>
    </message>
</context>
<context>
    <name>ChannelAlertPresenter</name>
    <message>
        <source>%1 condition(s)</source>
        <translation>%1 condition(s)</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Alerte</translation>
    </message>
</context>
<context>
    <name>ClientSetupPackPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>Aucune configuration chargée</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>Chemin non valide</translation>
    </message>
    <message>
        <source>Failed to build setup pack</source>
        <translation>Impossible de créer le pack de réglages</translation>
    </message>
    <message>
        <source>Failed to export setup pack</source>
        <translation>Impossible d&apos;exporter le pack de réglages</translation>
    </message>
    <message>
        <source>Setup pack exported</source>
        <translation>Pack de réglages exporté</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>Impossible d&apos;importer %1</translation>
    </message>
    <message>
        <source>Failed to apply setup pack</source>
        <translation>Impossible d&apos;appliquer le pack de réglages</translation>
    </message>
    <message>
        <source>Setup pack imported</source>
        <translation>Pack de réglages importé</translation>
    </message>
</context>
<context>
    <name>ColorSlider</name>
    <message>
        <source>Use the Plus or Minus key to increase or decrease values.
Press Shift or Ctrl+Shift Key to more precise adjustments</source>
        <translation>Utilisez la touche Plus ou Moins pour augmenter ou diminuer les valeurs.
Maintenez Maj ou Ctrl+Maj pour des réglages plus précis</translation>
    </message>
</context>
<context>
    <name>ConfigChannelPicker</name>
    <message>
        <source>No channel</source>
        <translation>Aucun canal</translation>
    </message>
</context>
<context>
    <name>ConstantsConfig</name>
    <message>
        <source>Setup constants (*.yaml *.yml)</source>
        <translation>Constantes de réglage (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Constants are not available</source>
        <translation>Les constantes ne sont pas disponibles</translation>
    </message>
    <message numerus="yes">
        <source>Import merges the constants of %n file(s) into the setup constants. This cannot be undone.</source>
        <translation>
            <numerusform>L&apos;importation fusionne les constantes de %n fichier dans les constantes de réglage. Cette action est irréversible.</numerusform>
            <numerusform>L&apos;importation fusionne les constantes de %n fichiers dans les constantes de réglage. Cette action est irréversible.</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace all setup constants with the constants of this file? This cannot be undone.</source>
        <translation>Remplacer toutes les constantes de réglage par celles de ce fichier ? Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Export Constants</source>
        <translation>Exporter les constantes</translation>
    </message>
    <message>
        <source>Import Constants</source>
        <translation>Importer des constantes</translation>
    </message>
    <message>
        <source>Replace All Constants</source>
        <translation>Remplacer toutes les constantes</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Setup Constants</source>
        <translation>Constantes de réglage</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Remplacer…</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Sections</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete this section and its constants?</source>
        <translation>Supprimer cette section et ses constantes ?</translation>
    </message>
    <message>
        <source>Section name</source>
        <translation>Nom de la section</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canal</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Unités</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Select or add a section</source>
        <translation>Sélectionnez ou ajoutez une section</translation>
    </message>
    <message>
        <source>Add channels from the list on the right</source>
        <translation>Ajoutez des canaux depuis la liste de droite</translation>
    </message>
    <message>
        <source>Add channel</source>
        <translation>Ajouter un canal</translation>
    </message>
    <message>
        <source>Filter…</source>
        <translation>Filtrer…</translation>
    </message>
</context>
<context>
    <name>ConstantsYamlPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>Aucune configuration chargée</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>Chemin non valide</translation>
    </message>
    <message>
        <source>Failed to export constants</source>
        <translation>Impossible d&apos;exporter les constantes</translation>
    </message>
    <message>
        <source>Constants exported</source>
        <translation>Constantes exportées</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>Impossible d&apos;importer %1</translation>
    </message>
    <message>
        <source>Merged constants (%1 new sections, %2 added, %3 updated)</source>
        <translation>Constantes fusionnées (%1 nouvelles sections, %2 ajoutées, %3 mises à jour)</translation>
    </message>
    <message>
        <source>Failed to import constants</source>
        <translation>Impossible d&apos;importer les constantes</translation>
    </message>
    <message>
        <source>Constants replaced</source>
        <translation>Constantes remplacées</translation>
    </message>
</context>
<context>
    <name>DragDropItemList</name>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Paste Here</source>
        <translation>Coller ici</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeItem</name>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Déverrouiller</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Verrouiller</translation>
    </message>
    <message>
        <source>Configure gauge</source>
        <translation>Configurer la jauge</translation>
    </message>
    <message>
        <source>Clone gauge</source>
        <translation>Dupliquer la jauge</translation>
    </message>
    <message>
        <source>Remove gauge</source>
        <translation>Retirer la jauge</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeSetup</name>
    <message>
        <source>Configure Gauge</source>
        <translation>Configurer la jauge</translation>
    </message>
    <message>
        <source>Gauge Type</source>
        <translation>Type de jauge</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Barre</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>Circulaire</translation>
    </message>
    <message>
        <source>Steering Wheel</source>
        <translation>Volant</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>Horizontal Channel</source>
        <translation>Canal horizontal</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canal</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Vertical Channel</source>
        <translation>Canal vertical</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Libellé</translation>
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
        <translation>Début</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Invert Horizontal</source>
        <translation>Inverser l&apos;horizontale</translation>
    </message>
    <message>
        <source>Invert Vertical</source>
        <translation>Inverser la verticale</translation>
    </message>
    <message>
        <source>Invert Input</source>
        <translation>Inverser l&apos;entrée</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Bar Direction</source>
        <translation>Sens de la barre</translation>
    </message>
    <message>
        <source>Left to Right</source>
        <translation>De gauche à droite</translation>
    </message>
    <message>
        <source>Right to Left</source>
        <translation>De droite à gauche</translation>
    </message>
    <message>
        <source>Top to Bottom</source>
        <translation>De haut en bas</translation>
    </message>
    <message>
        <source>Bottom to Top</source>
        <translation>De bas en haut</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Color Bands  (threshold colours the value text)</source>
        <translation>Bandes de couleur  (le seuil colore le texte de la valeur)</translation>
    </message>
    <message>
        <source>Color Bands  (threshold = channel value)</source>
        <translation>Bandes de couleur  (seuil = valeur du canal)</translation>
    </message>
    <message>
        <source>Remove band</source>
        <translation>Retirer la bande</translation>
    </message>
    <message>
        <source>+ Add Band</source>
        <translation>+ Ajouter une bande</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
<context>
    <name>GaugeArea</name>
    <message>
        <source>Gauge Area</source>
        <translation>Zone des jauges</translation>
    </message>
    <message>
        <source>Read Only (Scaled to fit)</source>
        <translation>Lecture seule (mis à l&apos;échelle)</translation>
    </message>
    <message>
        <source>Align gauges to %1 px grid</source>
        <translation>Aligner les jauges sur la grille de %1 px</translation>
    </message>
    <message>
        <source>Grid %1 px</source>
        <translation>Grille %1 px</translation>
    </message>
    <message>
        <source>Grid off</source>
        <translation>Grille désactivée</translation>
    </message>
    <message>
        <source>Lock all gauges</source>
        <translation>Verrouiller toutes les jauges</translation>
    </message>
    <message>
        <source>Unlock all gauges</source>
        <translation>Déverrouiller toutes les jauges</translation>
    </message>
    <message>
        <source>Add gauge</source>
        <translation>Ajouter une jauge</translation>
    </message>
</context>
<context>
    <name>LoadConfigIconButton</name>
    <message>
        <source>Load</source>
        <translation>Charger</translation>
    </message>
</context>
<context>
    <name>MathsConfig</name>
    <message>
        <source>Groups</source>
        <translation>Groupes</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Groupe</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>Ajouter un groupe</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Supprimer le groupe</translation>
    </message>
    <message>
        <source>Import Group</source>
        <translation>Importer un groupe</translation>
    </message>
    <message>
        <source>Math Expression Group Files (*.mathexprg)</source>
        <translation>Fichiers de groupes d&apos;expressions (*.mathexprg)</translation>
    </message>
    <message>
        <source>Save Group</source>
        <translation>Enregistrer le groupe</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>Add Expression</source>
        <translation>Ajouter une expression</translation>
    </message>
    <message>
        <source>Delete Expression</source>
        <translation>Supprimer l&apos;expression</translation>
    </message>
    <message>
        <source>Import Expression</source>
        <translation>Importer une expression</translation>
    </message>
    <message>
        <source>Math Expression Files (*.mathexpr)</source>
        <translation>Fichiers d&apos;expressions (*.mathexpr)</translation>
    </message>
    <message>
        <source>Save Expression</source>
        <translation>Enregistrer l&apos;expression</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Help (F1)</source>
        <translation>Aide (F1)</translation>
    </message>
    <message>
        <source>Evaluation</source>
        <translation>Évaluation</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>On Event</source>
        <translation>Sur événement</translation>
    </message>
    <message>
        <source>Evaluate On</source>
        <translation>Évaluer sur</translation>
    </message>
    <message>
        <source>Reset On</source>
        <translation>Réinitialiser sur</translation>
    </message>
    <message>
        <source>Input Count</source>
        <translation>Nombre d&apos;entrées</translation>
    </message>
    <message>
        <source>variable</source>
        <translation>variable</translation>
    </message>
    <message>
        <source>Derivative</source>
        <translation>Dérivée</translation>
    </message>
    <message>
        <source>Enum Lookup</source>
        <translation>Recherche d&apos;énumération</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insérer</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>Canal de sortie</translation>
    </message>
    <message>
        <source>Current Output Value: </source>
        <translation>Valeur de sortie actuelle : </translation>
    </message>
</context>
<context>
    <name>OutputChannelConflictPresenter</name>
    <message>
        <source>Output channel conflict: &quot;%1&quot;
%2</source>
        <translation>Conflit de canal de sortie : « %1 »
%2</translation>
    </message>
    <message>
        <source>+%1 more output channel conflicts. Click the warning indicator to view all.</source>
        <translation>+%1 autres conflits de canal de sortie. Cliquez sur l&apos;indicateur d&apos;avertissement pour tout afficher.</translation>
    </message>
</context>
<context>
    <name>SaveConfigIconButton</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>SessionBookmarkPresenter</name>
    <message>
        <source>No logged data to bookmark yet</source>
        <translation>Pas encore de données enregistrées à marquer</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Signet</translation>
    </message>
    <message>
        <source>Bookmark added: %1</source>
        <translation>Signet ajouté : %1</translation>
    </message>
    <message>
        <source>Could not save bookmark clip</source>
        <translation>Impossible d&apos;enregistrer l&apos;extrait du signet</translation>
    </message>
    <message>
        <source>Saved clip for Marivane</source>
        <translation>Extrait enregistré pour Marivane</translation>
    </message>
    <message>
        <source>Invalid bookmark</source>
        <translation>Signet non valide</translation>
    </message>
    <message>
        <source>Opening clip in Marivane</source>
        <translation>Ouverture de l&apos;extrait dans Marivane</translation>
    </message>
    <message>
        <source>Clip saved, but Marivane was not found. Open the .lwl file manually.</source>
        <translation>Extrait enregistré, mais Marivane est introuvable. Ouvrez le fichier .lwl manuellement.</translation>
    </message>
    <message>
        <source>Marivane not found — clip saved to %1</source>
        <translation>Marivane introuvable — extrait enregistré dans %1</translation>
    </message>
</context>
<context>
    <name>SetupPack</name>
    <message>
        <source>Invalid pack</source>
        <translation>Pack non valide</translation>
    </message>
    <message>
        <source>Unsupported client configuration</source>
        <translation>Configuration client non prise en charge</translation>
    </message>
    <message>
        <source>Failed to read %1</source>
        <translation>Impossible de lire %1</translation>
    </message>
    <message>
        <source>Not a setup pack file (.zkmtc)</source>
        <translation>Ce n&apos;est pas un fichier de pack de réglages (.zkmtc)</translation>
    </message>
    <message>
        <source>Corrupt setup pack</source>
        <translation>Pack de réglages corrompu</translation>
    </message>
    <message>
        <source>Failed to serialize setup pack</source>
        <translation>Impossible de sérialiser le pack de réglages</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>Impossible d&apos;écrire %1</translation>
    </message>
</context>
<context>
    <name>TablesSetup</name>
    <message>
        <source>Tables</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>Add Table</source>
        <translation>Ajouter une table</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>Supprimer la table</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>Canal de sortie</translation>
    </message>
</context>
<context>
    <name>ZkColorPicker</name>
    <message>
        <source>Color Picker</source>
        <translation>Sélecteur de couleur</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RVB</translation>
    </message>
    <message>
        <source>HSV</source>
        <translation>TSV</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Effacer l&apos;historique</translation>
    </message>
</context>
<context>
    <name>ZkConfirmButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>Êtes-vous sûr ?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>ZkConfirmPopup</name>
    <message>
        <source>Are you sure?</source>
        <translation>Êtes-vous sûr ?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlot</name>
    <message>
        <source>Shift+drag to adjust overlay</source>
        <translation>Maj+glisser pour ajuster la superposition</translation>
    </message>
    <message>
        <source>Edit Plot Settings</source>
        <translation>Modifier les paramètres du graphique</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetup</name>
    <message>
        <source>Channel %1</source>
        <translation>Canal %1</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Min de l&apos;axe Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Max de l&apos;axe Y</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Échelle automatique</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Canal 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Canal 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Canal 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Canal 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Canal 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Canal 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Canal 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Canal 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetupQuickAdd</name>
    <message>
        <source>Filter</source>
        <translation>Filtrer</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Min de l&apos;axe Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Max de l&apos;axe Y</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Échelle automatique</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Canal 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Canal 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Canal 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Canal 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Canal 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Canal 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Canal 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Canal 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerXYPlot</name>
    <message>
        <source>Edit Plot Settings</source>
        <translation>Modifier les paramètres du graphique</translation>
    </message>
    <message>
        <source>X: %1</source>
        <translation>X : %1</translation>
    </message>
    <message>
        <source>Y%1: %2</source>
        <translation>Y%1 : %2</translation>
    </message>
    <message>
        <source>X Channel</source>
        <translation>Canal X</translation>
    </message>
    <message>
        <source>X Axis Min</source>
        <translation>Min de l&apos;axe X</translation>
    </message>
    <message>
        <source>X Axis Max</source>
        <translation>Max de l&apos;axe X</translation>
    </message>
    <message>
        <source>Autoscale X</source>
        <translation>Échelle automatique X</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Min de l&apos;axe Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Max de l&apos;axe Y</translation>
    </message>
    <message>
        <source>Connect Points</source>
        <translation>Relier les points</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Échelle automatique</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Canal 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Canal 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Canal 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Canal 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Canal 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Canal 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Canal 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Canal 8</translation>
    </message>
</context>
<context>
    <name>ZkFilterComboBox</name>
    <message>
        <source>Filter</source>
        <translation>Filtrer</translation>
    </message>
</context>
<context>
    <name>ZkFontIconButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>Êtes-vous sûr ?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>ZkHelpOverlay</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Ouvrir dans le navigateur</translation>
    </message>
    <message>
        <source>Close (F1)</source>
        <translation>Fermer (F1)</translation>
    </message>
    <message>
        <source>Loading help…</source>
        <translation>Chargement de l&apos;aide…</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>Démarrage de la visionneuse d&apos;aide…</translation>
    </message>
</context>
<context>
    <name>ZkReleaseNotesView</name>
    <message>
        <source>Release Notes</source>
        <translation>Notes de version</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Chargement…</translation>
    </message>
    <message>
        <source>Next Beta</source>
        <translation>Prochaine bêta</translation>
    </message>
    <message>
        <source>Known Issues</source>
        <translation>Problèmes connus</translation>
    </message>
</context>
<context>
    <name>ZkTableAxisSetup</name>
    <message>
        <source>X Axis</source>
        <translation>Axe X</translation>
    </message>
    <message>
        <source>Y Axis</source>
        <translation>Axe Y</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canal</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insérer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>No cells — use Add or Generate below</source>
        <translation>Aucune cellule — utilisez Ajouter ou Générer ci-dessous</translation>
    </message>
    <message>
        <source>Generate:</source>
        <translation>Générer :</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Pas</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Générer</translation>
    </message>
</context>
<context>
    <name>ZkTableEdit</name>
    <message>
        <source>Columns</source>
        <translation>Colonnes</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>Axes Not Configured</source>
        <translation>Axes non configurés</translation>
    </message>
    <message>
        <source>Configure Axes</source>
        <translation>Configurer les axes</translation>
    </message>
    <message>
        <source>Toggle surface plot</source>
        <translation>Afficher/masquer le graphique de surface</translation>
    </message>
    <message>
        <source>Load Table Configuration</source>
        <translation>Charger la configuration de la table</translation>
    </message>
    <message>
        <source>Save Table Configuration</source>
        <translation>Enregistrer la configuration de la table</translation>
    </message>
</context>
<context>
    <name>ZkToastOverlay</name>
    <message>
        <source>Notification log</source>
        <translation>Journal des notifications</translation>
    </message>
    <message>
        <source>No warnings or errors recorded</source>
        <translation>Aucun avertissement ni erreur enregistré</translation>
    </message>
</context>
<context>
    <name>ZkWebView</name>
    <message>
        <source>WebView2 runtime not available (HRESULT 0x%1). Use Open in browser.</source>
        <translation>Le runtime WebView2 n&apos;est pas disponible (HRESULT 0x%1). Utilisez Ouvrir dans le navigateur.</translation>
    </message>
    <message>
        <source>Could not create help viewer. Use Open in browser.</source>
        <translation>Impossible de créer la visionneuse d&apos;aide. Utilisez Ouvrir dans le navigateur.</translation>
    </message>
    <message>
        <source>Page failed to load. Check your network or open in browser.</source>
        <translation>Échec du chargement de la page. Vérifiez votre réseau ou ouvrez-la dans le navigateur.</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>Démarrage de la visionneuse d&apos;aide…</translation>
    </message>
    <message>
        <source>Help viewer unavailable (no window).</source>
        <translation>Visionneuse d&apos;aide indisponible (aucune fenêtre).</translation>
    </message>
    <message>
        <source>WebView2 failed to start. Use Open in browser.</source>
        <translation>WebView2 n&apos;a pas pu démarrer. Utilisez Ouvrir dans le navigateur.</translation>
    </message>
</context>
</TS>
