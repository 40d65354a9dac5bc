<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>ApplicationServices</name>
    <message>
        <source>Telemetry connected</source>
        <translation>遥测已连接</translation>
    </message>
    <message>
        <source>Telemetry disconnected</source>
        <translation>遥测已断开</translation>
    </message>
    <message>
        <source>Telemetry error: </source>
        <translation>遥测错误: </translation>
    </message>
    <message>
        <source>Voice connected</source>
        <translation>语音已连接</translation>
    </message>
    <message>
        <source>Voice disconnected</source>
        <translation>语音已断开</translation>
    </message>
    <message>
        <source>Voice error: </source>
        <translation>语音错误: </translation>
    </message>
    <message>
        <source>Chat connected</source>
        <translation>聊天已连接</translation>
    </message>
    <message>
        <source>Chat disconnected</source>
        <translation>聊天已断开</translation>
    </message>
    <message>
        <source>Chat login failed: </source>
        <translation>聊天登录失败: </translation>
    </message>
</context>
<context>
    <name>CommandLineParser</name>
    <message>
        <source>Show this help information.</source>
        <translation>显示此帮助信息。</translation>
    </message>
    <message>
        <source>Set application locale, e.g. --locale en, --locale en_AU, --locale ja, etc.</source>
        <translation>设置应用程序区域设置，例如 --locale en、--locale en_AU、--locale ja 等。</translation>
    </message>
    <message>
        <source>locale</source>
        <translation>区域设置</translation>
    </message>
    <message>
        <source>Show application version information.</source>
        <translation>显示应用程序版本信息。</translation>
    </message>
    <message>
        <source>Zelkor application suite</source>
        <translation>Zelkor 应用程序套件</translation>
    </message>
</context>
<context>
    <name>HelpPresenter</name>
    <message>
        <source>Online Help</source>
        <translation>在线帮助</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Bookmark</source>
        <translation>书签</translation>
    </message>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
    <message>
        <source>Broadcast mode — press Esc to exit</source>
        <translation>直播模式 — 按 Esc 退出</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Failed to save log</source>
        <translation>无法保存日志</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>Connect Voice</source>
        <translation>连接语音</translation>
    </message>
    <message>
        <source>Disconnect Voice</source>
        <translation>断开语音</translation>
    </message>
    <message>
        <source>Connect Text Chat</source>
        <translation>连接文字聊天</translation>
    </message>
    <message>
        <source>Disconnect Text Chat</source>
        <translation>断开文字聊天</translation>
    </message>
    <message>
        <source>Connection Settings</source>
        <translation>连接设置</translation>
    </message>
    <message>
        <source>Voice Settings</source>
        <translation>语音设置</translation>
    </message>
    <message>
        <source>Text Chat Settings</source>
        <translation>文字聊天设置</translation>
    </message>
    <message>
        <source>Manage Saved Vehicles</source>
        <translation>管理已保存的车辆</translation>
    </message>
    <message>
        <source>Maths</source>
        <translation>数学</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>表格</translation>
    </message>
    <message>
        <source>Constants</source>
        <translation>常量</translation>
    </message>
    <message>
        <source>User Channels</source>
        <translation>用户通道</translation>
    </message>
    <message>
        <source>Channel Alerts</source>
        <translation>通道警报</translation>
    </message>
    <message>
        <source>Load Config</source>
        <translation>加载配置</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>保存配置</translation>
    </message>
    <message>
        <source>Export Setup Pack</source>
        <translation>导出调校包</translation>
    </message>
    <message>
        <source>Import Setup Pack</source>
        <translation>导入调校包</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>记录器</translation>
    </message>
    <message>
        <source>Resume Logging</source>
        <translation>继续记录</translation>
    </message>
    <message>
        <source>Pause Logging</source>
        <translation>暂停记录</translation>
    </message>
    <message>
        <source>Set Default Window (ms): </source>
        <translation>默认时间窗口 (ms): </translation>
    </message>
    <message>
        <source>Clear Logged Data</source>
        <translation>清除已记录数据</translation>
    </message>
    <message>
        <source>Save Log to File</source>
        <translation>将日志保存到文件</translation>
    </message>
    <message>
        <source>Save Visible Window to File</source>
        <translation>将可见时间窗口保存到文件</translation>
    </message>
    <message>
        <source>Load Log from File</source>
        <translation>从文件加载日志</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>添加书签</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>书签</translation>
    </message>
    <message>
        <source>Bookmarks…</source>
        <translation>书签…</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Show Chat Console</source>
        <translation>显示聊天控制台</translation>
    </message>
    <message>
        <source>Exit Broadcast Mode</source>
        <translation>退出直播模式</translation>
    </message>
    <message>
        <source>Broadcast Mode</source>
        <translation>直播模式</translation>
    </message>
    <message>
        <source>Window Count</source>
        <translation>窗口数量</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>布局</translation>
    </message>
    <message>
        <source>Hover bottom-left of each panel to change the type</source>
        <translation>将指针悬停在各面板左下角可更改类型</translation>
    </message>
    <message>
        <source>Set Track File</source>
        <translation>设置赛道文件</translation>
    </message>
    <message>
        <source>Set GPX File</source>
        <translation>设置 GPX 文件</translation>
    </message>
    <message>
        <source>Connect Waypoints</source>
        <translation>连接航点</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>发行说明</translation>
    </message>
    <message>
        <source>Set Default Window (ms)</source>
        <translation>设置默认时间窗口 (ms)</translation>
    </message>
    <message>
        <source>Window Duration (ms)</source>
        <translation>时间窗口时长 (ms)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save log to file</source>
        <translation>将日志保存到文件</translation>
    </message>
    <message>
        <source>Save visible window to file</source>
        <translation>将可见时间窗口保存到文件</translation>
    </message>
    <message>
        <source>Load log from file</source>
        <translation>从文件加载日志</translation>
    </message>
    <message>
        <source>Choose a track map GeoJSON file</source>
        <translation>选择赛道地图 GeoJSON 文件</translation>
    </message>
    <message>
        <source>Choose a GPX file</source>
        <translation>选择 GPX 文件</translation>
    </message>
</context>
<context>
    <name>NumericalGauge</name>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
</context>
<context>
    <name>NumericalGaugeSettings</name>
    <message>
        <source>Numerical Gauge</source>
        <translation>数值仪表</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
</context>
<context>
    <name>SessionBookmarksView</name>
    <message>
        <source>Session Bookmarks</source>
        <translation>会话书签</translation>
    </message>
    <message>
        <source>Mark moments while live data is logging. Save a clip around a bookmark, or open it in Marivane.</source>
        <translation>在记录实时数据时标记时刻。可保存书签前后的片段，或在 Marivane 中打开。</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>添加书签</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>问题</translation>
    </message>
    <message>
        <source>Pit</source>
        <translation>进站</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>旗帜</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Seconds before</source>
        <translation>之前秒数</translation>
    </message>
    <message>
        <source>Seconds after</source>
        <translation>之后秒数</translation>
    </message>
    <message>
        <source>Remove bookmark</source>
        <translation>移除书签</translation>
    </message>
    <message>
        <source>No bookmarks yet — press Ctrl+B while logging</source>
        <translation>尚无书签 — 记录时按 Ctrl+B</translation>
    </message>
    <message>
        <source>Save Clip…</source>
        <translation>保存片段…</translation>
    </message>
    <message>
        <source>Open in Marivane</source>
        <translation>在 Marivane 中打开</translation>
    </message>
    <message>
        <source>Save bookmark clip</source>
        <translation>保存书签片段</translation>
    </message>
    <message>
        <source>Lattimerworks Log (*.lwl)</source>
        <translation>Lattimerworks 日志 (*.lwl)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>client.bin could not be read; it was kept as %1 and an empty configuration was started.</source>
        <translation>无法读取 client.bin；已将其保留为 %1，并以空配置启动。</translation>
    </message>
</context>
<context>
    <name>WorkspacePresenter</name>
    <message>
        <source>Failed to load configuration.</source>
        <translation>无法加载配置。</translation>
    </message>
    <message>
        <source>Failed to save configuration.</source>
        <translation>无法保存配置。</translation>
    </message>
</context>
</TS>
