<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>ApplicationServices</name>
    <message>
        <source>Telemetry connected</source>
        <translation>Телеметрия подключена</translation>
    </message>
    <message>
        <source>Telemetry disconnected</source>
        <translation>Телеметрия отключена</translation>
    </message>
    <message>
        <source>Telemetry error: </source>
        <translation>Ошибка телеметрии: </translation>
    </message>
    <message>
        <source>Voice connected</source>
        <translation>Голосовая связь подключена</translation>
    </message>
    <message>
        <source>Voice disconnected</source>
        <translation>Голосовая связь отключена</translation>
    </message>
    <message>
        <source>Voice error: </source>
        <translation>Ошибка голосовой связи: </translation>
    </message>
    <message>
        <source>Chat connected</source>
        <translation>Чат подключён</translation>
    </message>
    <message>
        <source>Chat disconnected</source>
        <translation>Чат отключён</translation>
    </message>
    <message>
        <source>Chat login failed: </source>
        <translation>Не удалось войти в чат: </translation>
    </message>
</context>
<context>
    <name>CommandLineParser</name>
    <message>
        <source>Show this help information.</source>
        <translation>Показать эту справку.</translation>
    </message>
    <message>
        <source>Set application locale, e.g. --locale en, --locale en_AU, --locale ja, etc.</source>
        <translation>Задать язык приложения, например --locale en, --locale en_AU, --locale ja и т. д.</translation>
    </message>
    <message>
        <source>locale</source>
        <translation>язык</translation>
    </message>
    <message>
        <source>Show application version information.</source>
        <translation>Показать сведения о версии приложения.</translation>
    </message>
    <message>
        <source>Zelkor application suite</source>
        <translation>Набор приложений Zelkor</translation>
    </message>
</context>
<context>
    <name>HelpPresenter</name>
    <message>
        <source>Online Help</source>
        <translation>Справка в Интернете</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Bookmark</source>
        <translation>Закладка</translation>
    </message>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
    <message>
        <source>Broadcast mode — press Esc to exit</source>
        <translation>Режим трансляции — нажмите Esc для выхода</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Failed to save log</source>
        <translation>Не удалось сохранить журнал</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Connect Voice</source>
        <translation>Подключить голосовую связь</translation>
    </message>
    <message>
        <source>Disconnect Voice</source>
        <translation>Отключить голосовую связь</translation>
    </message>
    <message>
        <source>Connect Text Chat</source>
        <translation>Подключить текстовый чат</translation>
    </message>
    <message>
        <source>Disconnect Text Chat</source>
        <translation>Отключить текстовый чат</translation>
    </message>
    <message>
        <source>Connection Settings</source>
        <translation>Параметры подключения</translation>
    </message>
    <message>
        <source>Voice Settings</source>
        <translation>Параметры голосовой связи</translation>
    </message>
    <message>
        <source>Text Chat Settings</source>
        <translation>Параметры текстового чата</translation>
    </message>
    <message>
        <source>Manage Saved Vehicles</source>
        <translation>Управление сохранёнными автомобилями</translation>
    </message>
    <message>
        <source>Maths</source>
        <translation>Математика</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>Таблицы</translation>
    </message>
    <message>
        <source>Constants</source>
        <translation>Константы</translation>
    </message>
    <message>
        <source>User Channels</source>
        <translation>Пользовательские каналы</translation>
    </message>
    <message>
        <source>Channel Alerts</source>
        <translation>Оповещения каналов</translation>
    </message>
    <message>
        <source>Load Config</source>
        <translation>Загрузить конфигурацию</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>Сохранить конфигурацию</translation>
    </message>
    <message>
        <source>Export Setup Pack</source>
        <translation>Экспорт пакета настроек</translation>
    </message>
    <message>
        <source>Import Setup Pack</source>
        <translation>Импорт пакета настроек</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Resume Logging</source>
        <translation>Возобновить запись</translation>
    </message>
    <message>
        <source>Pause Logging</source>
        <translation>Приостановить запись</translation>
    </message>
    <message>
        <source>Set Default Window (ms): </source>
        <translation>Окно по умолчанию (ms): </translation>
    </message>
    <message>
        <source>Clear Logged Data</source>
        <translation>Очистить записанные данные</translation>
    </message>
    <message>
        <source>Save Log to File</source>
        <translation>Сохранить журнал в файл</translation>
    </message>
    <message>
        <source>Save Visible Window to File</source>
        <translation>Сохранить видимое окно в файл</translation>
    </message>
    <message>
        <source>Load Log from File</source>
        <translation>Загрузить журнал из файла</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Добавить закладку</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Закладка</translation>
    </message>
    <message>
        <source>Bookmarks…</source>
        <translation>Закладки…</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Show Chat Console</source>
        <translation>Показать консоль чата</translation>
    </message>
    <message>
        <source>Exit Broadcast Mode</source>
        <translation>Выйти из режима трансляции</translation>
    </message>
    <message>
        <source>Broadcast Mode</source>
        <translation>Режим трансляции</translation>
    </message>
    <message>
        <source>Window Count</source>
        <translation>Число окон</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Макет</translation>
    </message>
    <message>
        <source>Hover bottom-left of each panel to change the type</source>
        <translation>Наведите указатель на левый нижний угол панели, чтобы сменить её тип</translation>
    </message>
    <message>
        <source>Set Track File</source>
        <translation>Выбрать файл трассы</translation>
    </message>
    <message>
        <source>Set GPX File</source>
        <translation>Выбрать файл GPX</translation>
    </message>
    <message>
        <source>Connect Waypoints</source>
        <translation>Соединить путевые точки</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Примечания к выпуску</translation>
    </message>
    <message>
        <source>Set Default Window (ms)</source>
        <translation>Задать окно по умолчанию (ms)</translation>
    </message>
    <message>
        <source>Window Duration (ms)</source>
        <translation>Длительность окна (ms)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Save log to file</source>
        <translation>Сохранение журнала в файл</translation>
    </message>
    <message>
        <source>Save visible window to file</source>
        <translation>Сохранение видимого окна в файл</translation>
    </message>
    <message>
        <source>Load log from file</source>
        <translation>Загрузка журнала из файла</translation>
    </message>
    <message>
        <source>Choose a track map GeoJSON file</source>
        <translation>Выберите файл GeoJSON с картой трассы</translation>
    </message>
    <message>
        <source>Choose a GPX file</source>
        <translation>Выберите файл GPX</translation>
    </message>
</context>
<context>
    <name>NumericalGauge</name>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
</context>
<context>
    <name>NumericalGaugeSettings</name>
    <message>
        <source>Numerical Gauge</source>
        <translation>Числовой индикатор</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
</context>
<context>
    <name>SessionBookmarksView</name>
    <message>
        <source>Session Bookmarks</source>
        <translation>Закладки сеанса</translation>
    </message>
    <message>
        <source>Mark moments while live data is logging. Save a clip around a bookmark, or open it in Marivane.</source>
        <translation>Отмечайте моменты во время записи данных в реальном времени. Сохраните фрагмент вокруг закладки или откройте его в Marivane.</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Добавить закладку</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>Проблема</translation>
    </message>
    <message>
        <source>Pit</source>
        <translation>Пит-стоп</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Флаг</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Очистить всё</translation>
    </message>
    <message>
        <source>Seconds before</source>
        <translation>Секунд до</translation>
    </message>
    <message>
        <source>Seconds after</source>
        <translation>Секунд после</translation>
    </message>
    <message>
        <source>Remove bookmark</source>
        <translation>Удалить закладку</translation>
    </message>
    <message>
        <source>No bookmarks yet — press Ctrl+B while logging</source>
        <translation>Закладок пока нет — нажмите Ctrl+B во время записи</translation>
    </message>
    <message>
        <source>Save Clip…</source>
        <translation>Сохранить фрагмент…</translation>
    </message>
    <message>
        <source>Open in Marivane</source>
        <translation>Открыть в Marivane</translation>
    </message>
    <message>
        <source>Save bookmark clip</source>
        <translation>Сохранение фрагмента закладки</translation>
    </message>
    <message>
        <source>Lattimerworks Log (*.lwl)</source>
        <translation>Журнал Lattimerworks (*.lwl)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>client.bin could not be read; it was kept as %1 and an empty configuration was started.</source>
        <translation>Не удалось прочитать client.bin; файл сохранён как %1, начата пустая конфигурация.</translation>
    </message>
</context>
<context>
    <name>WorkspacePresenter</name>
    <message>
        <source>Failed to load configuration.</source>
        <translation>Не удалось загрузить конфигурацию.</translation>
    </message>
    <message>
        <source>Failed to save configuration.</source>
        <translation>Не удалось сохранить конфигурацию.</translation>
    </message>
</context>
</TS>
