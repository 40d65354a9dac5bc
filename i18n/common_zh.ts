<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>AsyncCrashSender</name>
    <message>
        <source>Downloading Crash Report from Device</source>
        <translation>正在从设备下载崩溃报告</translation>
    </message>
    <message>
        <source>Download Failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>Uploading Crash Report to Server</source>
        <translation>正在将崩溃报告上传到服务器</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Upload Failed</source>
        <translation>上传失败</translation>
    </message>
</context>
<context>
    <name>ChannelAlertPresenter</name>
    <message>
        <source>%1 condition(s)</source>
        <translation>%1 个条件</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>警报</translation>
    </message>
</context>
<context>
    <name>ClientSetupPackPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>未加载配置</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>路径无效</translation>
    </message>
    <message>
        <source>Failed to build setup pack</source>
        <translation>无法生成调校包</translation>
    </message>
    <message>
        <source>Failed to export setup pack</source>
        <translation>无法导出调校包</translation>
    </message>
    <message>
        <source>Setup pack exported</source>
        <translation>调校包已导出</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>无法导入 %1</translation>
    </message>
    <message>
        <source>Failed to apply setup pack</source>
        <translation>无法应用调校包</translation>
    </message>
    <message>
        <source>Setup pack imported</source>
        <translation>调校包已导入</translation>
    </message>
</context>
<context>
    <name>ColorSlider</name>
    <message>
        <source>Use the Plus or Minus key to increase or decrease values.
Press Shift or Ctrl+Shift Key to more precise adjustments</source>
        <translation>使用加号或减号键增大或减小数值。
按住 Shift 或 Ctrl+Shift 键可进行更精细的调整</translation>
    </message>
</context>
<context>
    <name>ConfigChannelPicker</name>
    <message>
        <source>No channel</source>
        <translation>无通道</translation>
    </message>
</context>
<context>
    <name>ConstantsConfig</name>
    <message>
        <source>Setup constants (*.yaml *.yml)</source>
        <translation>调校常量 (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>Constants are not available</source>
        <translation>常量不可用</translation>
    </message>
    <message numerus="yes">
        <source>Import merges the constants of %n file(s) into the setup constants. This cannot be undone.</source>
        <translation>
            <numerusform>导入会将 %n 个文件中的常量合并到调校常量中。此操作无法撤销。</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace all setup constants with the constants of this file? This cannot be undone.</source>
        <translation>要用此文件中的常量替换所有调校常量吗？此操作无法撤销。</translation>
    </message>
    <message>
        <source>Export Constants</source>
        <translation>导出常量</translation>
    </message>
    <message>
        <source>Import Constants</source>
        <translation>导入常量</translation>
    </message>
    <message>
        <source>Replace All Constants</source>
        <translation>替换所有常量</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Setup Constants</source>
        <translation>调校常量</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>替换…</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>分区</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>分区</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete this section and its constants?</source>
        <translation>要删除此分区及其常量吗？</translation>
    </message>
    <message>
        <source>Section name</source>
        <translation>分区名称</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Select or add a section</source>
        <translation>请选择或添加分区</translation>
    </message>
    <message>
        <source>Add channels from the list on the right</source>
        <translation>从右侧列表添加通道</translation>
    </message>
    <message>
        <source>Add channel</source>
        <translation>添加通道</translation>
    </message>
    <message>
        <source>Filter…</source>
        <translation>筛选…</translation>
    </message>
</context>
<context>
    <name>ConstantsYamlPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>未加载配置</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>路径无效</translation>
    </message>
    <message>
        <source>Failed to export constants</source>
        <translation>无法导出常量</translation>
    </message>
    <message>
        <source>Constants exported</source>
        <translation>常量已导出</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>无法导入 %1</translation>
    </message>
    <message>
        <source>Merged constants (%1 new sections, %2 added, %3 updated)</source>
        <translation>已合并常量（新增分区 %1 个，添加 %2 个，更新 %3 个）</translation>
    </message>
    <message>
        <source>Failed to import constants</source>
        <translation>无法导入常量</translation>
    </message>
    <message>
        <source>Constants replaced</source>
        <translation>常量已替换</translation>
    </message>
</context>
<context>
    <name>DragDropItemList</name>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Paste Here</source>
        <translation>粘贴到此处</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeItem</name>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>解锁</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Configure gauge</source>
        <translation>配置仪表</translation>
    </message>
    <message>
        <source>Clone gauge</source>
        <translation>克隆仪表</translation>
    </message>
    <message>
        <source>Remove gauge</source>
        <translation>移除仪表</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeSetup</name>
    <message>
        <source>Configure Gauge</source>
        <translation>配置仪表</translation>
    </message>
    <message>
        <source>Gauge Type</source>
        <translation>仪表类型</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>条形</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>圆形</translation>
    </message>
    <message>
        <source>Steering Wheel</source>
        <translation>方向盘</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>力</translation>
    </message>
    <message>
        <source>Horizontal Channel</source>
        <translation>水平通道</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Vertical Channel</source>
        <translation>垂直通道</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Invert Horizontal</source>
        <translation>水平反转</translation>
    </message>
    <message>
        <source>Invert Vertical</source>
        <translation>垂直反转</translation>
    </message>
    <message>
        <source>Invert Input</source>
        <translation>反转输入</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>偏移</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Bar Direction</source>
        <translation>条形方向</translation>
    </message>
    <message>
        <source>Left to Right</source>
        <translation>从左到右</translation>
    </message>
    <message>
        <source>Right to Left</source>
        <translation>从右到左</translation>
    </message>
    <message>
        <source>Top to Bottom</source>
        <translation>从上到下</translation>
    </message>
    <message>
        <source>Bottom to Top</source>
        <translation>从下到上</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Color Bands  (threshold colours the value text)</source>
        <translation>颜色区间  （阈值决定数值文字颜色）</translation>
    </message>
    <message>
        <source>Color Bands  (threshold = channel value)</source>
        <translation>颜色区间  （阈值 = 通道数值）</translation>
    </message>
    <message>
        <source>Remove band</source>
        <translation>移除区间</translation>
    </message>
    <message>
        <source>+ Add Band</source>
        <translation>+ 添加区间</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>GaugeArea</name>
    <message>
        <source>Gauge Area</source>
        <translation>仪表区域</translation>
    </message>
    <message>
        <source>Read Only (Scaled to fit)</source>
        <translation>只读（缩放以适应）</translation>
    </message>
    <message>
        <source>Align gauges to %1 px grid</source>
        <translation>将仪表对齐到 %1 px 网格</translation>
    </message>
    <message>
        <source>Grid %1 px</source>
        <translation>网格 %1 px</translation>
    </message>
    <message>
        <source>Grid off</source>
        <translation>网格关闭</translation>
    </message>
    <message>
        <source>Lock all gauges</source>
        <translation>锁定所有仪表</translation>
    </message>
    <message>
        <source>Unlock all gauges</source>
        <translation>解锁所有仪表</translation>
    </message>
    <message>
        <source>Add gauge</source>
        <translation>添加仪表</translation>
    </message>
</context>
<context>
    <name>LoadConfigIconButton</name>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
</context>
<context>
    <name>MathsConfig</name>
    <message>
        <source>Groups</source>
        <translation>组</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>组</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>添加组</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>删除组</translation>
    </message>
    <message>
        <source>Import Group</source>
        <translation>导入组</translation>
    </message>
    <message>
        <source>Math Expression Group Files (*.mathexprg)</source>
        <translation>数学表达式组文件 (*.mathexprg)</translation>
    </message>
    <message>
        <source>Save Group</source>
        <translation>保存组</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>表达式</translation>
    </message>
    <message>
        <source>Add Expression</source>
        <translation>添加表达式</translation>
    </message>
    <message>
        <source>Delete Expression</source>
        <translation>删除表达式</translation>
    </message>
    <message>
        <source>Import Expression</source>
        <translation>导入表达式</translation>
    </message>
    <message>
        <source>Math Expression Files (*.mathexpr)</source>
        <translation>数学表达式文件 (*.mathexpr)</translation>
    </message>
    <message>
        <source>Save Expression</source>
        <translation>保存表达式</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Help (F1)</source>
        <translation>帮助 (F1)</translation>
    </message>
    <message>
        <source>Evaluation</source>
        <translation>求值</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>连续</translation>
    </message>
    <message>
        <source>On Event</source>
        <translation>事件触发</translation>
    </message>
    <message>
        <source>Evaluate On</source>
        <translation>求值时机</translation>
    </message>
    <message>
        <source>Reset On</source>
        <translation>重置时机</translation>
    </message>
    <message>
        <source>Input Count</source>
        <translation>输入数量</translation>
    </message>
    <message>
        <source>variable</source>
        <translation>变量</translation>
    </message>
    <message>
        <source>Derivative</source>
        <translation>导数</translation>
    </message>
    <message>
        <source>Enum Lookup</source>
        <translation>枚举查找</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>输出通道</translation>
    </message>
    <message>
        <source>Current Output Value: </source>
        <translation>当前输出值: </translation>
    </message>
</context>
<context>
    <name>OutputChannelConflictPresenter</name>
    <message>
        <source>Output channel conflict: &quot;%1&quot;
%2</source>
        <translation>输出通道冲突：“%1”
%2</translation>
    </message>
    <message>
        <source>+%1 more output channel conflicts. Click the warning indicator to view all.</source>
        <translation>还有 +%1 个输出通道冲突。点击警告标志可查看全部。</translation>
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
        <translation>尚无可添加书签的记录数据</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>书签</translation>
    </message>
    <message>
        <source>Bookmark added: %1</source>
        <translation>已添加书签：%1</translation>
    </message>
    <message>
        <source>Could not save bookmark clip</source>
        <translation>无法保存书签片段</translation>
    </message>
    <message>
        <source>Saved clip for Marivane</source>
        <translation>已为 Marivane 保存片段</translation>
    </message>
    <message>
        <source>Invalid bookmark</source>
        <translation>书签无效</translation>
    </message>
    <message>
        <source>Opening clip in Marivane</source>
        <translation>正在 Marivane 中打开片段</translation>
    </message>
    <message>
        <source>Clip saved, but Marivane was not found. Open the .lwl file manually.</source>
        <translation>片段已保存，但未找到 Marivane。请手动打开 .lwl 文件。</translation>
    </message>
    <message>
        <source>Marivane not found — clip saved to %1</source>
        <translation>未找到 Marivane — 片段已保存到 %1</translation>
    </message>
</context>
<context>
    <name>SetupPack</name>
    <message>
        <source>Invalid pack</source>
        <translation>包无效</translation>
    </message>
    <message>
        <source>Unsupported client configuration</source>
        <translation>不支持的客户端配置</translation>
    </message>
    <message>
        <source>Failed to read %1</source>
        <translation>无法读取 %1</translation>
    </message>
    <message>
        <source>Not a setup pack file (.zkmtc)</source>
        <translation>不是调校包文件 (.zkmtc)</translation>
    </message>
    <message>
        <source>Corrupt setup pack</source>
        <translation>调校包已损坏</translation>
    </message>
    <message>
        <source>Failed to serialize setup pack</source>
        <translation>无法序列化调校包</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>无法写入 %1</translation>
    </message>
</context>
<context>
    <name>TablesSetup</name>
    <message>
        <source>Tables</source>
        <translation>表格</translation>
    </message>
    <message>
        <source>Add Table</source>
        <translation>添加表格</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>删除表格</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>输出通道</translation>
    </message>
</context>
<context>
    <name>ZkColorPicker</name>
    <message>
        <source>Color Picker</source>
        <translation>颜色选择器</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史记录</translation>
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
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>清除历史记录</translation>
    </message>
</context>
<context>
    <name>ZkConfirmButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>确定吗？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>ZkConfirmPopup</name>
    <message>
        <source>Are you sure?</source>
        <translation>确定吗？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlot</name>
    <message>
        <source>Shift+drag to adjust overlay</source>
        <translation>Shift+拖动以调整叠加层</translation>
    </message>
    <message>
        <source>Edit Plot Settings</source>
        <translation>编辑图表设置</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetup</name>
    <message>
        <source>Channel %1</source>
        <translation>通道 %1</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Y 轴最小值</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Y 轴最大值</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>自动缩放</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>通道 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>通道 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>通道 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>通道 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>通道 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>通道 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>通道 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>通道 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetupQuickAdd</name>
    <message>
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Y 轴最小值</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Y 轴最大值</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>自动缩放</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>通道 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>通道 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>通道 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>通道 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>通道 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>通道 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>通道 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>通道 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerXYPlot</name>
    <message>
        <source>Edit Plot Settings</source>
        <translation>编辑图表设置</translation>
    </message>
    <message>
        <source>X: %1</source>
        <translation>X：%1</translation>
    </message>
    <message>
        <source>Y%1: %2</source>
        <translation>Y%1：%2</translation>
    </message>
    <message>
        <source>X Channel</source>
        <translation>X 通道</translation>
    </message>
    <message>
        <source>X Axis Min</source>
        <translation>X 轴最小值</translation>
    </message>
    <message>
        <source>X Axis Max</source>
        <translation>X 轴最大值</translation>
    </message>
    <message>
        <source>Autoscale X</source>
        <translation>X 自动缩放</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Y 轴最小值</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Y 轴最大值</translation>
    </message>
    <message>
        <source>Connect Points</source>
        <translation>连接点</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>自动缩放</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>通道 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>通道 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>通道 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>通道 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>通道 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>通道 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>通道 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>通道 8</translation>
    </message>
</context>
<context>
    <name>ZkFilterComboBox</name>
    <message>
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
</context>
<context>
    <name>ZkFontIconButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>确定吗？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>ZkHelpOverlay</name>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>在浏览器中打开</translation>
    </message>
    <message>
        <source>Close (F1)</source>
        <translation>关闭 (F1)</translation>
    </message>
    <message>
        <source>Loading help…</source>
        <translation>正在加载帮助…</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>正在启动帮助查看器…</translation>
    </message>
</context>
<context>
    <name>ZkReleaseNotesView</name>
    <message>
        <source>Release Notes</source>
        <translation>发行说明</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>正在加载…</translation>
    </message>
    <message>
        <source>Next Beta</source>
        <translation>下一测试版</translation>
    </message>
    <message>
        <source>Known Issues</source>
        <translation>已知问题</translation>
    </message>
</context>
<context>
    <name>ZkTableAxisSetup</name>
    <message>
        <source>X Axis</source>
        <translation>X 轴</translation>
    </message>
    <message>
        <source>Y Axis</source>
        <translation>Y 轴</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>No cells — use Add or Generate below</source>
        <translation>没有单元格 — 请使用下方的“添加”或“生成”</translation>
    </message>
    <message>
        <source>Generate:</source>
        <translation>生成：</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大值</translation>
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
        <translation>坐标轴未配置</translation>
    </message>
    <message>
        <source>Configure Axes</source>
        <translation>配置坐标轴</translation>
    </message>
    <message>
        <source>Toggle surface plot</source>
        <translation>切换曲面图</translation>
    </message>
    <message>
        <source>Load Table Configuration</source>
        <translation>加载表格配置</translation>
    </message>
    <message>
        <source>Save Table Configuration</source>
        <translation>保存表格配置</translation>
    </message>
</context>
<context>
    <name>ZkToastOverlay</name>
    <message>
        <source>Notification log</source>
        <translation>通知日志</translation>
    </message>
    <message>
        <source>No warnings or errors recorded</source>
        <translation>未记录任何警告或错误</translation>
    </message>
</context>
<context>
    <name>ZkWebView</name>
    <message>
        <source>WebView2 runtime not available (HRESULT 0x%1). Use Open in browser.</source>
        <translation>WebView2 运行时不可用 (HRESULT 0x%1)。请使用“在浏览器中打开”。</translation>
    </message>
    <message>
        <source>Could not create help viewer. Use Open in browser.</source>
        <translation>无法创建帮助查看器。请使用“在浏览器中打开”。</translation>
    </message>
    <message>
        <source>Page failed to load. Check your network or open in browser.</source>
        <translation>页面加载失败。请检查网络或在浏览器中打开。</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>正在启动帮助查看器…</translation>
    </message>
    <message>
        <source>Help viewer unavailable (no window).</source>
        <translation>帮助查看器不可用（无窗口）。</translation>
    </message>
    <message>
        <source>WebView2 failed to start. Use Open in browser.</source>
        <translation>WebView2 启动失败。请使用“在浏览器中打开”。</translation>
    </message>
</context>
</TS>
