<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>ApplicationServices</name>
    <message>
        <source>Telemetry connected</source>
        <translation>Télémétrie connectée</translation>
    </message>
    <message>
        <source>Telemetry disconnected</source>
        <translation>Télémétrie déconnectée</translation>
    </message>
    <message>
        <source>Telemetry error: </source>
        <translation>Erreur de télémétrie : </translation>
    </message>
    <message>
        <source>Voice connected</source>
        <translation>Voix connectée</translation>
    </message>
    <message>
        <source>Voice disconnected</source>
        <translation>Voix déconnectée</translation>
    </message>
    <message>
        <source>Voice error: </source>
        <translation>Erreur de voix : </translation>
    </message>
    <message>
        <source>Chat connected</source>
        <translation>Chat connecté</translation>
    </message>
    <message>
        <source>Chat disconnected</source>
        <translation>Chat déconnecté</translation>
    </message>
    <message>
        <source>Chat login failed: </source>
        <translation>Échec de la connexion au chat : </translation>
    </message>
</context>
<context>
    <name>CommandLineParser</name>
    <message>
        <source>Show this help information.</source>
        <translation>Affiche cette aide.</translation>
    </message>
    <message>
        <source>Set application locale, e.g. --locale en, --locale en_AU, --locale ja, etc.</source>
        <translation>Définit la langue de l&apos;application, p. ex. --locale en, --locale en_AU, --locale ja, etc.</translation>
    </message>
    <message>
        <source>locale</source>
        <translation>langue</translation>
    </message>
    <message>
        <source>Show application version information.</source>
        <translation>Affiche la version de l&apos;application.</translation>
    </message>
    <message>
        <source>Zelkor application suite</source>
        <translation>Suite d&apos;applications Zelkor</translation>
    </message>
</context>
<context>
    <name>HelpPresenter</name>
    <message>
        <source>Online Help</source>
        <translation>Aide en ligne</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Bookmark</source>
        <translation>Signet</translation>
    </message>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
    <message>
        <source>Broadcast mode — press Esc to exit</source>
        <translation>Mode diffusion — appuyez sur Échap pour quitter</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Failed to save log</source>
        <translation>Impossible d&apos;enregistrer le journal</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Connect Voice</source>
        <translation>Connecter la voix</translation>
    </message>
    <message>
        <source>Disconnect Voice</source>
        <translation>Déconnecter la voix</translation>
    </message>
    <message>
        <source>Connect Text Chat</source>
        <translation>Connecter le chat textuel</translation>
    </message>
    <message>
        <source>Disconnect Text Chat</source>
        <translation>Déconnecter le chat textuel</translation>
    </message>
    <message>
        <source>Connection Settings</source>
        <translation>Paramètres de connexion</translation>
    </message>
    <message>
        <source>Voice Settings</source>
        <translation>Paramètres de la voix</translation>
    </message>
    <message>
        <source>Text Chat Settings</source>
        <translation>Paramètres du chat textuel</translation>
    </message>
    <message>
        <source>Manage Saved Vehicles</source>
        <translation>Gérer les véhicules enregistrés</translation>
    </message>
    <message>
        <source>Maths</source>
        <translation>Mathématiques</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>Constants</source>
        <translation>Constantes</translation>
    </message>
    <message>
        <source>User Channels</source>
        <translation>Canaux utilisateur</translation>
    </message>
    <message>
        <source>Channel Alerts</source>
        <translation>Alertes de canal</translation>
    </message>
    <message>
        <source>Load Config</source>
        <translation>Charger la configuration</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>Enregistrer la configuration</translation>
    </message>
    <message>
        <source>Export Setup Pack</source>
        <translation>Exporter un pack de réglages</translation>
    </message>
    <message>
        <source>Import Setup Pack</source>
        <translation>Importer un pack de réglages</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Resume Logging</source>
        <translation>Reprendre l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Pause Logging</source>
        <translation>Suspendre l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Set Default Window (ms): </source>
        <translation>Fenêtre par défaut (ms) : </translation>
    </message>
    <message>
        <source>Clear Logged Data</source>
        <translation>Effacer les données enregistrées</translation>
    </message>
    <message>
        <source>Save Log to File</source>
        <translation>Enregistrer le journal dans un fichier</translation>
    </message>
    <message>
        <source>Save Visible Window to File</source>
        <translation>Enregistrer la fenêtre visible dans un fichier</translation>
    </message>
    <message>
        <source>Load Log from File</source>
        <translation>Charger un journal depuis un fichier</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Ajouter un signet</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Signet</translation>
    </message>
    <message>
        <source>Bookmarks…</source>
        <translation>Signets…</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Show Chat Console</source>
        <translation>Afficher la console de chat</translation>
    </message>
    <message>
        <source>Exit Broadcast Mode</source>
        <translation>Quitter le mode diffusion</translation>
    </message>
    <message>
        <source>Broadcast Mode</source>
        <translation>Mode diffusion</translation>
    </message>
    <message>
        <source>Window Count</source>
        <translation>Nombre de fenêtres</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Disposition</translation>
    </message>
    <message>
        <source>Hover bottom-left of each panel to change the type</source>
        <translation>Survolez le coin inférieur gauche de chaque panneau pour changer le type</translation>
    </message>
    <message>
        <source>Set Track File</source>
        <translation>Définir le fichier de circuit</translation>
    </message>
    <message>
        <source>Set GPX File</source>
        <translation>Définir le fichier GPX</translation>
    </message>
    <message>
        <source>Connect Waypoints</source>
        <translation>Relier les points de passage</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Notes de version</translation>
    </message>
    <message>
        <source>Set Default Window (ms)</source>
        <translation>Définir la fenêtre par défaut (ms)</translation>
    </message>
    <message>
        <source>Window Duration (ms)</source>
        <translation>Durée de la fenêtre (ms)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save log to file</source>
        <translation>Enregistrer le journal dans un fichier</translation>
    </message>
    <message>
        <source>Save visible window to file</source>
        <translation>Enregistrer la fenêtre visible dans un fichier</translation>
    </message>
    <message>
        <source>Load log from file</source>
        <translation>Charger un journal depuis un fichier</translation>
    </message>
    <message>
        <source>Choose a track map GeoJSON file</source>
        <translation>Choisissez un fichier GeoJSON de carte du circuit</translation>
    </message>
    <message>
        <source>Choose a GPX file</source>
        <translation>Choisissez un fichier GPX</translation>
    </message>
</context>
<context>
    <name>NumericalGauge</name>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
</context>
<context>
    <name>NumericalGaugeSettings</name>
    <message>
        <source>Numerical Gauge</source>
        <translation>Jauge numérique</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canal</translation>
    </message>
</context>
<context>
    <name>SessionBookmarksView</name>
    <message>
        <source>Session Bookmarks</source>
        <translation>Signets de la session</translation>
    </message>
    <message>
        <source>Mark moments while live data is logging. Save a clip around a bookmark, or open it in Marivane.</source>
        <translation>Marquez des moments pendant l&apos;enregistrement des données en direct. Enregistrez un extrait autour d&apos;un signet ou ouvrez-le dans Marivane.</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Ajouter un signet</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>Problème</translation>
    </message>
    <message>
        <source>Pit</source>
        <translation>Stand</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Drapeau</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>Seconds before</source>
        <translation>Secondes avant</translation>
    </message>
    <message>
        <source>Seconds after</source>
        <translation>Secondes après</translation>
    </message>
    <message>
        <source>Remove bookmark</source>
        <translation>Retirer le signet</translation>
    </message>
    <message>
        <source>No bookmarks yet — press Ctrl+B while logging</source>
        <translation>Aucun signet pour l&apos;instant — appuyez sur Ctrl+B pendant l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Save Clip…</source>
        <translation>Enregistrer l&apos;extrait…</translation>
    </message>
    <message>
        <source>Open in Marivane</source>
        <translation>Ouvrir dans Marivane</translation>
    </message>
    <message>
        <source>Save bookmark clip</source>
        <translation>Enregistrer l&apos;extrait du signet</translation>
    </message>
    <message>
        <source>Lattimerworks Log (*.lwl)</source>
        <translation>Journal Lattimerworks (*.lwl)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>client.bin could not be read; it was kept as %1 and an empty configuration was started.</source>
        <translation>client.bin n&apos;a pas pu être lu ; il a été conservé sous %1 et une configuration vide a été créée.</translation>
    </message>
</context>
<context>
    <name>WorkspacePresenter</name>
    <message>
        <source>Failed to load configuration.</source>
        <translation>Impossible de charger la configuration.</translation>
    </message>
    <message>
        <source>Failed to save configuration.</source>
        <translation>Impossible d&apos;enregistrer la configuration.</translation>
    </message>
</context>
</TS>
