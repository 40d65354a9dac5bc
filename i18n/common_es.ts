<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AsyncCrashSender</name>
    <message>
        <source>Downloading Crash Report from Device</source>
        <translation>Descargando el informe de fallos del dispositivo</translation>
    </message>
    <message>
        <source>Download Failed</source>
        <translation>Error en la descarga</translation>
    </message>
    <message>
        <source>Uploading Crash Report to Server</source>
        <translation>Subiendo el informe de fallos al servidor</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Completado</translation>
    </message>
    <message>
        <source>Upload Failed</source>
        <translation>Error en la subida</translation>
    </message>
</context>
<context>
    <name>ChannelAlertPresenter</name>
    <message>
        <source>%1 condition(s)</source>
        <translation>%1 condición(es)</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Alerta</translation>
    </message>
</context>
<context>
    <name>ClientSetupPackPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>No hay ninguna configuración cargada</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>Ruta no válida</translation>
    </message>
    <message>
        <source>Failed to build setup pack</source>
        <translation>No se pudo crear el paquete de reglajes</translation>
    </message>
    <message>
        <source>Failed to export setup pack</source>
        <translation>No se pudo exportar el paquete de reglajes</translation>
    </message>
    <message>
        <source>Setup pack exported</source>
        <translation>Paquete de reglajes exportado</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>No se pudo importar %1</translation>
    </message>
    <message>
        <source>Failed to apply setup pack</source>
        <translation>No se pudo aplicar el paquete de reglajes</translation>
    </message>
    <message>
        <source>Setup pack imported</source>
        <translation>Paquete de reglajes importado</translation>
    </message>
</context>
<context>
    <name>ColorSlider</name>
    <message>
        <source>Use the Plus or Minus key to increase or decrease values.
Press Shift or Ctrl+Shift Key to more precise adjustments</source>
        <translation>Use la tecla Más o Menos para aumentar o disminuir los valores.
Mantenga Mayús o Ctrl+Mayús para ajustes más precisos</translation>
    </message>
</context>
<context>
    <name>ConfigChannelPicker</name>
    <message>
        <source>No channel</source>
        <translation>Ningún canal</translation>
    </message>
</context>
<context>
    <name>ConstantsConfig</name>
    <message>
        <source>Setup constants (*.yaml *.yml)</source>
        <translation>Constantes de reglaje (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Constants are not available</source>
        <translation>Las constantes no están disponibles</translation>
    </message>
    <message numerus="yes">
        <source>Import merges the constants of %n file(s) into the setup constants. This cannot be undone.</source>
        <translation>
            <numerusform>La importación combina las constantes de %n archivo con las constantes de reglaje. No se puede deshacer.</numerusform>
            <numerusform>La importación combina las constantes de %n archivos con las constantes de reglaje. No se puede deshacer.</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace all setup constants with the constants of this file? This cannot be undone.</source>
        <translation>¿Reemplazar todas las constantes de reglaje por las de este archivo? No se puede deshacer.</translation>
    </message>
    <message>
        <source>Export Constants</source>
        <translation>Exportar constantes</translation>
    </message>
    <message>
        <source>Import Constants</source>
        <translation>Importar constantes</translation>
    </message>
    <message>
        <source>Replace All Constants</source>
        <translation>Reemplazar todas las constantes</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Setup Constants</source>
        <translation>Constantes de reglaje</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Reemplazar…</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Secciones</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Sección</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Delete this section and its constants?</source>
        <translation>¿Eliminar esta sección y sus constantes?</translation>
    </message>
    <message>
        <source>Section name</source>
        <translation>Nombre de la sección</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canal</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Unidades</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Select or add a section</source>
        <translation>Seleccione o añada una sección</translation>
    </message>
    <message>
        <source>Add channels from the list on the right</source>
        <translation>Añada canales de la lista de la derecha</translation>
    </message>
    <message>
        <source>Add channel</source>
        <translation>Añadir canal</translation>
    </message>
    <message>
        <source>Filter…</source>
        <translation>Filtrar…</translation>
    </message>
</context>
<context>
    <name>ConstantsYamlPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>No hay ninguna configuración cargada</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>Ruta no válida</translation>
    </message>
    <message>
        <source>Failed to export constants</source>
        <translation>No se pudieron exportar las constantes</translation>
    </message>
    <message>
        <source>Constants exported</source>
        <translation>Constantes exportadas</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>No se pudo importar %1</translation>
    </message>
    <message>
        <source>Merged constants (%1 new sections, %2 added, %3 updated)</source>
        <translation>Constantes combinadas (%1 secciones nuevas, %2 añadidas, %3 actualizadas)</translation>
    </message>
    <message>
        <source>Failed to import constants</source>
        <translation>No se pudieron importar las constantes</translation>
    </message>
    <message>
        <source>Constants replaced</source>
        <translation>Constantes reemplazadas</translation>
    </message>
</context>
<context>
    <name>DragDropItemList</name>
    <message>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Paste Here</source>
        <translation>Pegar aquí</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeItem</name>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Desbloquear</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Bloquear</translation>
    </message>
    <message>
        <source>Configure gauge</source>
        <translation>Configurar indicador</translation>
    </message>
    <message>
        <source>Clone gauge</source>
        <translation>Duplicar indicador</translation>
    </message>
    <message>
        <source>Remove gauge</source>
        <translation>Quitar indicador</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeSetup</name>
    <message>
        <source>Configure Gauge</source>
        <translation>Configurar indicador</translation>
    </message>
    <message>
        <source>Gauge Type</source>
        <translation>Tipo de indicador</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Barra</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>Radial</translation>
    </message>
    <message>
        <source>Steering Wheel</source>
        <translation>Volante</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>Fuerza</translation>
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
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminada</translation>
    </message>
    <message>
        <source>Vertical Channel</source>
        <translation>Canal vertical</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Etiqueta</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Mín</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Máx</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Invert Horizontal</source>
        <translation>Invertir horizontal</translation>
    </message>
    <message>
        <source>Invert Vertical</source>
        <translation>Invertir vertical</translation>
    </message>
    <message>
        <source>Invert Input</source>
        <translation>Invertir entrada</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Desplazamiento</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ancho</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Bar Direction</source>
        <translation>Dirección de la barra</translation>
    </message>
    <message>
        <source>Left to Right</source>
        <translation>De izquierda a derecha</translation>
    </message>
    <message>
        <source>Right to Left</source>
        <translation>De derecha a izquierda</translation>
    </message>
    <message>
        <source>Top to Bottom</source>
        <translation>De arriba abajo</translation>
    </message>
    <message>
        <source>Bottom to Top</source>
        <translation>De abajo arriba</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Color Bands  (threshold colours the value text)</source>
        <translation>Bandas de color  (el umbral colorea el texto del valor)</translation>
    </message>
    <message>
        <source>Color Bands  (threshold = channel value)</source>
        <translation>Bandas de color  (umbral = valor del canal)</translation>
    </message>
    <message>
        <source>Remove band</source>
        <translation>Quitar banda</translation>
    </message>
    <message>
        <source>+ Add Band</source>
        <translation>+ Añadir banda</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
</context>
<context>
    <name>GaugeArea</name>
    <message>
        <source>Gauge Area</source>
        <translation>Área de indicadores</translation>
    </message>
    <message>
        <source>Read Only (Scaled to fit)</source>
        <translation>Solo lectura (ajustado al tamaño)</translation>
    </message>
    <message>
        <source>Align gauges to %1 px grid</source>
        <translation>Alinear indicadores a la cuadrícula de %1 px</translation>
    </message>
    <message>
        <source>Grid %1 px</source>
        <translation>Cuadrícula %1 px</translation>
    </message>
    <message>
        <source>Grid off</source>
        <translation>Cuadrícula desactivada</translation>
    </message>
    <message>
        <source>Lock all gauges</source>
        <translation>Bloquear todos los indicadores</translation>
    </message>
    <message>
        <source>Unlock all gauges</source>
        <translation>Desbloquear todos los indicadores</translation>
    </message>
    <message>
        <source>Add gauge</source>
        <translation>Añadir indicador</translation>
    </message>
</context>
<context>
    <name>LoadConfigIconButton</name>
    <message>
        <source>Load</source>
        <translation>Cargar</translation>
    </message>
</context>
<context>
    <name>MathsConfig</name>
    <message>
        <source>Groups</source>
        <translation>Grupos</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>Añadir grupo</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Eliminar grupo</translation>
    </message>
    <message>
        <source>Import Group</source>
        <translation>Importar grupo</translation>
    </message>
    <message>
        <source>Math Expression Group Files (*.mathexprg)</source>
        <translation>Archivos de grupos de expresiones (*.mathexprg)</translation>
    </message>
    <message>
        <source>Save Group</source>
        <translation>Guardar grupo</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Expresión</translation>
    </message>
    <message>
        <source>Add Expression</source>
        <translation>Añadir expresión</translation>
    </message>
    <message>
        <source>Delete Expression</source>
        <translation>Eliminar expresión</translation>
    </message>
    <message>
        <source>Import Expression</source>
        <translation>Importar expresión</translation>
    </message>
    <message>
        <source>Math Expression Files (*.mathexpr)</source>
        <translation>Archivos de expresiones (*.mathexpr)</translation>
    </message>
    <message>
        <source>Save Expression</source>
        <translation>Guardar expresión</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Help (F1)</source>
        <translation>Ayuda (F1)</translation>
    </message>
    <message>
        <source>Evaluation</source>
        <translation>Evaluación</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>On Event</source>
        <translation>Por evento</translation>
    </message>
    <message>
        <source>Evaluate On</source>
        <translation>Evaluar con</translation>
    </message>
    <message>
        <source>Reset On</source>
        <translation>Reiniciar con</translation>
    </message>
    <message>
        <source>Input Count</source>
        <translation>Número de entradas</translation>
    </message>
    <message>
        <source>variable</source>
        <translation>variable</translation>
    </message>
    <message>
        <source>Derivative</source>
        <translation>Derivada</translation>
    </message>
    <message>
        <source>Enum Lookup</source>
        <translation>Consulta de enumeración</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insertar</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>Canal de salida</translation>
    </message>
    <message>
        <source>Current Output Value: </source>
        <translation>Valor de salida actual: </translation>
    </message>
</context>
<context>
    <name>OutputChannelConflictPresenter</name>
    <message>
        <source>Output channel conflict: &quot;%1&quot;
%2</source>
        <translation>Conflicto de canal de salida: «%1»
%2</translation>
    </message>
    <message>
        <source>+%1 more output channel conflicts. Click the warning indicator to view all.</source>
        <translation>+%1 conflictos de canal de salida más. Haga clic en el indicador de advertencia para verlos todos.</translation>
    </message>
</context>
<context>
    <name>SaveConfigIconButton</name>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>SessionBookmarkPresenter</name>
    <message>
        <source>No logged data to bookmark yet</source>
        <translation>Aún no hay datos registrados para marcar</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Marcador</translation>
    </message>
    <message>
        <source>Bookmark added: %1</source>
        <translation>Marcador añadido: %1</translation>
    </message>
    <message>
        <source>Could not save bookmark clip</source>
        <translation>No se pudo guardar el clip del marcador</translation>
    </message>
    <message>
        <source>Saved clip for Marivane</source>
        <translation>Clip guardado para Marivane</translation>
    </message>
    <message>
        <source>Invalid bookmark</source>
        <translation>Marcador no válido</translation>
    </message>
    <message>
        <source>Opening clip in Marivane</source>
        <translation>Abriendo el clip en Marivane</translation>
    </message>
    <message>
        <source>Clip saved, but Marivane was not found. Open the .lwl file manually.</source>
        <translation>Clip guardado, pero no se encontró Marivane. Abra el archivo .lwl manualmente.</translation>
    </message>
    <message>
        <source>Marivane not found — clip saved to %1</source>
        <translation>No se encontró Marivane: clip guardado en %1</translation>
    </message>
</context>
<context>
    <name>SetupPack</name>
    <message>
        <source>Invalid pack</source>
        <translation>Paquete no válido</translation>
    </message>
    <message>
        <source>Unsupported client configuration</source>
        <translation>Configuración de cliente no compatible</translation>
    </message>
    <message>
        <source>Failed to read %1</source>
        <translation>No se pudo leer %1</translation>
    </message>
    <message>
        <source>Not a setup pack file (.zkmtc)</source>
        <translation>No es un archivo de paquete de reglajes (.zkmtc)</translation>
    </message>
    <message>
        <source>Corrupt setup pack</source>
        <translation>Paquete de reglajes dañado</translation>
    </message>
    <message>
        <source>Failed to serialize setup pack</source>
        <translation>No se pudo serializar el paquete de reglajes</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>No se pudo escribir %1</translation>
    </message>
</context>
<context>
    <name>TablesSetup</name>
    <message>
        <source>Tables</source>
        <translation>Tablas</translation>
    </message>
    <message>
        <source>Add Table</source>
        <translation>Añadir tabla</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>Eliminar tabla</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>Canal de salida</translation>
    </message>
</context>
<context>
    <name>ZkColorPicker</name>
    <message>
        <source>Color Picker</source>
        <translation>Selector de color</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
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
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Borrar historial</translation>
    </message>
</context>
<context>
    <name>ZkConfirmButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>¿Está seguro?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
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
        <translation>¿Está seguro?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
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
        <translation>Mayús+arrastrar para ajustar la superposición</translation>
    </message>
    <message>
        <source>Edit Plot Settings</source>
        <translation>Editar ajustes del gráfico</translation>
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
        <translation>Mín. del eje Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Máx. del eje Y</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Escala automática</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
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
        <translation>Filtrar</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Mín. del eje Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Máx. del eje Y</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Escala automática</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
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
        <translation>Editar ajustes del gráfico</translation>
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
        <translation>Canal X</translation>
    </message>
    <message>
        <source>X Axis Min</source>
        <translation>Mín. del eje X</translation>
    </message>
    <message>
        <source>X Axis Max</source>
        <translation>Máx. del eje X</translation>
    </message>
    <message>
        <source>Autoscale X</source>
        <translation>Escala automática X</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Mín. del eje Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Máx. del eje Y</translation>
    </message>
    <message>
        <source>Connect Points</source>
        <translation>Conectar puntos</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Escala automática</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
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
        <translation>Filtrar</translation>
    </message>
</context>
<context>
    <name>ZkFontIconButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>¿Está seguro?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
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
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Abrir en el navegador</translation>
    </message>
    <message>
        <source>Close (F1)</source>
        <translation>Cerrar (F1)</translation>
    </message>
    <message>
        <source>Loading help…</source>
        <translation>Cargando la ayuda…</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>Iniciando el visor de ayuda…</translation>
    </message>
</context>
<context>
    <name>ZkReleaseNotesView</name>
    <message>
        <source>Release Notes</source>
        <translation>Notas de la versión</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Cargando…</translation>
    </message>
    <message>
        <source>Next Beta</source>
        <translation>Próxima beta</translation>
    </message>
    <message>
        <source>Known Issues</source>
        <translation>Problemas conocidos</translation>
    </message>
</context>
<context>
    <name>ZkTableAxisSetup</name>
    <message>
        <source>X Axis</source>
        <translation>Eje X</translation>
    </message>
    <message>
        <source>Y Axis</source>
        <translation>Eje Y</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canal</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insertar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>No cells — use Add or Generate below</source>
        <translation>No hay celdas: use Añadir o Generar abajo</translation>
    </message>
    <message>
        <source>Generate:</source>
        <translation>Generar:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Paso</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Máx</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Generar</translation>
    </message>
</context>
<context>
    <name>ZkTableEdit</name>
    <message>
        <source>Columns</source>
        <translation>Columnas</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Filas</translation>
    </message>
    <message>
        <source>Axes Not Configured</source>
        <translation>Ejes sin configurar</translation>
    </message>
    <message>
        <source>Configure Axes</source>
        <translation>Configurar ejes</translation>
    </message>
    <message>
        <source>Toggle surface plot</source>
        <translation>Mostrar u ocultar gráfico de superficie</translation>
    </message>
    <message>
        <source>Load Table Configuration</source>
        <translation>Cargar configuración de tabla</translation>
    </message>
    <message>
        <source>Save Table Configuration</source>
        <translation>Guardar configuración de tabla</translation>
    </message>
</context>
<context>
    <name>ZkToastOverlay</name>
    <message>
        <source>Notification log</source>
        <translation>Registro de notificaciones</translation>
    </message>
    <message>
        <source>No warnings or errors recorded</source>
        <translation>No se han registrado advertencias ni errores</translation>
    </message>
</context>
<context>
    <name>ZkWebView</name>
    <message>
        <source>WebView2 runtime not available (HRESULT 0x%1). Use Open in browser.</source>
        <translation>El entorno de ejecución de WebView2 no está disponible (HRESULT 0x%1). Use Abrir en el navegador.</translation>
    </message>
    <message>
        <source>Could not create help viewer. Use Open in browser.</source>
        <translation>No se pudo crear el visor de ayuda. Use Abrir en el navegador.</translation>
    </message>
    <message>
        <source>Page failed to load. Check your network or open in browser.</source>
        <translation>No se pudo cargar la página. Compruebe la red o ábrala en el navegador.</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>Iniciando el visor de ayuda…</translation>
    </message>
    <message>
        <source>Help viewer unavailable (no window).</source>
        <translation>Visor de ayuda no disponible (sin ventana).</translation>
    </message>
    <message>
        <source>WebView2 failed to start. Use Open in browser.</source>
        <translation>WebView2 no se pudo iniciar. Use Abrir en el navegador.</translation>
    </message>
</context>
</TS>
