#!/usr/bin/env bash
# The running application at N live channels, as a user has it: the built halvoran on an Xvfb
# server of its own, with a fresh HOME whose settings point it at a loopback telemetry service
# (live_feed) streaming N catalogue channels at 100 Hz, connected from File > Connect with the
# pointer. After a warm-up it measures, over the given seconds:
#   - the busy share of the GUI (main) thread, and of the render thread, from
#     /proc/<pid>/task/<tid>/stat;
#   - the frames rendered per second: the render loop's line for every frame it renders, which
#     Qt writes when QSG_RENDER_TIMING is set (two short log lines a frame on the GUI thread;
#     ZK_FRAMES=0 leaves it unset to see what they cost);
#   - the frames the feed sent and the frames it dropped because the application had not read
#     the socket (more than ten frames queued beyond the kernel's buffers);
#   - the resident memory at the end.
#
# Usage: bench/live-in-app.sh <build folder> <channels> [seconds, default 60] [layout]
#   layout: default (the main window of a fresh HOME) or quad (a stored client document whose
#   window has the "Four Panels" layout: a 3 x 2 grid of numerical gauges, three time plots, the
#   track and the gauges panel).
# ZK_WARMUP=<seconds>: warm-up after the connection, default 15.
# ZK_PERF=<file>: also `perf record` the GUI thread over the measured seconds into <file>, with
# the options of ZK_PERF_OPTIONS (default -g; e.g. "--call-graph dwarf -F 250" for whole call
# chains through the libraries built without frame pointers).
# ZK_SHOT=<file.png>: a picture of the screen at the end of the measurement.
# Needs the targets halvoran and live_feed (live_feed is built with the tests), Xvfb, xdotool,
# dbus-run-session and gnome-keyring-daemon.
set -euo pipefail
if [ $# -lt 2 ]; then
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 2
fi
build=$1
channels=$2
seconds=${3:-60}
layout=${4:-default}
warmup=${ZK_WARMUP:-15}
app=$(realpath "$build/app/halvoran/halvoran")
feed=$(realpath "$build/bench/live_feed")
for program in "$app" "$feed"; do
    [ -x "$program" ] || { echo "missing $program (build targets halvoran live_feed)" >&2; exit 1; }
done
case $layout in default | quad) ;; *) echo "layout: default or quad" >&2; exit 2 ;; esac

scratch=$(mktemp -d)
xvfb='' feedpid='' apppid=''
cleanup() {
    [ -n "$apppid" ] && kill "$apppid" 2>/dev/null
    [ -n "$feedpid" ] && kill "$feedpid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
DISPLAY=:$(head -n1 "$scratch/display")
export DISPLAY
exec 3>&-

# A fresh HOME: the client document of the run (the user channels beyond the shipped catalogue,
# and the quad window), and the connection settings where the application reads them.
home=$scratch/home
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$XDG_CONFIG_HOME/Zelkor" "$XDG_DATA_HOME/Zelkor/Halvoran" "$XDG_CACHE_HOME" \
    "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
"$feed" document "$XDG_DATA_HOME/Zelkor/Halvoran/client.bin" --channels "$channels" \
    --layout "$layout"

# The feed outlasts the measurement; it ends when the application goes.
"$feed" serve --channels "$channels" --seconds $((warmup + seconds + 60)) >"$scratch/feed.out" &
feedpid=$!
for _ in $(seq 200); do grep -q '^listening' "$scratch/feed.out" && break; sleep 0.05; done
host=$(sed -n 's/^listening \([0-9.:]*\).*/\1/p' "$scratch/feed.out")
[ -n "$host" ] || { echo "live_feed did not start" >&2; exit 1; }
printf '[settings]\nhost=%s\nusername=Bench\nuseSSL=false\n' "$host" \
    >"$XDG_CONFIG_HOME/Zelkor/Halvoran.conf"

# A session bus and an unlocked keyring of its own, as a desktop session has them (without a bus
# the application's credential store would autolaunch one).
unset DBUS_SESSION_BUS_ADDRESS QT_QUICK_BACKEND
export QT_QPA_PLATFORM=xcb
[ "${ZK_FRAMES:-1}" = 0 ] || export QSG_RENDER_TIMING=1
(
    cd "$scratch"
    # shellcheck disable=SC2016 # expanded by the inner shell
    exec dbus-run-session -- sh -c '
        printf bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
        echo $$ >app.pid
        exec "$0"' "$app" >"$scratch/app.out" 2>"$scratch/app.err"
) &
for _ in $(seq 600); do grep -q 'First frame swapped' "$scratch/app.err" 2>/dev/null && break; sleep 0.1; done
grep -q 'First frame swapped' "$scratch/app.err" || { echo "halvoran showed no frame" >&2; exit 1; }
apppid=$(cat "$scratch/app.pid")

# File > Connect with the pointer: the window opens at the screen's top left at 1400 x 1000, the
# File title is the menu bar's first, Connect the first entry of its menu.
for _ in 1 2 3; do
    xdotool mousemove --sync 22 40 click 1
    sleep 1
    xdotool mousemove --sync 58 68 click 1
    for _ in $(seq 50); do grep -q '^client connected' "$scratch/feed.out" && break; sleep 0.2; done
    grep -q '^client connected' "$scratch/feed.out" && break
done
grep -q '^client connected' "$scratch/feed.out" || {
    echo "File > Connect did not connect the application to the feed" >&2
    exit 1
}
# The pointer leaves the window, so that no hover effect redraws it.
xdotool mousemove --sync 1900 1060

python3 - "$apppid" "$scratch" "$warmup" "$seconds" "$channels" "$layout" \
    "${ZK_PERF:-}" "${ZK_SHOT:-}" "${ZK_PERF_OPTIONS:--g}" <<'PY'
import os, re, subprocess, sys, time

pid, scratch = int(sys.argv[1]), sys.argv[2]
warmup, seconds, channels, layout = float(sys.argv[3]), float(sys.argv[4]), sys.argv[5], sys.argv[6]
perf_file, shot, perf_options = sys.argv[7], sys.argv[8], sys.argv[9].split()
tick = os.sysconf("SC_CLK_TCK")

def thread_times(tid):
    # utime and stime, fields 14 and 15; the name in field 2 may hold spaces.
    with open(f"/proc/{pid}/task/{tid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]), int(fields[12])

def render_threads():
    tids = []
    for tid in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{tid}/comm") as f:
            if f.read().strip() == "QSGRenderThread":
                tids.append(int(tid))
    return tids

frame_count, frame_offset = 0, 0
def frames_so_far():
    # The threaded loop's "frame rendered in", the basic loop's "Frame rendered with".
    global frame_count, frame_offset
    with open(f"{scratch}/app.err", "rb") as f:
        f.seek(frame_offset)
        text = f.read()
    complete = text.rfind(b"\n") + 1
    frame_offset += complete
    frame_count += len(re.findall(rb"[Ff]rame rendered", text[:complete]))
    return frame_count

def feed_counts():
    last = None
    with open(f"{scratch}/feed.out") as f:
        for line in f:
            m = re.match(r"at ([\d.]+) s due (\d+) sent (\d+) dropped (\d+) queued (\d+)", line)
            if m:
                last = [float(m[1])] + [int(x) for x in m.groups()[1:]]
    return last

def alive():
    return os.path.exists(f"/proc/{pid}")

time.sleep(warmup)
if not alive():
    sys.exit("halvoran ended during the warm-up")
renders = render_threads()
start = time.monotonic()
gui0, render0 = thread_times(pid), [thread_times(t) for t in renders]
frames0, feed0 = frames_so_far(), feed_counts()
perf = None
if perf_file:
    perf = subprocess.Popen(["perf", "record", *perf_options, "-t", str(pid), "-o", perf_file, "--",
                             "sleep", str(int(seconds))],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
per_second, busy_per_second = [], []
last_frames, last_gui, last_at = frames0, gui0, start
while time.monotonic() - start < seconds and alive():
    time.sleep(min(1.0, start + seconds - time.monotonic()))
    now, frames, gui = time.monotonic(), frames_so_far(), thread_times(pid)
    if now - last_at > 0.5:
        per_second.append((frames - last_frames) / (now - last_at))
        busy_per_second.append((sum(gui) - sum(last_gui)) / tick / (now - last_at))
    last_frames, last_gui, last_at = frames, gui, now
if not alive():
    sys.exit("halvoran ended during the measurement")
elapsed = time.monotonic() - start
gui1, render1 = thread_times(pid), [thread_times(t) for t in renders]
frames1, feed1 = frames_so_far(), feed_counts()
with open(f"/proc/{pid}/status") as f:
    rss = next(int(l.split()[1]) for l in f if l.startswith("VmRSS:"))
if perf:
    perf.wait()
if shot:
    subprocess.run(f"xwd -root -silent | convert xwd:- '{shot}'", shell=True)
load = open("/proc/loadavg").read().split()[:3]

def share(a, b):
    return 100.0 * (sum(b) - sum(a)) / tick / elapsed

print(f"halvoran at {channels} channels, {layout} layout: {elapsed:.1f} s measured after "
      f"{warmup:.0f} s of warm-up; load average {' '.join(load)} at the end")
print(f"GUI thread busy:    {share(gui0, gui1):5.1f} % (user {100.0 * (gui1[0] - gui0[0]) / tick / elapsed:.1f} %, "
      f"system {100.0 * (gui1[1] - gui0[1]) / tick / elapsed:.1f} %); per second "
      f"{100 * min(busy_per_second):.0f} to {100 * max(busy_per_second):.0f} %")
for i, tid in enumerate(renders):
    print(f"render thread busy: {share(render0[i], render1[i]):5.1f} %")
if os.environ.get("QSG_RENDER_TIMING"):
    print(f"frames rendered:    {(frames1 - frames0) / elapsed:5.1f} per second "
          f"({frames1 - frames0} frames); per second {min(per_second):.0f} to {max(per_second):.0f}")
if feed0 and feed1:
    due, sent, dropped = (feed1[i] - feed0[i] for i in (1, 2, 3))
    print(f"feed, measured seconds: {due} frames due, {sent} sent, {dropped} dropped "
          f"({100.0 * dropped / max(due, 1):.1f} %); whole run so far: {feed1[1]} due, "
          f"{feed1[3]} dropped; {feed1[4]} bytes queued at the end")
print(f"resident memory at the end: {rss / 1024:.0f} MiB")
PY
