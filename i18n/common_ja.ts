<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>AsyncCrashSender</name>
    <message>
        <source>Downloading Crash Report from Device</source>
        <translation>デバイスからクラッシュレポートをダウンロード中</translation>
    </message>
    <message>
        <source>Download Failed</source>
        <translation>ダウンロードに失敗しました</translation>
    </message>
    <message>
        <source>Uploading Crash Report to Server</source>
        <translation>クラッシュレポートをサーバーにアップロード中</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Upload Failed</source>
        <translation>アップロードに失敗しました</translation>
    </message>
</context>
<context>
    <name>ChannelAlertPresenter</name>
    <message>
        <source>%1 condition(s)</source>
        <translation>%1 件の条件</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>アラート</translation>
    </message>
</context>
<context>
    <name>ClientSetupPackPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>構成が読み込まれていません</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>無効なパスです</translation>
    </message>
    <message>
        <source>Failed to build setup pack</source>
        <translation>セットアップパックを作成できませんでした</translation>
    </message>
    <message>
        <source>Failed to export setup pack</source>
        <translation>セットアップパックをエクスポートできませんでした</translation>
    </message>
    <message>
        <source>Setup pack exported</source>
        <translation>セットアップパックをエクスポートしました</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>%1 をインポートできませんでした</translation>
    </message>
    <message>
        <source>Failed to apply setup pack</source>
        <translation>セットアップパックを適用できませんでした</translation>
    </message>
    <message>
        <source>Setup pack imported</source>
        <translation>セットアップパックをインポートしました</translation>
    </message>
</context>
<context>
    <name>ColorSlider</name>
    <message>
        <source>Use the Plus or Minus key to increase or decrease values.
Press Shift or Ctrl+Shift Key to more precise adjustments</source>
        <translation>プラスキーまたはマイナスキーで値を増減します。
Shift または Ctrl+Shift キーを押すとより細かく調整できます</translation>
    </message>
</context>
<context>
    <name>ConfigChannelPicker</name>
    <message>
        <source>No channel</source>
        <translation>チャンネルなし</translation>
    </message>
</context>
<context>
    <name>ConstantsConfig</name>
    <message>
        <source>Setup constants (*.yaml *.yml)</source>
        <translation>セットアップ定数 (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Constants are not available</source>
        <translation>定数を利用できません</translation>
    </message>
    <message numerus="yes">
        <source>Import merges the constants of %n file(s) into the setup constants. This cannot be undone.</source>
        <translation>
            <numerusform>インポートすると %n 個のファイルの定数がセットアップ定数に統合されます。この操作は元に戻せません。</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace all setup constants with the constants of this file? This cannot be undone.</source>
        <translation>すべてのセットアップ定数をこのファイルの定数で置き換えますか? この操作は元に戻せません。</translation>
    </message>
    <message>
        <source>Export Constants</source>
        <translation>定数をエクスポート</translation>
    </message>
    <message>
        <source>Import Constants</source>
        <translation>定数をインポート</translation>
    </message>
    <message>
        <source>Replace All Constants</source>
        <translation>すべての定数を置き換え</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換え</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>インポート</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Setup Constants</source>
        <translation>セットアップ定数</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>置き換え…</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>セクション</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>セクション</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Delete this section and its constants?</source>
        <translation>このセクションとその定数を削除しますか?</translation>
    </message>
    <message>
        <source>Section name</source>
        <translation>セクション名</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>チャンネル</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>値</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>単位</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Select or add a section</source>
        <translation>セクションを選択または追加してください</translation>
    </message>
    <message>
        <source>Add channels from the list on the right</source>
        <translation>右のリストからチャンネルを追加してください</translation>
    </message>
    <message>
        <source>Add channel</source>
        <translation>チャンネルを追加</translation>
    </message>
    <message>
        <source>Filter…</source>
        <translation>フィルター…</translation>
    </message>
</context>
<context>
    <name>ConstantsYamlPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>構成が読み込まれていません</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>無効なパスです</translation>
    </message>
    <message>
        <source>Failed to export constants</source>
        <translation>定数をエクスポートできませんでした</translation>
    </message>
    <message>
        <source>Constants exported</source>
        <translation>定数をエクスポートしました</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>%1 をインポートできませんでした</translation>
    </message>
    <message>
        <source>Merged constants (%1 new sections, %2 added, %3 updated)</source>
        <translation>定数を統合しました (新しいセクション %1、追加 %2、更新 %3)</translation>
    </message>
    <message>
        <source>Failed to import constants</source>
        <translation>定数をインポートできませんでした</translation>
    </message>
    <message>
        <source>Constants replaced</source>
        <translation>定数を置き換えました</translation>
    </message>
</context>
<context>
    <name>DragDropItemList</name>
    <message>
        <source>Cut</source>
        <translation>切り取り</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼り付け</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Paste Here</source>
        <translation>ここに貼り付け</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeItem</name>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>ロック解除</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>ロック</translation>
    </message>
    <message>
        <source>Configure gauge</source>
        <translation>ゲージを設定</translation>
    </message>
    <message>
        <source>Clone gauge</source>
        <translation>ゲージを複製</translation>
    </message>
    <message>
        <source>Remove gauge</source>
        <translation>ゲージを削除</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeSetup</name>
    <message>
        <source>Configure Gauge</source>
        <translation>ゲージの設定</translation>
    </message>
    <message>
        <source>Gauge Type</source>
        <translation>ゲージの種類</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>バー</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>値</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>円形</translation>
    </message>
    <message>
        <source>Steering Wheel</source>
        <translation>ステアリング</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>力</translation>
    </message>
    <message>
        <source>Horizontal Channel</source>
        <translation>水平チャンネル</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>チャンネル</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>単位</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>既定</translation>
    </message>
    <message>
        <source>Vertical Channel</source>
        <translation>垂直チャンネル</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>ラベル</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>End</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Invert Horizontal</source>
        <translation>水平方向を反転</translation>
    </message>
    <message>
        <source>Invert Vertical</source>
        <translation>垂直方向を反転</translation>
    </message>
    <message>
        <source>Invert Input</source>
        <translation>入力を反転</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>オフセット</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高さ</translation>
    </message>
    <message>
        <source>Bar Direction</source>
        <translation>バーの方向</translation>
    </message>
    <message>
        <source>Left to Right</source>
        <translation>左から右</translation>
    </message>
    <message>
        <source>Right to Left</source>
        <translation>右から左</translation>
    </message>
    <message>
        <source>Top to Bottom</source>
        <translation>上から下</translation>
    </message>
    <message>
        <source>Bottom to Top</source>
        <translation>下から上</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Color Bands  (threshold colours the value text)</source>
        <translation>カラーバンド  (しきい値で値の文字を色分け)</translation>
    </message>
    <message>
        <source>Color Bands  (threshold = channel value)</source>
        <translation>カラーバンド  (しきい値 = チャンネル値)</translation>
    </message>
    <message>
        <source>Remove band</source>
        <translation>バンドを削除</translation>
    </message>
    <message>
        <source>+ Add Band</source>
        <translation>+ バンドを追加</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
</context>
<context>
    <name>GaugeArea</name>
    <message>
        <source>Gauge Area</source>
        <translation>ゲージエリア</translation>
    </message>
    <message>
        <source>Read Only (Scaled to fit)</source>
        <translation>読み取り専用 (サイズに合わせて拡大縮小)</translation>
    </message>
    <message>
        <source>Align gauges to %1 px grid</source>
        <translation>ゲージを %1 px グリッドに揃える</translation>
    </message>
    <message>
        <source>Grid %1 px</source>
        <translation>グリッド %1 px</translation>
    </message>
    <message>
        <source>Grid off</source>
        <translation>グリッドなし</translation>
    </message>
    <message>
        <source>Lock all gauges</source>
        <translation>すべてのゲージをロック</translation>
    </message>
    <message>
        <source>Unlock all gauges</source>
        <translation>すべてのゲージのロックを解除</translation>
    </message>
    <message>
        <source>Add gauge</source>
        <translation>ゲージを追加</translation>
    </message>
</context>
<context>
    <name>LoadConfigIconButton</name>
    <message>
        <source>Load</source>
        <translation>読み込み</translation>
    </message>
</context>
<context>
    <name>MathsConfig</name>
    <message>
        <source>Groups</source>
        <translation>グループ</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>グループ</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>グループを追加</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>グループを削除</translation>
    </message>
    <message>
        <source>Import Group</source>
        <translation>グループをインポート</translation>
    </message>
    <message>
        <source>Math Expression Group Files (*.mathexprg)</source>
        <translation>数式グループファイル (*.mathexprg)</translation>
    </message>
    <message>
        <source>Save Group</source>
        <translation>グループを保存</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>数式</translation>
    </message>
    <message>
        <source>Add Expression</source>
        <translation>数式を追加</translation>
    </message>
    <message>
        <source>Delete Expression</source>
        <translation>数式を削除</translation>
    </message>
    <message>
        <source>Import Expression</source>
        <translation>数式をインポート</translation>
    </message>
    <message>
        <source>Math Expression Files (*.mathexpr)</source>
        <translation>数式ファイル (*.mathexpr)</translation>
    </message>
    <message>
        <source>Save Expression</source>
        <translation>数式を保存</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Help (F1)</source>
        <translation>ヘルプ (F1)</translation>
    </message>
    <message>
        <source>Evaluation</source>
        <translation>評価</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>連続</translation>
    </message>
    <message>
        <source>On Event</source>
        <translation>イベント時</translation>
    </message>
    <message>
        <source>Evaluate On</source>
        <translation>評価のタイミング</translation>
    </message>
    <message>
        <source>Reset On</source>
        <translation>リセットのタイミング</translation>
    </message>
    <message>
        <source>Input Count</source>
        <translation>入力数</translation>
    </message>
    <message>
        <source>variable</source>
        <translation>変数</translation>
    </message>
    <message>
        <source>Derivative</source>
        <translation>微分</translation>
    </message>
    <message>
        <source>Enum Lookup</source>
        <translation>列挙値の参照</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>挿入</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>出力チャンネル</translation>
    </message>
    <message>
        <source>Current Output Value: </source>
        <translation>現在の出力値: </translation>
    </message>
</context>
<context>
    <name>OutputChannelConflictPresenter</name>
    <message>
        <source>Output channel conflict: &quot;%1&quot;
%2</source>
        <translation>出力チャンネルの競合: 「%1」
%2</translation>
    </message>
    <message>
        <source>+%1 more output channel conflicts. Click the warning indicator to view all.</source>
        <translation>ほかに出力チャンネルの競合が +%1 件あります。警告アイコンをクリックするとすべて表示されます。</translation>
    </message>
</context>
<context>
    <name>SaveConfigIconButton</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>SessionBookmarkPresenter</name>
    <message>
        <source>No logged data to bookmark yet</source>
        <translation>ブックマークできる記録データがまだありません</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>ブックマーク</translation>
    </message>
    <message>
        <source>Bookmark added: %1</source>
        <translation>ブックマークを追加しました: %1</translation>
    </message>
    <message>
        <source>Could not save bookmark clip</source>
        <translation>ブックマークのクリップを保存できませんでした</translation>
    </message>
    <message>
        <source>Saved clip for Marivane</source>
        <translation>Marivane 用のクリップを保存しました</translation>
    </message>
    <message>
        <source>Invalid bookmark</source>
        <translation>無効なブックマークです</translation>
    </message>
    <message>
        <source>Opening clip in Marivane</source>
        <translation>Marivane でクリップを開いています</translation>
    </message>
    <message>
        <source>Clip saved, but Marivane was not found. Open the .lwl file manually.</source>
        <translation>クリップを保存しましたが、Marivane が見つかりません。.lwl ファイルを手動で開いてください。</translation>
    </message>
    <message>
        <source>Marivane not found — clip saved to %1</source>
        <translation>Marivane が見つかりません — クリップを %1 に保存しました</translation>
    </message>
</context>
<context>
    <name>SetupPack</name>
    <message>
        <source>Invalid pack</source>
        <translation>無効なパックです</translation>
    </message>
    <message>
        <source>Unsupported client configuration</source>
        <translation>サポートされていないクライアント構成です</translation>
    </message>
    <message>
        <source>Failed to read %1</source>
        <translation>%1 を読み込めませんでした</translation>
    </message>
    <message>
        <source>Not a setup pack file (.zkmtc)</source>
        <translation>セットアップパックファイル (.zkmtc) ではありません</translation>
    </message>
    <message>
        <source>Corrupt setup pack</source>
        <translation>セットアップパックが破損しています</translation>
    </message>
    <message>
        <source>Failed to serialize setup pack</source>
        <translation>セットアップパックをシリアライズできませんでした</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>%1 に書き込めませんでした</translation>
    </message>
</context>
<context>
    <name>TablesSetup</name>
    <message>
        <source>Tables</source>
        <translation>テーブル</translation>
    </message>
    <message>
        <source>Add Table</source>
        <translation>テーブルを追加</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>テーブルを削除</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>出力チャンネル</translation>
    </message>
</context>
<context>
    <name>ZkColorPicker</name>
    <message>
        <source>Color Picker</source>
        <translation>カラーピッカー</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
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
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>履歴を消去</translation>
    </message>
</context>
<context>
    <name>ZkConfirmButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>よろしいですか?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
</context>
<context>
    <name>ZkConfirmPopup</name>
    <message>
        <source>Are you sure?</source>
        <translation>よろしいですか?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlot</name>
    <message>
        <source>Shift+drag to adjust overlay</source>
        <translation>Shift+ドラッグでオーバーレイを調整</translation>
    </message>
    <message>
        <source>Edit Plot Settings</source>
        <translation>グラフ設定を編集</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetup</name>
    <message>
        <source>Channel %1</source>
        <translation>チャンネル %1</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Y 軸の最小値</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Y 軸の最大値</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>自動スケール</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>チャンネル 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>チャンネル 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>チャンネル 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>チャンネル 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>チャンネル 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>チャンネル 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>チャンネル 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>チャンネル 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetupQuickAdd</name>
    <message>
        <source>Filter</source>
        <translation>フィルター</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Y 軸の最小値</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Y 軸の最大値</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>自動スケール</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>チャンネル 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>チャンネル 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>チャンネル 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>チャンネル 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>チャンネル 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>チャンネル 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>チャンネル 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>チャンネル 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerXYPlot</name>
    <message>
        <source>Edit Plot Settings</source>
        <translation>グラフ設定を編集</translation>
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
        <translation>X チャンネル</translation>
    </message>
    <message>
        <source>X Axis Min</source>
        <translation>X 軸の最小値</translation>
    </message>
    <message>
        <source>X Axis Max</source>
        <translation>X 軸の最大値</translation>
    </message>
    <message>
        <source>Autoscale X</source>
        <translation>X を自動スケール</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Y 軸の最小値</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Y 軸の最大値</translation>
    </message>
    <message>
        <source>Connect Points</source>
        <translation>点を結ぶ</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>自動スケール</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>チャンネル 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>チャンネル 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>チャンネル 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>チャンネル 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>チャンネル 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>チャンネル 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>チャンネル 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>チャンネル 8</translation>
    </message>
</context>
<context>
    <name>ZkFilterComboBox</name>
    <message>
        <source>Filter</source>
        <translation>フィルター</translation>
    </message>
</context>
<context>
    <name>ZkFontIconButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>よろしいですか?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
</context>
<context>
    <name>ZkHelpOverlay</name>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>ブラウザーで開く</translation>
    </message>
    <message>
        <source>Close (F1)</source>
        <translation>閉じる (F1)</translation>
    </message>
    <message>
        <source>Loading help…</source>
        <translation>ヘルプを読み込み中…</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>ヘルプビューアーを起動中…</translation>
    </message>
</context>
<context>
    <name>ZkReleaseNotesView</name>
    <message>
        <source>Release Notes</source>
        <translation>リリースノート</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>読み込み中…</translation>
    </message>
    <message>
        <source>Next Beta</source>
        <translation>次のベータ版</translation>
    </message>
    <message>
        <source>Known Issues</source>
        <translation>既知の問題</translation>
    </message>
</context>
<context>
    <name>ZkTableAxisSetup</name>
    <message>
        <source>X Axis</source>
        <translation>X 軸</translation>
    </message>
    <message>
        <source>Y Axis</source>
        <translation>Y 軸</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>チャンネル</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>挿入</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>No cells — use Add or Generate below</source>
        <translation>セルがありません — 下の「追加」または「生成」を使用してください</translation>
    </message>
    <message>
        <source>Generate:</source>
        <translation>生成:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>ステップ</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>生成</translation>
    </message>
</context>
<context>
    <name>ZkTableEdit</name>
    <message>
        <source>Columns</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Axes Not Configured</source>
        <translation>軸が設定されていません</translation>
    </message>
    <message>
        <source>Configure Axes</source>
        <translation>軸を設定</translation>
    </message>
    <message>
        <source>Toggle surface plot</source>
        <translation>サーフェスプロットの切り替え</translation>
    </message>
    <message>
        <source>Load Table Configuration</source>
        <translation>テーブル構成を読み込む</translation>
    </message>
    <message>
        <source>Save Table Configuration</source>
        <translation>テーブル構成を保存</translation>
    </message>
</context>
<context>
    <name>ZkToastOverlay</name>
    <message>
        <source>Notification log</source>
        <translation>通知ログ</translation>
    </message>
    <message>
        <source>No warnings or errors recorded</source>
        <translation>警告やエラーは記録されていません</translation>
    </message>
</context>
<context>
    <name>ZkWebView</name>
    <message>
        <source>WebView2 runtime not available (HRESULT 0x%1). Use Open in browser.</source>
        <translation>WebView2 ランタイムを利用できません (HRESULT 0x%1)。「ブラウザーで開く」を使用してください。</translation>
    </message>
    <message>
        <source>Could not create help viewer. Use Open in browser.</source>
        <translation>ヘルプビューアーを作成できませんでした。「ブラウザーで開く」を使用してください。</translation>
    </message>
    <message>
        <source>Page failed to load. Check your network or open in browser.</source>
        <translation>ページを読み込めませんでした。ネットワークを確認するか、ブラウザーで開いてください。</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>ヘルプビューアーを起動中…</translation>
    </message>
    <message>
        <source>Help viewer unavailable (no window).</source>
        <translation>ヘルプビューアーを利用できません (ウィンドウがありません)。</translation>
    </message>
    <message>
        <source>WebView2 failed to start. Use Open in browser.</source>
        <translation>WebView2 を起動できませんでした。「ブラウザーで開く」を使用してください。</translation>
    </message>
</context>
</TS>
