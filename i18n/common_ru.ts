<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>AsyncCrashSender</name>
    <message>
        <source>Downloading Crash Report from Device</source>
        <translation>Загрузка отчёта о сбое с устройства</translation>
    </message>
    <message>
        <source>Download Failed</source>
        <translation>Ошибка загрузки</translation>
    </message>
    <message>
        <source>Uploading Crash Report to Server</source>
        <translation>Отправка отчёта о сбое на сервер</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Upload Failed</source>
        <translation>Ошибка отправки</translation>
    </message>
</context>
<context>
    <name>ChannelAlertPresenter</name>
    <message>
        <source>%1 condition(s)</source>
        <translation>Условий: %1</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Оповещение</translation>
    </message>
</context>
<context>
    <name>ClientSetupPackPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>Конфигурация не загружена</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>Недопустимый путь</translation>
    </message>
    <message>
        <source>Failed to build setup pack</source>
        <translation>Не удалось собрать пакет настроек</translation>
    </message>
    <message>
        <source>Failed to export setup pack</source>
        <translation>Не удалось экспортировать пакет настроек</translation>
    </message>
    <message>
        <source>Setup pack exported</source>
        <translation>Пакет настроек экспортирован</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>Не удалось импортировать %1</translation>
    </message>
    <message>
        <source>Failed to apply setup pack</source>
        <translation>Не удалось применить пакет настроек</translation>
    </message>
    <message>
        <source>Setup pack imported</source>
        <translation>Пакет настроек импортирован</translation>
    </message>
</context>
<context>
    <name>ColorSlider</name>
    <message>
        <source>Use the Plus or Minus key to increase or decrease values.
Press Shift or Ctrl+Shift Key to more precise adjustments</source>
        <translation>Клавишами «плюс» и «минус» увеличивайте или уменьшайте значения.
Удерживайте Shift или Ctrl+Shift для более точной настройки</translation>
    </message>
</context>
<context>
    <name>ConfigChannelPicker</name>
    <message>
        <source>No channel</source>
        <translation>Нет канала</translation>
    </message>
</context>
<context>
    <name>ConstantsConfig</name>
    <message>
        <source>Setup constants (*.yaml *.yml)</source>
        <translation>Константы настроек (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Constants are not available</source>
        <translation>Константы недоступны</translation>
    </message>
    <message numerus="yes">
        <source>Import merges the constants of %n file(s) into the setup constants. This cannot be undone.</source>
        <translation>
            <numerusform>Импорт объединит константы из %n файла с константами настроек. Это действие нельзя отменить.</numerusform>
            <numerusform>Импорт объединит константы из %n файлов с константами настроек. Это действие нельзя отменить.</numerusform>
            <numerusform>Импорт объединит константы из %n файлов с константами настроек. Это действие нельзя отменить.</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace all setup constants with the constants of this file? This cannot be undone.</source>
        <translation>Заменить все константы настроек константами из этого файла? Это действие нельзя отменить.</translation>
    </message>
    <message>
        <source>Export Constants</source>
        <translation>Экспорт констант</translation>
    </message>
    <message>
        <source>Import Constants</source>
        <translation>Импорт констант</translation>
    </message>
    <message>
        <source>Replace All Constants</source>
        <translation>Заменить все константы</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Setup Constants</source>
        <translation>Константы настроек</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Заменить…</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Разделы</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Раздел</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Delete this section and its constants?</source>
        <translation>Удалить этот раздел и его константы?</translation>
    </message>
    <message>
        <source>Section name</source>
        <translation>Имя раздела</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Единицы</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Убрать</translation>
    </message>
    <message>
        <source>Select or add a section</source>
        <translation>Выберите или добавьте раздел</translation>
    </message>
    <message>
        <source>Add channels from the list on the right</source>
        <translation>Добавьте каналы из списка справа</translation>
    </message>
    <message>
        <source>Add channel</source>
        <translation>Добавить канал</translation>
    </message>
    <message>
        <source>Filter…</source>
        <translation>Фильтр…</translation>
    </message>
</context>
<context>
    <name>ConstantsYamlPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>Конфигурация не загружена</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>Недопустимый путь</translation>
    </message>
    <message>
        <source>Failed to export constants</source>
        <translation>Не удалось экспортировать константы</translation>
    </message>
    <message>
        <source>Constants exported</source>
        <translation>Константы экспортированы</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>Не удалось импортировать %1</translation>
    </message>
    <message>
        <source>Merged constants (%1 new sections, %2 added, %3 updated)</source>
        <translation>Константы объединены (новых разделов: %1, добавлено: %2, обновлено: %3)</translation>
    </message>
    <message>
        <source>Failed to import constants</source>
        <translation>Не удалось импортировать константы</translation>
    </message>
    <message>
        <source>Constants replaced</source>
        <translation>Константы заменены</translation>
    </message>
</context>
<context>
    <name>DragDropItemList</name>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Paste Here</source>
        <translation>Вставить сюда</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeItem</name>
    <message>
        <source>Remove</source>
        <translation>Убрать</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Заблокировать</translation>
    </message>
    <message>
        <source>Configure gauge</source>
        <translation>Настроить индикатор</translation>
    </message>
    <message>
        <source>Clone gauge</source>
        <translation>Дублировать индикатор</translation>
    </message>
    <message>
        <source>Remove gauge</source>
        <translation>Убрать индикатор</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeSetup</name>
    <message>
        <source>Configure Gauge</source>
        <translation>Настройка индикатора</translation>
    </message>
    <message>
        <source>Gauge Type</source>
        <translation>Тип индикатора</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Шкала</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>Круговой</translation>
    </message>
    <message>
        <source>Steering Wheel</source>
        <translation>Руль</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>Сила</translation>
    </message>
    <message>
        <source>Horizontal Channel</source>
        <translation>Горизонтальный канал</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Единица</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Vertical Channel</source>
        <translation>Вертикальный канал</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Подпись</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Мин</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Макс</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Invert Horizontal</source>
        <translation>Инвертировать по горизонтали</translation>
    </message>
    <message>
        <source>Invert Vertical</source>
        <translation>Инвертировать по вертикали</translation>
    </message>
    <message>
        <source>Invert Input</source>
        <translation>Инвертировать вход</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Смещение</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Bar Direction</source>
        <translation>Направление шкалы</translation>
    </message>
    <message>
        <source>Left to Right</source>
        <translation>Слева направо</translation>
    </message>
    <message>
        <source>Right to Left</source>
        <translation>Справа налево</translation>
    </message>
    <message>
        <source>Top to Bottom</source>
        <translation>Сверху вниз</translation>
    </message>
    <message>
        <source>Bottom to Top</source>
        <translation>Снизу вверх</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Color Bands  (threshold colours the value text)</source>
        <translation>Цветовые диапазоны  (порог окрашивает текст значения)</translation>
    </message>
    <message>
        <source>Color Bands  (threshold = channel value)</source>
        <translation>Цветовые диапазоны  (порог = значение канала)</translation>
    </message>
    <message>
        <source>Remove band</source>
        <translation>Убрать диапазон</translation>
    </message>
    <message>
        <source>+ Add Band</source>
        <translation>+ Добавить диапазон</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
</context>
<context>
    <name>GaugeArea</name>
    <message>
        <source>Gauge Area</source>
        <translation>Область индикаторов</translation>
    </message>
    <message>
        <source>Read Only (Scaled to fit)</source>
        <translation>Только чтение (по размеру)</translation>
    </message>
    <message>
        <source>Align gauges to %1 px grid</source>
        <translation>Выравнивать индикаторы по сетке %1 px</translation>
    </message>
    <message>
        <source>Grid %1 px</source>
        <translation>Сетка %1 px</translation>
    </message>
    <message>
        <source>Grid off</source>
        <translation>Сетка выключена</translation>
    </message>
    <message>
        <source>Lock all gauges</source>
        <translation>Заблокировать все индикаторы</translation>
    </message>
    <message>
        <source>Unlock all gauges</source>
        <translation>Разблокировать все индикаторы</translation>
    </message>
    <message>
        <source>Add gauge</source>
        <translation>Добавить индикатор</translation>
    </message>
</context>
<context>
    <name>LoadConfigIconButton</name>
    <message>
        <source>Load</source>
        <translation>Загрузить</translation>
    </message>
</context>
<context>
    <name>MathsConfig</name>
    <message>
        <source>Groups</source>
        <translation>Группы</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>Добавить группу</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Удалить группу</translation>
    </message>
    <message>
        <source>Import Group</source>
        <translation>Импорт группы</translation>
    </message>
    <message>
        <source>Math Expression Group Files (*.mathexprg)</source>
        <translation>Файлы групп выражений (*.mathexprg)</translation>
    </message>
    <message>
        <source>Save Group</source>
        <translation>Сохранить группу</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Выражение</translation>
    </message>
    <message>
        <source>Add Expression</source>
        <translation>Добавить выражение</translation>
    </message>
    <message>
        <source>Delete Expression</source>
        <translation>Удалить выражение</translation>
    </message>
    <message>
        <source>Import Expression</source>
        <translation>Импорт выражения</translation>
    </message>
    <message>
        <source>Math Expression Files (*.mathexpr)</source>
        <translation>Файлы выражений (*.mathexpr)</translation>
    </message>
    <message>
        <source>Save Expression</source>
        <translation>Сохранить выражение</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Help (F1)</source>
        <translation>Справка (F1)</translation>
    </message>
    <message>
        <source>Evaluation</source>
        <translation>Вычисление</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Непрерывно</translation>
    </message>
    <message>
        <source>On Event</source>
        <translation>По событию</translation>
    </message>
    <message>
        <source>Evaluate On</source>
        <translation>Вычислять по</translation>
    </message>
    <message>
        <source>Reset On</source>
        <translation>Сбрасывать по</translation>
    </message>
    <message>
        <source>Input Count</source>
        <translation>Число входов</translation>
    </message>
    <message>
        <source>variable</source>
        <translation>переменная</translation>
    </message>
    <message>
        <source>Derivative</source>
        <translation>Производная</translation>
    </message>
    <message>
        <source>Enum Lookup</source>
        <translation>Поиск в перечислении</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>Выходной канал</translation>
    </message>
    <message>
        <source>Current Output Value: </source>
        <translation>Текущее выходное значение: </translation>
    </message>
</context>
<context>
    <name>OutputChannelConflictPresenter</name>
    <message>
        <source>Output channel conflict: &quot;%1&quot;
%2</source>
        <translation>Конфликт выходного канала: «%1»
%2</translation>
    </message>
    <message>
        <source>+%1 more output channel conflicts. Click the warning indicator to view all.</source>
        <translation>Ещё конфликтов выходных каналов: +%1. Нажмите на значок предупреждения, чтобы увидеть все.</translation>
    </message>
</context>
<context>
    <name>SaveConfigIconButton</name>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>SessionBookmarkPresenter</name>
    <message>
        <source>No logged data to bookmark yet</source>
        <translation>Пока нет записанных данных для закладки</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Закладка</translation>
    </message>
    <message>
        <source>Bookmark added: %1</source>
        <translation>Закладка добавлена: %1</translation>
    </message>
    <message>
        <source>Could not save bookmark clip</source>
        <translation>Не удалось сохранить фрагмент закладки</translation>
    </message>
    <message>
        <source>Saved clip for Marivane</source>
        <translation>Фрагмент для Marivane сохранён</translation>
    </message>
    <message>
        <source>Invalid bookmark</source>
        <translation>Недопустимая закладка</translation>
    </message>
    <message>
        <source>Opening clip in Marivane</source>
        <translation>Открытие фрагмента в Marivane</translation>
    </message>
    <message>
        <source>Clip saved, but Marivane was not found. Open the .lwl file manually.</source>
        <translation>Фрагмент сохранён, но Marivane не найден. Откройте файл .lwl вручную.</translation>
    </message>
    <message>
        <source>Marivane not found — clip saved to %1</source>
        <translation>Marivane не найден — фрагмент сохранён в %1</translation>
    </message>
</context>
<context>
    <name>SetupPack</name>
    <message>
        <source>Invalid pack</source>
        <translation>Недопустимый пакет</translation>
    </message>
    <message>
        <source>Unsupported client configuration</source>
        <translation>Неподдерживаемая конфигурация клиента</translation>
    </message>
    <message>
        <source>Failed to read %1</source>
        <translation>Не удалось прочитать %1</translation>
    </message>
    <message>
        <source>Not a setup pack file (.zkmtc)</source>
        <translation>Это не файл пакета настроек (.zkmtc)</translation>
    </message>
    <message>
        <source>Corrupt setup pack</source>
        <translation>Пакет настроек повреждён</translation>
    </message>
    <message>
        <source>Failed to serialize setup pack</source>
        <translation>Не удалось сериализовать пакет настроек</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>Не удалось записать %1</translation>
    </message>
</context>
<context>
    <name>TablesSetup</name>
    <message>
        <source>Tables</source>
        <translation>Таблицы</translation>
    </message>
    <message>
        <source>Add Table</source>
        <translation>Добавить таблицу</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>Удалить таблицу</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>Выходной канал</translation>
    </message>
</context>
<context>
    <name>ZkColorPicker</name>
    <message>
        <source>Color Picker</source>
        <translation>Выбор цвета</translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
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
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Очистить историю</translation>
    </message>
</context>
<context>
    <name>ZkConfirmButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>Вы уверены?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>ZkConfirmPopup</name>
    <message>
        <source>Are you sure?</source>
        <translation>Вы уверены?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlot</name>
    <message>
        <source>Shift+drag to adjust overlay</source>
        <translation>Shift+перетаскивание — настройка наложения</translation>
    </message>
    <message>
        <source>Edit Plot Settings</source>
        <translation>Изменить настройки графика</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetup</name>
    <message>
        <source>Channel %1</source>
        <translation>Канал %1</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Мин. оси Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Макс. оси Y</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Автомасштаб</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Канал 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Канал 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Канал 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Канал 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Канал 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Канал 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Канал 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Канал 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetupQuickAdd</name>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Мин. оси Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Макс. оси Y</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Автомасштаб</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Канал 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Канал 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Канал 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Канал 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Канал 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Канал 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Канал 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Канал 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerXYPlot</name>
    <message>
        <source>Edit Plot Settings</source>
        <translation>Изменить настройки графика</translation>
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
        <translation>Канал X</translation>
    </message>
    <message>
        <source>X Axis Min</source>
        <translation>Мин. оси X</translation>
    </message>
    <message>
        <source>X Axis Max</source>
        <translation>Макс. оси X</translation>
    </message>
    <message>
        <source>Autoscale X</source>
        <translation>Автомасштаб X</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Мин. оси Y</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Макс. оси Y</translation>
    </message>
    <message>
        <source>Connect Points</source>
        <translation>Соединять точки</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Автомасштаб</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Канал 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Канал 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Канал 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Канал 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Канал 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Канал 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Канал 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Канал 8</translation>
    </message>
</context>
<context>
    <name>ZkFilterComboBox</name>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
</context>
<context>
    <name>ZkFontIconButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>Вы уверены?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>ZkHelpOverlay</name>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Открыть в браузере</translation>
    </message>
    <message>
        <source>Close (F1)</source>
        <translation>Закрыть (F1)</translation>
    </message>
    <message>
        <source>Loading help…</source>
        <translation>Загрузка справки…</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>Запуск просмотра справки…</translation>
    </message>
</context>
<context>
    <name>ZkReleaseNotesView</name>
    <message>
        <source>Release Notes</source>
        <translation>Примечания к выпуску</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Загрузка…</translation>
    </message>
    <message>
        <source>Next Beta</source>
        <translation>Следующая бета-версия</translation>
    </message>
    <message>
        <source>Known Issues</source>
        <translation>Известные проблемы</translation>
    </message>
</context>
<context>
    <name>ZkTableAxisSetup</name>
    <message>
        <source>X Axis</source>
        <translation>Ось X</translation>
    </message>
    <message>
        <source>Y Axis</source>
        <translation>Ось Y</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>No cells — use Add or Generate below</source>
        <translation>Нет ячеек — используйте «Добавить» или «Создать» ниже</translation>
    </message>
    <message>
        <source>Generate:</source>
        <translation>Создать:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Шаг</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Макс</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Создать</translation>
    </message>
</context>
<context>
    <name>ZkTableEdit</name>
    <message>
        <source>Columns</source>
        <translation>Столбцы</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Строки</translation>
    </message>
    <message>
        <source>Axes Not Configured</source>
        <translation>Оси не настроены</translation>
    </message>
    <message>
        <source>Configure Axes</source>
        <translation>Настроить оси</translation>
    </message>
    <message>
        <source>Toggle surface plot</source>
        <translation>Показать/скрыть поверхность</translation>
    </message>
    <message>
        <source>Load Table Configuration</source>
        <translation>Загрузить конфигурацию таблицы</translation>
    </message>
    <message>
        <source>Save Table Configuration</source>
        <translation>Сохранить конфигурацию таблицы</translation>
    </message>
</context>
<context>
    <name>ZkToastOverlay</name>
    <message>
        <source>Notification log</source>
        <translation>Журнал уведомлений</translation>
    </message>
    <message>
        <source>No warnings or errors recorded</source>
        <translation>Предупреждений и ошибок не зарегистрировано</translation>
    </message>
</context>
<context>
    <name>ZkWebView</name>
    <message>
        <source>WebView2 runtime not available (HRESULT 0x%1). Use Open in browser.</source>
        <translation>Среда выполнения WebView2 недоступна (HRESULT 0x%1). Используйте «Открыть в браузере».</translation>
    </message>
    <message>
        <source>Could not create help viewer. Use Open in browser.</source>
        <translation>Не удалось создать просмотр справки. Используйте «Открыть в браузере».</translation>
    </message>
    <message>
        <source>Page failed to load. Check your network or open in browser.</source>
        <translation>Не удалось загрузить страницу. Проверьте сеть или откройте её в браузере.</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>Запуск просмотра справки…</translation>
    </message>
    <message>
        <source>Help viewer unavailable (no window).</source>
        <translation>Просмотр справки недоступен (нет окна).</translation>
    </message>
    <message>
        <source>WebView2 failed to start. Use Open in browser.</source>
        <translation>Не удалось запустить WebView2. Используйте «Открыть в браузере».</translation>
    </message>
</context>
</TS>
