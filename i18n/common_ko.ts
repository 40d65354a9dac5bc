<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>AsyncCrashSender</name>
    <message>
        <source>Downloading Crash Report from Device</source>
        <translation>장치에서 충돌 보고서를 내려받는 중</translation>
    </message>
    <message>
        <source>Download Failed</source>
        <translation>다운로드 실패</translation>
    </message>
    <message>
        <source>Uploading Crash Report to Server</source>
        <translation>충돌 보고서를 서버로 올리는 중</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Upload Failed</source>
        <translation>업로드 실패</translation>
    </message>
</context>
<context>
    <name>ChannelAlertPresenter</name>
    <message>
        <source>%1 condition(s)</source>
        <translation>조건 %1개</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>알림</translation>
    </message>
</context>
<context>
    <name>ClientSetupPackPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>불러온 구성이 없습니다</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>잘못된 경로</translation>
    </message>
    <message>
        <source>Failed to build setup pack</source>
        <translation>셋업 팩을 만들지 못했습니다</translation>
    </message>
    <message>
        <source>Failed to export setup pack</source>
        <translation>셋업 팩을 내보내지 못했습니다</translation>
    </message>
    <message>
        <source>Setup pack exported</source>
        <translation>셋업 팩을 내보냈습니다</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>%1을(를) 가져오지 못했습니다</translation>
    </message>
    <message>
        <source>Failed to apply setup pack</source>
        <translation>셋업 팩을 적용하지 못했습니다</translation>
    </message>
    <message>
        <source>Setup pack imported</source>
        <translation>셋업 팩을 가져왔습니다</translation>
    </message>
</context>
<context>
    <name>ColorSlider</name>
    <message>
        <source>Use the Plus or Minus key to increase or decrease values.
Press Shift or Ctrl+Shift Key to more precise adjustments</source>
        <translation>더하기 또는 빼기 키로 값을 늘리거나 줄입니다.
Shift 또는 Ctrl+Shift 키를 누르면 더 세밀하게 조정할 수 있습니다</translation>
    </message>
</context>
<context>
    <name>ConfigChannelPicker</name>
    <message>
        <source>No channel</source>
        <translation>채널 없음</translation>
    </message>
</context>
<context>
    <name>ConstantsConfig</name>
    <message>
        <source>Setup constants (*.yaml *.yml)</source>
        <translation>셋업 상수 (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>모든 파일 (*)</translation>
    </message>
    <message>
        <source>Constants are not available</source>
        <translation>상수를 사용할 수 없습니다</translation>
    </message>
    <message numerus="yes">
        <source>Import merges the constants of %n file(s) into the setup constants. This cannot be undone.</source>
        <translation>
            <numerusform>가져오기를 하면 파일 %n개의 상수가 셋업 상수에 병합됩니다. 이 작업은 되돌릴 수 없습니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace all setup constants with the constants of this file? This cannot be undone.</source>
        <translation>모든 셋업 상수를 이 파일의 상수로 바꾸시겠습니까? 이 작업은 되돌릴 수 없습니다.</translation>
    </message>
    <message>
        <source>Export Constants</source>
        <translation>상수 내보내기</translation>
    </message>
    <message>
        <source>Import Constants</source>
        <translation>상수 가져오기</translation>
    </message>
    <message>
        <source>Replace All Constants</source>
        <translation>모든 상수 바꾸기</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>바꾸기</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>가져오기</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Setup Constants</source>
        <translation>셋업 상수</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>바꾸기…</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>내보내기</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>섹션</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>섹션</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Delete this section and its constants?</source>
        <translation>이 섹션과 상수를 삭제하시겠습니까?</translation>
    </message>
    <message>
        <source>Section name</source>
        <translation>섹션 이름</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>채널</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>값</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>단위</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>Select or add a section</source>
        <translation>섹션을 선택하거나 추가하세요</translation>
    </message>
    <message>
        <source>Add channels from the list on the right</source>
        <translation>오른쪽 목록에서 채널을 추가하세요</translation>
    </message>
    <message>
        <source>Add channel</source>
        <translation>채널 추가</translation>
    </message>
    <message>
        <source>Filter…</source>
        <translation>필터…</translation>
    </message>
</context>
<context>
    <name>ConstantsYamlPresenter</name>
    <message>
        <source>No configuration loaded</source>
        <translation>불러온 구성이 없습니다</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>잘못된 경로</translation>
    </message>
    <message>
        <source>Failed to export constants</source>
        <translation>상수를 내보내지 못했습니다</translation>
    </message>
    <message>
        <source>Constants exported</source>
        <translation>상수를 내보냈습니다</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>%1을(를) 가져오지 못했습니다</translation>
    </message>
    <message>
        <source>Merged constants (%1 new sections, %2 added, %3 updated)</source>
        <translation>상수를 병합했습니다 (새 섹션 %1개, 추가 %2개, 업데이트 %3개)</translation>
    </message>
    <message>
        <source>Failed to import constants</source>
        <translation>상수를 가져오지 못했습니다</translation>
    </message>
    <message>
        <source>Constants replaced</source>
        <translation>상수를 교체했습니다</translation>
    </message>
</context>
<context>
    <name>DragDropItemList</name>
    <message>
        <source>Cut</source>
        <translation>잘라내기</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>붙여넣기</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Paste Here</source>
        <translation>여기에 붙여넣기</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeItem</name>
    <message>
        <source>Remove</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>잠금 해제</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>잠금</translation>
    </message>
    <message>
        <source>Configure gauge</source>
        <translation>게이지 설정</translation>
    </message>
    <message>
        <source>Clone gauge</source>
        <translation>게이지 복제</translation>
    </message>
    <message>
        <source>Remove gauge</source>
        <translation>게이지 제거</translation>
    </message>
</context>
<context>
    <name>FloatingGaugeSetup</name>
    <message>
        <source>Configure Gauge</source>
        <translation>게이지 설정</translation>
    </message>
    <message>
        <source>Gauge Type</source>
        <translation>게이지 종류</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>막대</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>값</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>원형</translation>
    </message>
    <message>
        <source>Steering Wheel</source>
        <translation>스티어링 휠</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>힘</translation>
    </message>
    <message>
        <source>Horizontal Channel</source>
        <translation>가로 채널</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>채널</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>단위</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>기본값</translation>
    </message>
    <message>
        <source>Vertical Channel</source>
        <translation>세로 채널</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>레이블</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>최소</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>최대</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>End</source>
        <translation>끝</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>크기</translation>
    </message>
    <message>
        <source>Invert Horizontal</source>
        <translation>가로 반전</translation>
    </message>
    <message>
        <source>Invert Vertical</source>
        <translation>세로 반전</translation>
    </message>
    <message>
        <source>Invert Input</source>
        <translation>입력 반전</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>오프셋</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>너비</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>높이</translation>
    </message>
    <message>
        <source>Bar Direction</source>
        <translation>막대 방향</translation>
    </message>
    <message>
        <source>Left to Right</source>
        <translation>왼쪽에서 오른쪽</translation>
    </message>
    <message>
        <source>Right to Left</source>
        <translation>오른쪽에서 왼쪽</translation>
    </message>
    <message>
        <source>Top to Bottom</source>
        <translation>위에서 아래</translation>
    </message>
    <message>
        <source>Bottom to Top</source>
        <translation>아래에서 위</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>불투명도</translation>
    </message>
    <message>
        <source>Color Bands  (threshold colours the value text)</source>
        <translation>색상 구간  (임계값이 값 텍스트 색을 지정)</translation>
    </message>
    <message>
        <source>Color Bands  (threshold = channel value)</source>
        <translation>색상 구간  (임계값 = 채널 값)</translation>
    </message>
    <message>
        <source>Remove band</source>
        <translation>구간 제거</translation>
    </message>
    <message>
        <source>+ Add Band</source>
        <translation>+ 구간 추가</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>완료</translation>
    </message>
</context>
<context>
    <name>GaugeArea</name>
    <message>
        <source>Gauge Area</source>
        <translation>게이지 영역</translation>
    </message>
    <message>
        <source>Read Only (Scaled to fit)</source>
        <translation>읽기 전용 (크기에 맞춤)</translation>
    </message>
    <message>
        <source>Align gauges to %1 px grid</source>
        <translation>게이지를 %1 px 격자에 맞추기</translation>
    </message>
    <message>
        <source>Grid %1 px</source>
        <translation>격자 %1 px</translation>
    </message>
    <message>
        <source>Grid off</source>
        <translation>격자 끔</translation>
    </message>
    <message>
        <source>Lock all gauges</source>
        <translation>모든 게이지 잠금</translation>
    </message>
    <message>
        <source>Unlock all gauges</source>
        <translation>모든 게이지 잠금 해제</translation>
    </message>
    <message>
        <source>Add gauge</source>
        <translation>게이지 추가</translation>
    </message>
</context>
<context>
    <name>LoadConfigIconButton</name>
    <message>
        <source>Load</source>
        <translation>불러오기</translation>
    </message>
</context>
<context>
    <name>MathsConfig</name>
    <message>
        <source>Groups</source>
        <translation>그룹</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>그룹</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>그룹 추가</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>그룹 삭제</translation>
    </message>
    <message>
        <source>Import Group</source>
        <translation>그룹 가져오기</translation>
    </message>
    <message>
        <source>Math Expression Group Files (*.mathexprg)</source>
        <translation>수식 그룹 파일 (*.mathexprg)</translation>
    </message>
    <message>
        <source>Save Group</source>
        <translation>그룹 저장</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>수식</translation>
    </message>
    <message>
        <source>Add Expression</source>
        <translation>수식 추가</translation>
    </message>
    <message>
        <source>Delete Expression</source>
        <translation>수식 삭제</translation>
    </message>
    <message>
        <source>Import Expression</source>
        <translation>수식 가져오기</translation>
    </message>
    <message>
        <source>Math Expression Files (*.mathexpr)</source>
        <translation>수식 파일 (*.mathexpr)</translation>
    </message>
    <message>
        <source>Save Expression</source>
        <translation>수식 저장</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>Help (F1)</source>
        <translation>도움말 (F1)</translation>
    </message>
    <message>
        <source>Evaluation</source>
        <translation>평가</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>연속</translation>
    </message>
    <message>
        <source>On Event</source>
        <translation>이벤트 시</translation>
    </message>
    <message>
        <source>Evaluate On</source>
        <translation>평가 시점</translation>
    </message>
    <message>
        <source>Reset On</source>
        <translation>초기화 시점</translation>
    </message>
    <message>
        <source>Input Count</source>
        <translation>입력 개수</translation>
    </message>
    <message>
        <source>variable</source>
        <translation>변수</translation>
    </message>
    <message>
        <source>Derivative</source>
        <translation>미분</translation>
    </message>
    <message>
        <source>Enum Lookup</source>
        <translation>열거형 조회</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>삽입</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>출력 채널</translation>
    </message>
    <message>
        <source>Current Output Value: </source>
        <translation>현재 출력 값: </translation>
    </message>
</context>
<context>
    <name>OutputChannelConflictPresenter</name>
    <message>
        <source>Output channel conflict: &quot;%1&quot;
%2</source>
        <translation>출력 채널 충돌: &quot;%1&quot;
%2</translation>
    </message>
    <message>
        <source>+%1 more output channel conflicts. Click the warning indicator to view all.</source>
        <translation>출력 채널 충돌이 +%1개 더 있습니다. 경고 표시를 클릭하면 모두 볼 수 있습니다.</translation>
    </message>
</context>
<context>
    <name>SaveConfigIconButton</name>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
</context>
<context>
    <name>SessionBookmarkPresenter</name>
    <message>
        <source>No logged data to bookmark yet</source>
        <translation>북마크할 기록 데이터가 아직 없습니다</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>북마크</translation>
    </message>
    <message>
        <source>Bookmark added: %1</source>
        <translation>북마크 추가됨: %1</translation>
    </message>
    <message>
        <source>Could not save bookmark clip</source>
        <translation>북마크 클립을 저장하지 못했습니다</translation>
    </message>
    <message>
        <source>Saved clip for Marivane</source>
        <translation>Marivane용 클립을 저장했습니다</translation>
    </message>
    <message>
        <source>Invalid bookmark</source>
        <translation>잘못된 북마크</translation>
    </message>
    <message>
        <source>Opening clip in Marivane</source>
        <translation>Marivane에서 클립을 여는 중</translation>
    </message>
    <message>
        <source>Clip saved, but Marivane was not found. Open the .lwl file manually.</source>
        <translation>클립을 저장했지만 Marivane을 찾지 못했습니다. .lwl 파일을 직접 여세요.</translation>
    </message>
    <message>
        <source>Marivane not found — clip saved to %1</source>
        <translation>Marivane을 찾을 수 없습니다 — 클립을 %1에 저장했습니다</translation>
    </message>
</context>
<context>
    <name>SetupPack</name>
    <message>
        <source>Invalid pack</source>
        <translation>잘못된 팩</translation>
    </message>
    <message>
        <source>Unsupported client configuration</source>
        <translation>지원하지 않는 클라이언트 구성</translation>
    </message>
    <message>
        <source>Failed to read %1</source>
        <translation>%1을(를) 읽지 못했습니다</translation>
    </message>
    <message>
        <source>Not a setup pack file (.zkmtc)</source>
        <translation>셋업 팩 파일(.zkmtc)이 아닙니다</translation>
    </message>
    <message>
        <source>Corrupt setup pack</source>
        <translation>손상된 셋업 팩</translation>
    </message>
    <message>
        <source>Failed to serialize setup pack</source>
        <translation>셋업 팩을 직렬화하지 못했습니다</translation>
    </message>
    <message>
        <source>Failed to write %1</source>
        <translation>%1에 쓰지 못했습니다</translation>
    </message>
</context>
<context>
    <name>TablesSetup</name>
    <message>
        <source>Tables</source>
        <translation>테이블</translation>
    </message>
    <message>
        <source>Add Table</source>
        <translation>테이블 추가</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>테이블 삭제</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>Output Channel</source>
        <translation>출력 채널</translation>
    </message>
</context>
<context>
    <name>ZkColorPicker</name>
    <message>
        <source>Color Picker</source>
        <translation>색상 선택기</translation>
    </message>
    <message>
        <source>History</source>
        <translation>기록</translation>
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
        <translation>취소</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>기록 지우기</translation>
    </message>
</context>
<context>
    <name>ZkConfirmButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>No</source>
        <translation>아니요</translation>
    </message>
</context>
<context>
    <name>ZkConfirmPopup</name>
    <message>
        <source>Are you sure?</source>
        <translation>계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>No</source>
        <translation>아니요</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlot</name>
    <message>
        <source>Shift+drag to adjust overlay</source>
        <translation>Shift+드래그로 오버레이 조정</translation>
    </message>
    <message>
        <source>Edit Plot Settings</source>
        <translation>그래프 설정 편집</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetup</name>
    <message>
        <source>Channel %1</source>
        <translation>채널 %1</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Y축 최소값</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Y축 최대값</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>자동 배율</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>끔</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>채널 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>채널 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>채널 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>채널 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>채널 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>채널 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>채널 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>채널 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerTimePlotSetupQuickAdd</name>
    <message>
        <source>Filter</source>
        <translation>필터</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Y축 최소값</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Y축 최대값</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>자동 배율</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>끔</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>채널 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>채널 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>채널 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>채널 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>채널 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>채널 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>채널 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>채널 8</translation>
    </message>
</context>
<context>
    <name>ZkDataLoggerXYPlot</name>
    <message>
        <source>Edit Plot Settings</source>
        <translation>그래프 설정 편집</translation>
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
        <translation>X 채널</translation>
    </message>
    <message>
        <source>X Axis Min</source>
        <translation>X축 최소값</translation>
    </message>
    <message>
        <source>X Axis Max</source>
        <translation>X축 최대값</translation>
    </message>
    <message>
        <source>Autoscale X</source>
        <translation>X 자동 배율</translation>
    </message>
    <message>
        <source>Y Axis Min</source>
        <translation>Y축 최소값</translation>
    </message>
    <message>
        <source>Y Axis Max</source>
        <translation>Y축 최대값</translation>
    </message>
    <message>
        <source>Connect Points</source>
        <translation>점 연결</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>자동 배율</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>끔</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>채널 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>채널 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>채널 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>채널 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>채널 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>채널 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>채널 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>채널 8</translation>
    </message>
</context>
<context>
    <name>ZkFilterComboBox</name>
    <message>
        <source>Filter</source>
        <translation>필터</translation>
    </message>
</context>
<context>
    <name>ZkFontIconButton</name>
    <message>
        <source>Are you sure?</source>
        <translation>계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>No</source>
        <translation>아니요</translation>
    </message>
</context>
<context>
    <name>ZkHelpOverlay</name>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>브라우저에서 열기</translation>
    </message>
    <message>
        <source>Close (F1)</source>
        <translation>닫기 (F1)</translation>
    </message>
    <message>
        <source>Loading help…</source>
        <translation>도움말을 불러오는 중…</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>도움말 뷰어를 시작하는 중…</translation>
    </message>
</context>
<context>
    <name>ZkReleaseNotesView</name>
    <message>
        <source>Release Notes</source>
        <translation>릴리스 노트</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>새로 고침</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>불러오는 중…</translation>
    </message>
    <message>
        <source>Next Beta</source>
        <translation>다음 베타</translation>
    </message>
    <message>
        <source>Known Issues</source>
        <translation>알려진 문제</translation>
    </message>
</context>
<context>
    <name>ZkTableAxisSetup</name>
    <message>
        <source>X Axis</source>
        <translation>X축</translation>
    </message>
    <message>
        <source>Y Axis</source>
        <translation>Y축</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>채널</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>삽입</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>지우기</translation>
    </message>
    <message>
        <source>No cells — use Add or Generate below</source>
        <translation>셀이 없습니다 — 아래의 추가 또는 생성을 사용하세요</translation>
    </message>
    <message>
        <source>Generate:</source>
        <translation>생성:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>간격</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>최대</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>생성</translation>
    </message>
</context>
<context>
    <name>ZkTableEdit</name>
    <message>
        <source>Columns</source>
        <translation>열</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>행</translation>
    </message>
    <message>
        <source>Axes Not Configured</source>
        <translation>축이 설정되지 않음</translation>
    </message>
    <message>
        <source>Configure Axes</source>
        <translation>축 설정</translation>
    </message>
    <message>
        <source>Toggle surface plot</source>
        <translation>표면 그래프 전환</translation>
    </message>
    <message>
        <source>Load Table Configuration</source>
        <translation>테이블 구성 불러오기</translation>
    </message>
    <message>
        <source>Save Table Configuration</source>
        <translation>테이블 구성 저장</translation>
    </message>
</context>
<context>
    <name>ZkToastOverlay</name>
    <message>
        <source>Notification log</source>
        <translation>알림 기록</translation>
    </message>
    <message>
        <source>No warnings or errors recorded</source>
        <translation>기록된 경고나 오류가 없습니다</translation>
    </message>
</context>
<context>
    <name>ZkWebView</name>
    <message>
        <source>WebView2 runtime not available (HRESULT 0x%1). Use Open in browser.</source>
        <translation>WebView2 런타임을 사용할 수 없습니다(HRESULT 0x%1). 브라우저에서 열기를 사용하세요.</translation>
    </message>
    <message>
        <source>Could not create help viewer. Use Open in browser.</source>
        <translation>도움말 뷰어를 만들지 못했습니다. 브라우저에서 열기를 사용하세요.</translation>
    </message>
    <message>
        <source>Page failed to load. Check your network or open in browser.</source>
        <translation>페이지를 불러오지 못했습니다. 네트워크를 확인하거나 브라우저에서 여세요.</translation>
    </message>
    <message>
        <source>Starting help viewer…</source>
        <translation>도움말 뷰어를 시작하는 중…</translation>
    </message>
    <message>
        <source>Help viewer unavailable (no window).</source>
        <translation>도움말 뷰어를 사용할 수 없습니다(창 없음).</translation>
    </message>
    <message>
        <source>WebView2 failed to start. Use Open in browser.</source>
        <translation>WebView2를 시작하지 못했습니다. 브라우저에서 열기를 사용하세요.</translation>
    </message>
</context>
</TS>
