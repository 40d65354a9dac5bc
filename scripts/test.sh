#!/usr/bin/env bash
# Installs what the tests need, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole suite headless: offscreen Qt, Xvfb for the rendering tests, and a private D-Bus
# session with an unlocked gnome-keyring as the Secret Service for the credential tests.
# Arguments go to ctest (for example -R tst_settings); ZK_JOBS limits build and test parallelism.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
build=${ZK_TEST_BUILD_DIR:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DZK_SANITIZE=ON
jobs=${ZK_JOBS:-$(nproc)}
cmake --build "$build" -j"$jobs"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/runtime" "$scratch/config" "$scratch/data"
chmod 0700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
unset DBUS_SESSION_BUS_ADDRESS

dbus-run-session -- sh -c '
    printf ci | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    jobs=$1
    shift
    exec ctest --test-dir "$0" --output-on-failure -j "$jobs" --timeout 300 "$@"
' "$build" "$jobs" "$@"
