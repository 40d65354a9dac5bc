#!/bin/bash
# Runs a command (the arguments after the screen size, e.g. 1600x1200x24) on an X server of its
# own. Xvfb picks a free display number itself (-displayfd) and holds it from that moment, which,
# unlike the look-then-start of xvfb-run -a, cannot give two tests started together one display:
# the second would run on the first one's server and lose it when that test ends. -noreset keeps
# the server as it is when its last client leaves: a test that closes its connections between two
# cases would otherwise meet a server in the middle of its reset and find no display.
set -u
screen=$1
shift
dir=$(mktemp -d) || exit 1
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
number=
read -r number <"$dir/display"
if [ -z "$number" ]; then
    echo "xvfb_run.sh: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi
DISPLAY=":$number" "$@"
