<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt" sourcelanguage="en">
<context>
    <name>AsyncCrashSender</name>
    <message>
        <source>Downloading Crash Report from Device</source>
        <translation>Baixando o relatório de falha do dispositivo</translation>
    </message>
    <message>
        <source>Download Failed</source>
        <translation>Falha no download</translation>
    </message>
    <message>
        <source>Uploading Crash Report to Server</source>
        <translation>Enviando o relatório de falha ao servidor</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Upload Failed</source>
        <translation>Falha no envio</translation>
    </message>
</context>
<context>
    <name>ChannelAlertPresenter</name>
    <message>
        <source>%1 condition(s)</source>
        <translation>%1 condição(ões)</translation>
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
        <translation>Nenhuma configuração carregada</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>Caminho inválido</translation>
    </message>
    <message>
        <source>Failed to build setup pack</source>
        <translation>Não foi possível criar o pacote de setup</translation>
    </message>
    <message>
        <source>Failed to export setup pack</source>
        <translation>Não foi possível exportar o pacote de setup</translation>
    </message>
    <message>
        <source>Setup pack exported</source>
        <translation>Pacote de setup exportado</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>Não foi possível importar %1</translation>
    </message>
    <message>
        <source>Failed to apply setup pack</source>
        <translation>Não foi possível aplicar o pacote de setup</translation>
    </message>
    <message>
        <source>Setup pack imported</source>
        <translation>Pacote de setup importado</translation>
    </message>
</context>
<context>
    <name>ColorSlider</name>
    <message>
        <source>Use the Plus or Minus key to increase or decrease values.
Press Shift or Ctrl+Shift Key to more precise adjustments</source>
        <translation>Use a tecla Mais ou Menos para aumentar ou diminuir os valores.
Segure Shift ou Ctrl+Shift para ajustes mais precisos</translation>
    </message>
</context>
<context>
    <name>ConfigChannelPicker</name>
    <message>
        <source>No channel</source>
        <translation>Nenhum canal</translation>
    </message>
</context>
<context>
    <name>ConstantsConfig</name>
    <message>
        <source>Setup constants (*.yaml *.yml)</source>
        <translation>Constantes de setup (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Constants are not available</source>
        <translation>As constantes não estão disponíveis</translation>
    </message>
    <message numerus="yes">
        <source>Import merges the constants of %n file(s) into the setup constants. This cannot be undone.</source>
        <translation>
            <numerusform>A importação mescla as constantes de %n arquivo às constantes de setup. Isso não pode ser desfeito.</numerusform>
            <numerusform>A importação mescla as constantes de %n arquivos às constantes de setup. Isso não pode ser desfeito.</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace all setup constants with the constants of this file? This cannot be undone.</source>
        <translation>Substituir todas as constantes de setup pelas deste arquivo? Isso não pode ser desfeito.</translation>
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
        <translation>Substituir todas as constantes</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Substituir</translation>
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
        <translation>Constantes de setup</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Substituir…</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Seções</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Seção</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Delete this section and its constants?</source>
        <translation>Excluir esta seção e suas constantes?</translation>
    </message>
    <message>
        <source>Section name</source>
        <translation>Nome da seção</translation>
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
        <translation>Remover</translation>
    </message>
    <message>
        <source>Select or add a section</source>
        <translation>Selecione ou adicione uma seção</translation>
    </message>
    <message>
        <source>Add channels from the list on the right</source>
        <translation>Adicione canais da lista à direita</translation>
    </message>
    <message>
        <source>Add channel</source>
        <translation>Adicionar canal</translation>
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
        <translation>Nenhuma configuração carregada</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>Caminho inválido</translation>
    </message>
    <message>
        <source>Failed to export constants</source>
        <translation>Não foi possível exportar as constantes</translation>
    </message>
    <message>
        <source>Constants exported</source>
        <translation>Constantes exportadas</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>Não foi possível importar %1</translation>
    </message>
    <message>
        <source>Merged constants (%1 new sections, %2 added, %3 updated)</source>
        <translation>Constantes mescladas (%1 novas seções, %2 adicionadas, %3 atualizadas)</translation>
    </message>
    <message>
        <source>Failed to import constants</source>
        <translation>Não foi possível importar as constantes</translation>
    </message>
    <message>
        <source>Constants replaced</source>
        <translation>Constantes substituídas</translation>
    </message>
</context>
<context>
    <name>DragDropItemList</name>
    <message>
        <source>Cut</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Colar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Paste Here</source>
        <translation>Colar aqui</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeItem</name>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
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
        <translation>Configurar mostrador</translation>
    </message>
    <message>
        <source>Clone gauge</source>
        <translation>Duplicar mostrador</translation>
    </message>
    <message>
        <source>Remove gauge</source>
        <translation>Remover mostrador</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeSetup</name>
    <message>
        <source>Configure Gauge</source>
        <translation>Configurar mostrador</translation>
    </message>
    <message>
        <source>Gauge Type</source>
        <translation>Tipo de mostrador</translation>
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
        <translation>Força</translation>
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
        <translation>Unidade</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Vertical Channel</source>
        <translation>Canal vertical</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Rótulo</translation>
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
        <translation>Início</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fim</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Invert Horizontal</source>
        <translation>Inverter horizontal</translation>
    </message>
    <message>
        <source>Invert Vertical</source>
        <translation>Inverter vertical</translation>
    </message>
    <message>
        <source>Invert Input</source>
        <translation>Inverter entrada</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Deslocamento</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largura</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altura</translation>
    </message>
    <message>
        <source>Bar Direction</source>
        <translation>Direção da barra</translation>
    </message>
    <message>
        <source>Left to Right</source>
        <translation>Da esquerda para a direita</translation>
    </message>
    <message>
        <source>Right to Left</source>
        <translation>Da direita para a esquerda</translation>
    </message>
    <message>
        <source>Top to Bottom</source>
        <translation>De cima para baixo</translation>
    </message>
    <message>
        <source>Bottom to Top</source>
        <translation>De baixo para cima</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Color Bands  (threshold colours the value text)</source>
        <translation>Faixas de cor  (o limite colore o texto do valor)</translation>
    </message>
    <message>
        <source>Color Bands  (threshold = channel value)</source>
        <translation>Faixas de cor  (limite = valor do canal)</translation>
    </message>
    <message>
        <source>Remove band</source>
        <translation>Remover faixa</translation>
    </message>
    <message>
        <source>+ Add Band</source>
        <translation>+ Adicionar faixa</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>GaugeArea</name>
    <message>
        <source>Gauge Area</source>
        <translation>Área de mostradores</translation>
    </message>
    <message>
        <source>Read Only (Scaled to fit)</source>
        <translation>Somente leitura (ajustado ao tamanho)</translation>
    </message>
    <message>
        <source>Align gauges to %1 px grid</source>
        <translation>Alinhar mostradores à grade de %1 px</translation>
    </message>
    <message>
        <source>Grid %1 px</source>
        <translation>Grade %1 px</translation>
    </message>
    <message>
        <source>Grid off</source>
        <translation>Grade desativada</translation>
    </message>
    <message>
        <source>Lock all gauges</source>
        <translation>Bloquear todos os mostradores</translation>
    </message>
    <message>
        <source>Unlock all gauges</source>
        <translation>Desbloquear todos os mostradores</translation>
    </message>
    <message>
        <source>Add gauge</source>
        <translation>Adicionar mostrador</translation>
    </message>
</context>
<context>
    <name>LoadConfigIconButton</name>
    <message>
        <source>Load</source>
        <translation>Carregar</translation>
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
        <translation>Adicionar grupo</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Excluir grupo</translation>
    </message>
    <message>
        <source>Import Group</source>
        <translation>Importar grupo</translation>
    </message>
    <message>
        <source>Math Expression Group Files (*.mathexprg)</source>
        <translation>Arquivos de grupos de expressões (*.mathexprg)</translation>
    </message>
    <message>
        <source>Save Group</source>
        <translation>Salvar grupo</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versão</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Expressão</translation>
    </message>
    <message>
        <source>Add Expression</source>
        <translation>Adicionar expressão</translation>
    </message>
    <message>
        <source>Delete Expression</source>
        <translation>Excluir expressão</translation>
    </message>
    <message>
        <source>Import Expression</source>
        <translation>Importar expressão</translation>
    </message>
    <message>
        <source>Math Expression Files (*.mathexpr)</source>
        <translation>Arquivos de expressões (*.mathexpr)</translation>
    </message>
    <message>
        <source>Save Expression</source>
        <translation>Salvar expressão</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Help (F1)</source>
        <translation>Ajuda (F1)</translation>
    </message>
    <message>
        <source>Evaluation</source>
        <translation>Avaliação</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Contínua</translation>
    </message>
    <message>
        <source>On Event</source>
        <translation>Por evento</translation>
    </message>
    <message>
        <source>Evaluate On</source>
        <translation>Avaliar em</translation>
    </message>
    <message>
        <source>Reset On</source>
        <translation>Reiniciar em</translation>
    </message>
    <message>
        <source>Input Count</source>
        <translation>Número de entradas</translation>
    </message>
    <message>
        <source>variable</source>
        <translation>variável</translation>
    </message>
    <message>
        <source>Derivative</source>
        <translation>Derivada</translation>
    </message>
    <message>
        <source>Enum Lookup</source>
        <translation>Consulta de enumeração</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Inserir</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>Canal de saída</translation>
    </message>
    <message>
        <source>Current Output Value: </source>
        <translation>Valor de saída atual: </translation>
    </message>
</context>
<context>
    <name>OutputChannelConflictPresenter</name>
    <message>
        <source>Output channel conflict: &quot;%1&quot;
%2</source>
        <translation>Conflito de canal de saída: &quot;%1&quot;
%2</translation>
    </message>
    <message>
        <source>+%1 more output channel conflicts. Click the warning indicator to view all.</source>
        <translation>+%1 outros conflitos de canal de saída. Clique no indicador de aviso para ver todos.</translation>
    </message>
</context>
<context>
    <name>SaveConfigIconButton</name>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
</context>
<context>
    <name>SessionBookmarkPresenter</name>
    <message>
        <source>No logged data to bookmark yet</source>
        <translation>Ainda não há dados registrados para marcar</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Marcador</translation>
    </message>
    <message>
        <source>Bookmark added: %1</source>
        <translation>Marcador adicionado: %1</translation>
    </message>
    <message>
        <source>Could not save bookmark clip</source>
        <translation>Não foi possível salvar o clipe do marcador</translation>
    </message>
    <message>
        <source>Saved clip for Marivane</source>
        <translation>Clipe salvo para o Marivane</translation>
    </message>
    <message>
        <source>Invalid bookmark</source>
        <translation>Marcador inválido</translation>
    </message>
    <message>
        <source>Opening clip in Marivane</source>
        <translation>Abrindo o clipe no Marivane</translation>
    </message>
    <message>
        <source>Clip saved, but Marivane was not found. Open the .lwl file manually.</source>
        <translation>Clipe salvo, mas o Marivane não foi encontrado. Abra o arquivo .lwl manualmente.</translation>
    </message>
    <message>
        <source>Marivane not found — clip saved to %1</source>
        <translation>Marivane não encontrado — clipe salvo em %1</translation>
    </message>
</context>
<context>
    <name>SetupPack</name>
    <message>
        <source>Invalid pack</source>
        <translation>Pacote inválido</translation>
    </message>
    <message>
        <source>Unsupported client configuration</source>
        <translation>Configuração de cliente não suportada</translation>
    </message>
    <message>
        <source>Failed to read %1</source>
        <translation>Não foi possível ler %1</translation>
    </message>
    <message>
        <source>Not a setup pack file (.zkmtc)</source>
        <translation>Não é um arquivo de pacote de setup (.zkmtc)</translation>
    </message>
    <message>
        <source>Corrupt setup pack</source>
        <translation>Pacote de setup corrompido</translation>
    </message>
    <message>
        <source>Failed to serialize setup pack</source>
        <translation>Não foi possível serializar o pacote de setup</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>Não foi possível gravar %1</translation>
    </message>
</context>
<context>
    <name>TablesSetup</name>
    <message>
        <source>Tables</source>
        <translation>Tabelas</translation>
    </message>
    <message>
        <source>Add Table</source>
        <translation>Adicionar tabela</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>Excluir tabela</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versão</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>Canal de saída</translation>
    </message>
</context>
<context>
    <name>ZkColorPicker</name>
    <message>
        <source>Color Picker</source>
        <translation>Seletor de cor</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Histórico</translation>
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
        <translation>OK</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Limpar histórico</translation>
    </message>
</context>
<context>
    <name>ZkConfirmButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>Tem certeza?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
</context>
<context>
    <name>ZkConfirmPopup</name>
    <message>
        <source>Are you sure?</source>
        <translation>Tem certeza?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlot</name>
    <message>
        <source>Shift+drag to adjust overlay</source>
        <translation>Shift+arrastar para ajustar a sobreposição</translation>
    </message>
    <message>
        <source>Edit Plot Settings</source>
        <translation>Editar configurações do gráfico</translation>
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
        <translation>Mín. do eixo Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Máx. do eixo Y</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Escala automática</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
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
        <translation>Mín. do eixo Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Máx. do eixo Y</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Escala automática</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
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
        <translation>Editar configurações do gráfico</translation>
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
        <translation>Mín. do eixo X</translation>
    </message>
    <message>
        <source>X Axis Max</source>
        <translation>Máx. do eixo X</translation>
    </message>
    <message>
        <source>Autoscale X</source>
        <translation>Escala automática X</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Mín. do eixo Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Máx. do eixo Y</translation>
    </message>
    <message>
        <source>Connect Points</source>
        <translation>Conectar pontos</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Escala automática</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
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
        <translation>Tem certeza?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
</context>
<context>
    <name>ZkHelpOverlay</name>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Abrir no navegador</translation>
    </message>
    <message>
        <source>Close (F1)</source>
        <translation>Fechar (F1)</translation>
    </message>
    <message>
        <source>Loading help…</source>
        <translation>Carregando a ajuda…</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>Iniciando o visualizador de ajuda…</translation>
    </message>
</context>
<context>
    <name>ZkReleaseNotesView</name>
    <message>
        <source>Release Notes</source>
        <translation>Notas de versão</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Carregando…</translation>
    </message>
    <message>
        <source>Next Beta</source>
        <translation>Próxima beta</translation>
    </message>
    <message>
        <source>Known Issues</source>
        <translation>Problemas conhecidos</translation>
    </message>
</context>
<context>
    <name>ZkTableAxisSetup</name>
    <message>
        <source>X Axis</source>
        <translation>Eixo X</translation>
    </message>
    <message>
        <source>Y Axis</source>
        <translation>Eixo Y</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canal</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Inserir</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>No cells — use Add or Generate below</source>
        <translation>Nenhuma célula — use Adicionar ou Gerar abaixo</translation>
    </message>
    <message>
        <source>Generate:</source>
        <translation>Gerar:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Início</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Passo</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Máx</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Gerar</translation>
    </message>
</context>
<context>
    <name>ZkTableEdit</name>
    <message>
        <source>Columns</source>
        <translation>Colunas</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Linhas</translation>
    </message>
    <message>
        <source>Axes Not Configured</source>
        <translation>Eixos não configurados</translation>
    </message>
    <message>
        <source>Configure Axes</source>
        <translation>Configurar eixos</translation>
    </message>
    <message>
        <source>Toggle surface plot</source>
        <translation>Mostrar/ocultar gráfico de superfície</translation>
    </message>
    <message>
        <source>Load Table Configuration</source>
        <translation>Carregar configuração da tabela</translation>
    </message>
    <message>
        <source>Save Table Configuration</source>
        <translation>Salvar configuração da tabela</translation>
    </message>
</context>
<context>
    <name>ZkToastOverlay</name>
    <message>
        <source>Notification log</source>
        <translation>Registro de notificações</translation>
    </message>
    <message>
        <source>No warnings or errors recorded</source>
        <translation>Nenhum aviso ou erro registrado</translation>
    </message>
</context>
<context>
    <name>ZkWebView</name>
    <message>
        <source>WebView2 runtime not available (HRESULT 0x%1). Use Open in browser.</source>
        <translation>Runtime do WebView2 indisponível (HRESULT 0x%1). Use Abrir no navegador.</translation>
    </message>
    <message>
        <source>Could not create help viewer. Use Open in browser.</source>
        <translation>Não foi possível criar o visualizador de ajuda. Use Abrir no navegador.</translation>
    </message>
    <message>
        <source>Page failed to load. Check your network or open in browser.</source>
        <translation>Falha ao carregar a página. Verifique sua rede ou abra no navegador.</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>Iniciando o visualizador de ajuda…</translation>
    </message>
    <message>
        <source>Help viewer unavailable (no window).</source>
        <translation>Visualizador de ajuda indisponível (sem janela).</translation>
    </message>
    <message>
        <source>WebView2 failed to start. Use Open in browser.</source>
        <translation>O WebView2 não pôde ser iniciado. Use Abrir no navegador.</translation>
    </message>
</context>
</TS>
