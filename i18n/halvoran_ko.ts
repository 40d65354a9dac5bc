<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>ApplicationServices</name>
    <message>
        <source>Telemetry connected</source>
        <translation>텔레메트리 연결됨</translation>
    </message>
    <message>
        <source>Telemetry disconnected</source>
        <translation>텔레메트리 연결 끊김</translation>
    </message>
    <message>
        <source>Telemetry error: </source>
        <translation>텔레메트리 오류: </translation>
    </message>
    <message>
        <source>Voice connected</source>
        <translation>음성 연결됨</translation>
    </message>
    <message>
        <source>Voice disconnected</source>
        <translation>음성 연결 끊김</translation>
    </message>
    <message>
        <source>Voice error: </source>
        <translation>음성 오류: </translation>
    </message>
    <message>
        <source>Chat connected</source>
        <translation>채팅 연결됨</translation>
    </message>
    <message>
        <source>Chat disconnected</source>
        <translation>채팅 연결 끊김</translation>
    </message>
    <message>
        <source>Chat login failed: </source>
        <translation>채팅 로그인 실패: </translation>
    </message>
</context>
<context>
    <name>CommandLineParser</name>
    <message>
        <source>Show this help information.</source>
        <translation>이 도움말을 표시합니다.</translation>
    </message>
    <message>
        <source>Set application locale, e.g. --locale en, --locale en_AU, --locale ja, etc.</source>
        <translation>애플리케이션 로캘을 설정합니다(예: --locale en, --locale en_AU, --locale ja 등).</translation>
    </message>
    <message>
        <source>locale</source>
        <translation>로캘</translation>
    </message>
    <message>
        <source>Show application version information.</source>
        <translation>애플리케이션 버전 정보를 표시합니다.</translation>
    </message>
    <message>
        <source>Zelkor application suite</source>
        <translation>Zelkor 애플리케이션 제품군</translation>
    </message>
</context>
<context>
    <name>HelpPresenter</name>
    <message>
        <source>Online Help</source>
        <translation>온라인 도움말</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Bookmark</source>
        <translation>북마크</translation>
    </message>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
    <message>
        <source>Broadcast mode — press Esc to exit</source>
        <translation>방송 모드 — 종료하려면 Esc 키를 누르세요</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Failed to save log</source>
        <translation>로그를 저장하지 못했습니다</translation>
    </message>
    <message>
        <source>File</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>연결</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>연결 끊기</translation>
    </message>
    <message>
        <source>Connect Voice</source>
        <translation>음성 연결</translation>
    </message>
    <message>
        <source>Disconnect Voice</source>
        <translation>음성 연결 끊기</translation>
    </message>
    <message>
        <source>Connect Text Chat</source>
        <translation>텍스트 채팅 연결</translation>
    </message>
    <message>
        <source>Disconnect Text Chat</source>
        <translation>텍스트 채팅 연결 끊기</translation>
    </message>
    <message>
        <source>Connection Settings</source>
        <translation>연결 설정</translation>
    </message>
    <message>
        <source>Voice Settings</source>
        <translation>음성 설정</translation>
    </message>
    <message>
        <source>Text Chat Settings</source>
        <translation>텍스트 채팅 설정</translation>
    </message>
    <message>
        <source>Manage Saved Vehicles</source>
        <translation>저장된 차량 관리</translation>
    </message>
    <message>
        <source>Maths</source>
        <translation>수식</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>테이블</translation>
    </message>
    <message>
        <source>Constants</source>
        <translation>상수</translation>
    </message>
    <message>
        <source>User Channels</source>
        <translation>사용자 채널</translation>
    </message>
    <message>
        <source>Channel Alerts</source>
        <translation>채널 알림</translation>
    </message>
    <message>
        <source>Load Config</source>
        <translation>구성 불러오기</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>구성 저장</translation>
    </message>
    <message>
        <source>Export Setup Pack</source>
        <translation>셋업 팩 내보내기</translation>
    </message>
    <message>
        <source>Import Setup Pack</source>
        <translation>셋업 팩 가져오기</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>로거</translation>
    </message>
    <message>
        <source>Resume Logging</source>
        <translation>기록 재개</translation>
    </message>
    <message>
        <source>Pause Logging</source>
        <translation>기록 일시 중지</translation>
    </message>
    <message>
        <source>Set Default Window (ms): </source>
        <translation>기본 시간 창 (ms): </translation>
    </message>
    <message>
        <source>Clear Logged Data</source>
        <translation>기록된 데이터 지우기</translation>
    </message>
    <message>
        <source>Save Log to File</source>
        <translation>로그를 파일로 저장</translation>
    </message>
    <message>
        <source>Save Visible Window to File</source>
        <translation>보이는 시간 창을 파일로 저장</translation>
    </message>
    <message>
        <source>Load Log from File</source>
        <translation>파일에서 로그 불러오기</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>북마크 추가</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>북마크</translation>
    </message>
    <message>
        <source>Bookmarks…</source>
        <translation>북마크…</translation>
    </message>
    <message>
        <source>View</source>
        <translation>보기</translation>
    </message>
    <message>
        <source>Show Chat Console</source>
        <translation>채팅 콘솔 표시</translation>
    </message>
    <message>
        <source>Exit Broadcast Mode</source>
        <translation>방송 모드 종료</translation>
    </message>
    <message>
        <source>Broadcast Mode</source>
        <translation>방송 모드</translation>
    </message>
    <message>
        <source>Window Count</source>
        <translation>창 개수</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>레이아웃</translation>
    </message>
    <message>
        <source>Hover bottom-left of each panel to change the type</source>
        <translation>각 패널의 왼쪽 아래에 포인터를 올려 종류를 바꾸세요</translation>
    </message>
    <message>
        <source>Set Track File</source>
        <translation>트랙 파일 설정</translation>
    </message>
    <message>
        <source>Set GPX File</source>
        <translation>GPX 파일 설정</translation>
    </message>
    <message>
        <source>Connect Waypoints</source>
        <translation>웨이포인트 연결</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>릴리스 노트</translation>
    </message>
    <message>
        <source>Set Default Window (ms)</source>
        <translation>기본 시간 창 (ms) 설정</translation>
    </message>
    <message>
        <source>Window Duration (ms)</source>
        <translation>시간 창 길이 (ms)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Save log to file</source>
        <translation>로그를 파일로 저장</translation>
    </message>
    <message>
        <source>Save visible window to file</source>
        <translation>보이는 시간 창을 파일로 저장</translation>
    </message>
    <message>
        <source>Load log from file</source>
        <translation>파일에서 로그 불러오기</translation>
    </message>
    <message>
        <source>Choose a track map GeoJSON file</source>
        <translation>트랙 지도 GeoJSON 파일 선택</translation>
    </message>
    <message>
        <source>Choose a GPX file</source>
        <translation>GPX 파일 선택</translation>
    </message>
</context>
<context>
    <name>NumericalGauge</name>
    <message>
        <source>Edit</source>
        <translation>편집</translation>
    </message>
</context>
<context>
    <name>NumericalGaugeSettings</name>
    <message>
        <source>Numerical Gauge</source>
        <translation>숫자 게이지</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>채널</translation>
    </message>
</context>
<context>
    <name>SessionBookmarksView</name>
    <message>
        <source>Session Bookmarks</source>
        <translation>세션 북마크</translation>
    </message>
    <message>
        <source>Mark moments while live data is logging. Save a clip around a bookmark, or open it in Marivane.</source>
        <translation>실시간 데이터를 기록하는 동안 순간을 표시합니다. 북마크 전후의 클립을 저장하거나 Marivane에서 여세요.</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>북마크 추가</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>문제</translation>
    </message>
    <message>
        <source>Pit</source>
        <translation>피트</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>깃발</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>모두 지우기</translation>
    </message>
    <message>
        <source>Seconds before</source>
        <translation>이전 초</translation>
    </message>
    <message>
        <source>Seconds after</source>
        <translation>이후 초</translation>
    </message>
    <message>
        <source>Remove bookmark</source>
        <translation>북마크 제거</translation>
    </message>
    <message>
        <source>No bookmarks yet — press Ctrl+B while logging</source>
        <translation>아직 북마크가 없습니다 — 기록 중에 Ctrl+B를 누르세요</translation>
    </message>
    <message>
        <source>Save Clip…</source>
        <translation>클립 저장…</translation>
    </message>
    <message>
        <source>Open in Marivane</source>
        <translation>Marivane에서 열기</translation>
    </message>
    <message>
        <source>Save bookmark clip</source>
        <translation>북마크 클립 저장</translation>
    </message>
    <message>
        <source>Lattimerworks Log (*.lwl)</source>
        <translation>Lattimerworks 로그 (*.lwl)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>모든 파일 (*)</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>client.bin could not be read; it was kept as %1 and an empty configuration was started.</source>
        <translation>client.bin을 읽지 못했습니다. %1(으)로 보관하고 빈 구성으로 시작했습니다.</translation>
    </message>
</context>
<context>
    <name>WorkspacePresenter</name>
    <message>
        <source>Failed to load configuration.</source>
        <translation>구성을 불러오지 못했습니다.</translation>
    </message>
    <message>
        <source>Failed to save configuration.</source>
        <translation>구성을 저장하지 못했습니다.</translation>
    </message>
</context>
</TS>
