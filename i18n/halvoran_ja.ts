<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>ApplicationServices</name>
    <message>
        <source>Telemetry connected</source>
        <translation>テレメトリーに接続しました</translation>
    </message>
    <message>
        <source>Telemetry disconnected</source>
        <translation>テレメトリーが切断されました</translation>
    </message>
    <message>
        <source>Telemetry error: </source>
        <translation>テレメトリーエラー: </translation>
    </message>
    <message>
        <source>Voice connected</source>
        <translation>音声に接続しました</translation>
    </message>
    <message>
        <source>Voice disconnected</source>
        <translation>音声が切断されました</translation>
    </message>
    <message>
        <source>Voice error: </source>
        <translation>音声エラー: </translation>
    </message>
    <message>
        <source>Chat connected</source>
        <translation>チャットに接続しました</translation>
    </message>
    <message>
        <source>Chat disconnected</source>
        <translation>チャットが切断されました</translation>
    </message>
    <message>
        <source>Chat login failed: </source>
        <translation>チャットへのログインに失敗しました: </translation>
    </message>
</context>
<context>
    <name>CommandLineParser</name>
    <message>
        <source>Show this help information.</source>
        <translation>このヘルプを表示します。</translation>
    </message>
    <message>
        <source>Set application locale, e.g. --locale en, --locale en_AU, --locale ja, etc.</source>
        <translation>アプリケーションのロケールを設定します (例: --locale en、--locale en_AU、--locale ja など)。</translation>
    </message>
    <message>
        <source>locale</source>
        <translation>ロケール</translation>
    </message>
    <message>
        <source>Show application version information.</source>
        <translation>アプリケーションのバージョン情報を表示します。</translation>
    </message>
    <message>
        <source>Zelkor application suite</source>
        <translation>Zelkor アプリケーションスイート</translation>
    </message>
</context>
<context>
    <name>HelpPresenter</name>
    <message>
        <source>Online Help</source>
        <translation>オンラインヘルプ</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Bookmark</source>
        <translation>ブックマーク</translation>
    </message>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
    <message>
        <source>Broadcast mode — press Esc to exit</source>
        <translation>ブロードキャストモード — Esc キーで終了</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Failed to save log</source>
        <translation>ログを保存できませんでした</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>接続</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>切断</translation>
    </message>
    <message>
        <source>Connect Voice</source>
        <translation>音声に接続</translation>
    </message>
    <message>
        <source>Disconnect Voice</source>
        <translation>音声を切断</translation>
    </message>
    <message>
        <source>Connect Text Chat</source>
        <translation>テキストチャットに接続</translation>
    </message>
    <message>
        <source>Disconnect Text Chat</source>
        <translation>テキストチャットを切断</translation>
    </message>
    <message>
        <source>Connection Settings</source>
        <translation>接続設定</translation>
    </message>
    <message>
        <source>Voice Settings</source>
        <translation>音声設定</translation>
    </message>
    <message>
        <source>Text Chat Settings</source>
        <translation>テキストチャット設定</translation>
    </message>
    <message>
        <source>Manage Saved Vehicles</source>
        <translation>保存済みの車両を管理</translation>
    </message>
    <message>
        <source>Maths</source>
        <translation>数式</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>テーブル</translation>
    </message>
    <message>
        <source>Constants</source>
        <translation>定数</translation>
    </message>
    <message>
        <source>User Channels</source>
        <translation>ユーザーチャンネル</translation>
    </message>
    <message>
        <source>Channel Alerts</source>
        <translation>チャンネルアラート</translation>
    </message>
    <message>
        <source>Load Config</source>
        <translation>構成を読み込む</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>構成を保存</translation>
    </message>
    <message>
        <source>Export Setup Pack</source>
        <translation>セットアップパックをエクスポート</translation>
    </message>
    <message>
        <source>Import Setup Pack</source>
        <translation>セットアップパックをインポート</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>ロガー</translation>
    </message>
    <message>
        <source>Resume Logging</source>
        <translation>記録を再開</translation>
    </message>
    <message>
        <source>Pause Logging</source>
        <translation>記録を一時停止</translation>
    </message>
    <message>
        <source>Set Default Window (ms): </source>
        <translation>既定の時間枠 (ms): </translation>
    </message>
    <message>
        <source>Clear Logged Data</source>
        <translation>記録データを消去</translation>
    </message>
    <message>
        <source>Save Log to File</source>
        <translation>ログをファイルに保存</translation>
    </message>
    <message>
        <source>Save Visible Window to File</source>
        <translation>表示中の時間枠をファイルに保存</translation>
    </message>
    <message>
        <source>Load Log from File</source>
        <translation>ファイルからログを読み込む</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>ブックマークを追加</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>ブックマーク</translation>
    </message>
    <message>
        <source>Bookmarks…</source>
        <translation>ブックマーク…</translation>
    </message>
    <message>
        <source>View</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Show Chat Console</source>
        <translation>チャットコンソールを表示</translation>
    </message>
    <message>
        <source>Exit Broadcast Mode</source>
        <translation>ブロードキャストモードを終了</translation>
    </message>
    <message>
        <source>Broadcast Mode</source>
        <translation>ブロードキャストモード</translation>
    </message>
    <message>
        <source>Window Count</source>
        <translation>ウィンドウ数</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>レイアウト</translation>
    </message>
    <message>
        <source>Hover bottom-left of each panel to change the type</source>
        <translation>各パネルの左下にポインターを置くと種類を変更できます</translation>
    </message>
    <message>
        <source>Set Track File</source>
        <translation>コースファイルを設定</translation>
    </message>
    <message>
        <source>Set GPX File</source>
        <translation>GPX ファイルを設定</translation>
    </message>
    <message>
        <source>Connect Waypoints</source>
        <translation>ウェイポイントを結ぶ</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>リリースノート</translation>
    </message>
    <message>
        <source>Set Default Window (ms)</source>
        <translation>既定の時間枠 (ms) を設定</translation>
    </message>
    <message>
        <source>Window Duration (ms)</source>
        <translation>時間枠の長さ (ms)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Save log to file</source>
        <translation>ログをファイルに保存</translation>
    </message>
    <message>
        <source>Save visible window to file</source>
        <translation>表示中の時間枠をファイルに保存</translation>
    </message>
    <message>
        <source>Load log from file</source>
        <translation>ファイルからログを読み込む</translation>
    </message>
    <message>
        <source>Choose a track map GeoJSON file</source>
        <translation>コースマップの GeoJSON ファイルを選択</translation>
    </message>
    <message>
        <source>Choose a GPX file</source>
        <translation>GPX ファイルを選択</translation>
    </message>
</context>
<context>
    <name>NumericalGauge</name>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
</context>
<context>
    <name>NumericalGaugeSettings</name>
    <message>
        <source>Numerical Gauge</source>
        <translation>数値ゲージ</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>チャンネル</translation>
    </message>
</context>
<context>
    <name>SessionBookmarksView</name>
    <message>
        <source>Session Bookmarks</source>
        <translation>セッションのブックマーク</translation>
    </message>
    <message>
        <source>Mark moments while live data is logging. Save a clip around a bookmark, or open it in Marivane.</source>
        <translation>ライブデータの記録中に瞬間をマークします。ブックマーク前後のクリップを保存するか、Marivane で開きます。</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>ブックマークを追加</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>問題</translation>
    </message>
    <message>
        <source>Pit</source>
        <translation>ピット</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>フラッグ</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>すべて消去</translation>
    </message>
    <message>
        <source>Seconds before</source>
        <translation>前の秒数</translation>
    </message>
    <message>
        <source>Seconds after</source>
        <translation>後の秒数</translation>
    </message>
    <message>
        <source>Remove bookmark</source>
        <translation>ブックマークを削除</translation>
    </message>
    <message>
        <source>No bookmarks yet — press Ctrl+B while logging</source>
        <translation>ブックマークはまだありません — 記録中に Ctrl+B を押してください</translation>
    </message>
    <message>
        <source>Save Clip…</source>
        <translation>クリップを保存…</translation>
    </message>
    <message>
        <source>Open in Marivane</source>
        <translation>Marivane で開く</translation>
    </message>
    <message>
        <source>Save bookmark clip</source>
        <translation>ブックマークのクリップを保存</translation>
    </message>
    <message>
        <source>Lattimerworks Log (*.lwl)</source>
        <translation>Lattimerworks ログ (*.lwl)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>client.bin could not be read; it was kept as %1 and an empty configuration was started.</source>
        <translation>client.bin を読み込めませんでした。%1 として保管し、空の構成で開始しました。</translation>
    </message>
</context>
<context>
    <name>WorkspacePresenter</name>
    <message>
        <source>Failed to load configuration.</source>
        <translation>構成を読み込めませんでした。</translation>
    </message>
    <message>
        <source>Failed to save configuration.</source>
        <translation>構成を保存できませんでした。</translation>
    </message>
</context>
</TS>
