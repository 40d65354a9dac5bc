<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>ApplicationServices</name>
    <message>
        <source>Telemetry connected</source>
        <translation>Telemetría conectada</translation>
    </message>
    <message>
        <source>Telemetry disconnected</source>
        <translation>Telemetría desconectada</translation>
    </message>
    <message>
        <source>Telemetry error: </source>
        <translation>Error de telemetría: </translation>
    </message>
    <message>
        <source>Voice connected</source>
        <translation>Voz conectada</translation>
    </message>
    <message>
        <source>Voice disconnected</source>
        <translation>Voz desconectada</translation>
    </message>
    <message>
        <source>Voice error: </source>
        <translation>Error de voz: </translation>
    </message>
    <message>
        <source>Chat connected</source>
        <translation>Chat conectado</translation>
    </message>
    <message>
        <source>Chat disconnected</source>
        <translation>Chat desconectado</translation>
    </message>
    <message>
        <source>Chat login failed: </source>
        <translation>Error al iniciar sesión en el chat: </translation>
    </message>
</context>
<context>
    <name>CommandLineParser</name>
    <message>
        <source>Show this help information.</source>
        <translation>Muestra esta ayuda.</translation>
    </message>
    <message>
        <source>Set application locale, e.g. --locale en, --locale en_AU, --locale ja, etc.</source>
        <translation>Establece el idioma de la aplicación, p. ej. --locale en, --locale en_AU, --locale ja, etc.</translation>
    </message>
    <message>
        <source>locale</source>
        <translation>idioma</translation>
    </message>
    <message>
        <source>Show application version information.</source>
        <translation>Muestra la versión de la aplicación.</translation>
    </message>
    <message>
        <source>Zelkor application suite</source>
        <translation>Conjunto de aplicaciones Zelkor</translation>
    </message>
</context>
<context>
    <name>HelpPresenter</name>
    <message>
        <source>Online Help</source>
        <translation>Ayuda en línea</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Bookmark</source>
        <translation>Marcador</translation>
    </message>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
    <message>
        <source>Broadcast mode — press Esc to exit</source>
        <translation>Modo retransmisión: pulse Esc para salir</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Failed to save log</source>
        <translation>No se pudo guardar el registro</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Connect Voice</source>
        <translation>Conectar voz</translation>
    </message>
    <message>
        <source>Disconnect Voice</source>
        <translation>Desconectar voz</translation>
    </message>
    <message>
        <source>Connect Text Chat</source>
        <translation>Conectar chat de texto</translation>
    </message>
    <message>
        <source>Disconnect Text Chat</source>
        <translation>Desconectar chat de texto</translation>
    </message>
    <message>
        <source>Connection Settings</source>
        <translation>Ajustes de conexión</translation>
    </message>
    <message>
        <source>Voice Settings</source>
        <translation>Ajustes de voz</translation>
    </message>
    <message>
        <source>Text Chat Settings</source>
        <translation>Ajustes del chat de texto</translation>
    </message>
    <message>
        <source>Manage Saved Vehicles</source>
        <translation>Administrar vehículos guardados</translation>
    </message>
    <message>
        <source>Maths</source>
        <translation>Matemáticas</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>Tablas</translation>
    </message>
    <message>
        <source>Constants</source>
        <translation>Constantes</translation>
    </message>
    <message>
        <source>User Channels</source>
        <translation>Canales de usuario</translation>
    </message>
    <message>
        <source>Channel Alerts</source>
        <translation>Alertas de canal</translation>
    </message>
    <message>
        <source>Load Config</source>
        <translation>Cargar configuración</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>Guardar configuración</translation>
    </message>
    <message>
        <source>Export Setup Pack</source>
        <translation>Exportar paquete de reglajes</translation>
    </message>
    <message>
        <source>Import Setup Pack</source>
        <translation>Importar paquete de reglajes</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Resume Logging</source>
        <translation>Reanudar registro</translation>
    </message>
    <message>
        <source>Pause Logging</source>
        <translation>Pausar registro</translation>
    </message>
    <message>
        <source>Set Default Window (ms): </source>
        <translation>Ventana predeterminada (ms): </translation>
    </message>
    <message>
        <source>Clear Logged Data</source>
        <translation>Borrar datos registrados</translation>
    </message>
    <message>
        <source>Save Log to File</source>
        <translation>Guardar registro en archivo</translation>
    </message>
    <message>
        <source>Save Visible Window to File</source>
        <translation>Guardar ventana visible en archivo</translation>
    </message>
    <message>
        <source>Load Log from File</source>
        <translation>Cargar registro desde archivo</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Añadir marcador</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Marcador</translation>
    </message>
    <message>
        <source>Bookmarks…</source>
        <translation>Marcadores…</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Show Chat Console</source>
        <translation>Mostrar consola de chat</translation>
    </message>
    <message>
        <source>Exit Broadcast Mode</source>
        <translation>Salir del modo retransmisión</translation>
    </message>
    <message>
        <source>Broadcast Mode</source>
        <translation>Modo retransmisión</translation>
    </message>
    <message>
        <source>Window Count</source>
        <translation>Número de ventanas</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Diseño</translation>
    </message>
    <message>
        <source>Hover bottom-left of each panel to change the type</source>
        <translation>Pase el puntero por la esquina inferior izquierda de cada panel para cambiar el tipo</translation>
    </message>
    <message>
        <source>Set Track File</source>
        <translation>Establecer archivo de circuito</translation>
    </message>
    <message>
        <source>Set GPX File</source>
        <translation>Establecer archivo GPX</translation>
    </message>
    <message>
        <source>Connect Waypoints</source>
        <translation>Conectar puntos de ruta</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Notas de la versión</translation>
    </message>
    <message>
        <source>Set Default Window (ms)</source>
        <translation>Definir ventana predeterminada (ms)</translation>
    </message>
    <message>
        <source>Window Duration (ms)</source>
        <translation>Duración de la ventana (ms)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save log to file</source>
        <translation>Guardar registro en archivo</translation>
    </message>
    <message>
        <source>Save visible window to file</source>
        <translation>Guardar ventana visible en archivo</translation>
    </message>
    <message>
        <source>Load log from file</source>
        <translation>Cargar registro desde archivo</translation>
    </message>
    <message>
        <source>Choose a track map GeoJSON file</source>
        <translation>Elija un archivo GeoJSON del mapa del circuito</translation>
    </message>
    <message>
        <source>Choose a GPX file</source>
        <translation>Elija un archivo GPX</translation>
    </message>
</context>
<context>
    <name>NumericalGauge</name>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
</context>
<context>
    <name>NumericalGaugeSettings</name>
    <message>
        <source>Numerical Gauge</source>
        <translation>Indicador numérico</translation>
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
        <translation>Marcadores de la sesión</translation>
    </message>
    <message>
        <source>Mark moments while live data is logging. Save a clip around a bookmark, or open it in Marivane.</source>
        <translation>Marque momentos mientras se registran datos en directo. Guarde un clip alrededor de un marcador o ábralo en Marivane.</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Añadir marcador</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>Incidencia</translation>
    </message>
    <message>
        <source>Pit</source>
        <translation>Boxes</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Bandera</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Seconds before</source>
        <translation>Segundos antes</translation>
    </message>
    <message>
        <source>Seconds after</source>
        <translation>Segundos después</translation>
    </message>
    <message>
        <source>Remove bookmark</source>
        <translation>Quitar marcador</translation>
    </message>
    <message>
        <source>No bookmarks yet — press Ctrl+B while logging</source>
        <translation>Aún no hay marcadores: pulse Ctrl+B durante el registro</translation>
    </message>
    <message>
        <source>Save Clip…</source>
        <translation>Guardar clip…</translation>
    </message>
    <message>
        <source>Open in Marivane</source>
        <translation>Abrir en Marivane</translation>
    </message>
    <message>
        <source>Save bookmark clip</source>
        <translation>Guardar clip del marcador</translation>
    </message>
    <message>
        <source>Lattimerworks Log (*.lwl)</source>
        <translation>Registro de Lattimerworks (*.lwl)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>client.bin could not be read; it was kept as %1 and an empty configuration was started.</source>
        <translation>No se pudo leer client.bin; se conservó como %1 y se inició una configuración vacía.</translation>
    </message>
</context>
<context>
    <name>WorkspacePresenter</name>
    <message>
        <source>Failed to load configuration.</source>
        <translation>No se pudo cargar la configuración.</translation>
    </message>
    <message>
        <source>Failed to save configuration.</source>
        <translation>No se pudo guardar la configuración.</translation>
    </message>
</context>
</TS>
