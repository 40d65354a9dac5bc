<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt" sourcelanguage="en">
<context>
    <name>ApplicationServices</name>
    <message>
        <source>Telemetry connected</source>
        <translation>Telemetria conectada</translation>
    </message>
    <message>
        <source>Telemetry disconnected</source>
        <translation>Telemetria desconectada</translation>
    </message>
    <message>
        <source>Telemetry error: </source>
        <translation>Erro de telemetria: </translation>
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
        <translation>Erro de voz: </translation>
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
        <translation>Falha no login do chat: </translation>
    </message>
</context>
<context>
    <name>CommandLineParser</name>
    <message>
        <source>Show this help information.</source>
        <translation>Mostra esta ajuda.</translation>
    </message>
    <message>
        <source>Set application locale, e.g. --locale en, --locale en_AU, --locale ja, etc.</source>
        <translation>Define o idioma do aplicativo, p. ex. --locale en, --locale en_AU, --locale ja etc.</translation>
    </message>
    <message>
        <source>locale</source>
        <translation>idioma</translation>
    </message>
    <message>
        <source>Show application version information.</source>
        <translation>Mostra a versão do aplicativo.</translation>
    </message>
    <message>
        <source>Zelkor application suite</source>
        <translation>Pacote de aplicativos Zelkor</translation>
    </message>
</context>
<context>
    <name>HelpPresenter</name>
    <message>
        <source>Online Help</source>
        <translation>Ajuda on-line</translation>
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
        <translation>Modo transmissão — pressione Esc para sair</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Failed to save log</source>
        <translation>Não foi possível salvar o log</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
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
        <translation>Configurações de conexão</translation>
    </message>
    <message>
        <source>Voice Settings</source>
        <translation>Configurações de voz</translation>
    </message>
    <message>
        <source>Text Chat Settings</source>
        <translation>Configurações do chat de texto</translation>
    </message>
    <message>
        <source>Manage Saved Vehicles</source>
        <translation>Gerenciar veículos salvos</translation>
    </message>
    <message>
        <source>Maths</source>
        <translation>Matemática</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>Tabelas</translation>
    </message>
    <message>
        <source>Constants</source>
        <translation>Constantes</translation>
    </message>
    <message>
        <source>User Channels</source>
        <translation>Canais do usuário</translation>
    </message>
    <message>
        <source>Channel Alerts</source>
        <translation>Alertas de canal</translation>
    </message>
    <message>
        <source>Load Config</source>
        <translation>Carregar configuração</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>Salvar configuração</translation>
    </message>
    <message>
        <source>Export Setup Pack</source>
        <translation>Exportar pacote de setup</translation>
    </message>
    <message>
        <source>Import Setup Pack</source>
        <translation>Importar pacote de setup</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Resume Logging</source>
        <translation>Retomar registro</translation>
    </message>
    <message>
        <source>Pause Logging</source>
        <translation>Pausar registro</translation>
    </message>
    <message>
        <source>Set Default Window (ms): </source>
        <translation>Janela padrão (ms): </translation>
    </message>
    <message>
        <source>Clear Logged Data</source>
        <translation>Limpar dados registrados</translation>
    </message>
    <message>
        <source>Save Log to File</source>
        <translation>Salvar log em arquivo</translation>
    </message>
    <message>
        <source>Save Visible Window to File</source>
        <translation>Salvar janela visível em arquivo</translation>
    </message>
    <message>
        <source>Load Log from File</source>
        <translation>Carregar log de arquivo</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Adicionar marcador</translation>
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
        <translation>Exibir</translation>
    </message>
    <message>
        <source>Show Chat Console</source>
        <translation>Mostrar console de chat</translation>
    </message>
    <message>
        <source>Exit Broadcast Mode</source>
        <translation>Sair do modo transmissão</translation>
    </message>
    <message>
        <source>Broadcast Mode</source>
        <translation>Modo transmissão</translation>
    </message>
    <message>
        <source>Window Count</source>
        <translation>Número de janelas</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Hover bottom-left of each panel to change the type</source>
        <translation>Passe o ponteiro no canto inferior esquerdo de cada painel para mudar o tipo</translation>
    </message>
    <message>
        <source>Set Track File</source>
        <translation>Definir arquivo de pista</translation>
    </message>
    <message>
        <source>Set GPX File</source>
        <translation>Definir arquivo GPX</translation>
    </message>
    <message>
        <source>Connect Waypoints</source>
        <translation>Conectar pontos de passagem</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Notas de versão</translation>
    </message>
    <message>
        <source>Set Default Window (ms)</source>
        <translation>Definir janela padrão (ms)</translation>
    </message>
    <message>
        <source>Window Duration (ms)</source>
        <translation>Duração da janela (ms)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save log to file</source>
        <translation>Salvar log em arquivo</translation>
    </message>
    <message>
        <source>Save visible window to file</source>
        <translation>Salvar janela visível em arquivo</translation>
    </message>
    <message>
        <source>Load log from file</source>
        <translation>Carregar log de arquivo</translation>
    </message>
    <message>
        <source>Choose a track map GeoJSON file</source>
        <translation>Escolha um arquivo GeoJSON do mapa da pista</translation>
    </message>
    <message>
        <source>Choose a GPX file</source>
        <translation>Escolha um arquivo GPX</translation>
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
        <translation>Mostrador numérico</translation>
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
        <translation>Marcadores da sessão</translation>
    </message>
    <message>
        <source>Mark moments while live data is logging. Save a clip around a bookmark, or open it in Marivane.</source>
        <translation>Marque momentos enquanto os dados ao vivo são registrados. Salve um clipe em torno de um marcador ou abra-o no Marivane.</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Adicionar marcador</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>Pit</source>
        <translation>Pit</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Bandeira</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Limpar tudo</translation>
    </message>
    <message>
        <source>Seconds before</source>
        <translation>Segundos antes</translation>
    </message>
    <message>
        <source>Seconds after</source>
        <translation>Segundos depois</translation>
    </message>
    <message>
        <source>Remove bookmark</source>
        <translation>Remover marcador</translation>
    </message>
    <message>
        <source>No bookmarks yet — press Ctrl+B while logging</source>
        <translation>Nenhum marcador ainda — pressione Ctrl+B durante o registro</translation>
    </message>
    <message>
        <source>Save Clip…</source>
        <translation>Salvar clipe…</translation>
    </message>
    <message>
        <source>Open in Marivane</source>
        <translation>Abrir no Marivane</translation>
    </message>
    <message>
        <source>Save bookmark clip</source>
        <translation>Salvar clipe do marcador</translation>
    </message>
    <message>
        <source>Lattimerworks Log (*.lwl)</source>
        <translation>Log do Lattimerworks (*.lwl)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>client.bin could not be read; it was kept as %1 and an empty configuration was started.</source>
        <translation>Não foi possível ler client.bin; ele foi mantido como %1 e uma configuração vazia foi iniciada.</translation>
    </message>
</context>
<context>
    <name>WorkspacePresenter</name>
    <message>
        <source>Failed to load configuration.</source>
        <translation>Não foi possível carregar a configuração.</translation>
    </message>
    <message>
        <source>Failed to save configuration.</source>
        <translation>Não foi possível salvar a configuração.</translation>
    </message>
</context>
</TS>
