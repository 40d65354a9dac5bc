#!/usr/bin/env bash
# Start-up as a user sees it: exec of the built halvoran to its first frame on screen, beside a
# bare QQuickView (startup_bare_view) doing the same, alternately, each run with a fresh HOME,
# under one Xvfb server. The first frame is the line both write at their window's first
# frameSwapped ("First frame swapped", on stderr).
#
# Usage: bench/startup-from-outside.sh [build folder, default build/rel] [runs, default 20]
# ZK_APP=<path>: another build of the application (a copy kept for a before-and-after).
# ZK_KEEP_HOME=1: every run of a program shares one HOME after the untimed first start (a user's
# second start: settings written, Qt's QML disk cache filled).
set -euo pipefail
build=${1:-build/rel}
runs=${2:-20}
app=${ZK_APP:-$build/app/halvoran/halvoran}
bare=$build/bench/startup_bare_view
for program in "$app" "$bare"; do
    [ -x "$program" ] || { echo "missing $program (build targets halvoran startup_bare_view)" >&2; exit 1; }
done

scratch=$(mktemp -d)
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$scratch/display")

python3 - "$app" "$bare" "$runs" "$scratch" "${ZK_KEEP_HOME:-0}" <<'PY'
import os, shutil, statistics, subprocess, sys, tempfile, time

app, bare, runs, scratch = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
keep_home = sys.argv[5] == "1"
homes = {}

def first_frame(program):
    home = homes.get(program) or tempfile.mkdtemp(dir=scratch)
    if keep_home:
        homes[program] = home
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config",
               XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
               QT_QPA_PLATFORM="xcb")
    env.pop("QT_QUICK_BACKEND", None)
    start = time.monotonic()
    process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = None
    for line in process.stderr:
        if b"First frame swapped" in line:
            seconds = time.monotonic() - start
            break
    process.kill()
    process.wait()
    if not keep_home:
        shutil.rmtree(home, ignore_errors=True)
    if seconds is None:
        sys.exit(f"{program}: no frame rendered")
    return seconds

# One untimed start of each: the first start after a build reads the binaries from disk.
first_frame(app)
first_frame(bare)
ours, limit = [], []
for _ in range(runs):
    ours.append(first_frame(app))
    limit.append(first_frame(bare))
ratios = sorted(a / b for a, b in zip(ours, limit))
def summary(values):
    values = sorted(values)
    return (f"median {statistics.median(values) * 1000:.0f} ms "
            f"(min {values[0] * 1000:.0f}, max {values[-1] * 1000:.0f})")
print(f"halvoran          exec to first frame: {summary(ours)}")
print(f"bare QQuickView   exec to first frame: {summary(limit)}")
print(f"ratio of medians: {statistics.median(ours) / statistics.median(limit):.2f}; "
      f"ratio per pair: median {statistics.median(ratios):.2f} "
      f"(min {ratios[0]:.2f}, max {ratios[-1]:.2f}); {runs} pairs, "
      f"{'one HOME each' if keep_home else 'a fresh HOME each run'}")
PY
