#!/bin/bash
# Runs one test program (the arguments are its command line) for CTest.
# LeakSanitizer checks for leaks at exit by stopping every thread from a tracer thread, and that
# tracer itself now and then crashes ("Tracer caught signal 11") while threads of Qt, PulseAudio
# or Mesa are still winding down. Such a run says nothing about the program, so a run that failed
# only that way (no failed check, no leak or sanitizer report) is repeated, at most twice; any
# other failure counts at once.
# Every run has a home and XDG folders of its own, made empty before each attempt and removed at
# the end: Qt's test mode keeps data and cache under ~/.qttest/<program>, which two runs of the
# suite at once (or a run beside the application) would otherwise share. The run-time folder and
# the D-Bus session stay the caller's, since the keyring is reached through them.
log=$(mktemp) || exit 1
private=$(mktemp -d "${TMPDIR:-/tmp}/zk-test-home.XXXXXX") || exit 1
trap 'rm -f "$log"; rm -rf "$private"' EXIT
export HOME="$private/home" XDG_CONFIG_HOME="$private/config" XDG_DATA_HOME="$private/data"
export XDG_CACHE_HOME="$private/cache" XDG_STATE_HOME="$private/state"
attempt=1
while :; do
    rm -rf "${private:?}"/*
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
    "$@" 2>&1 | tee "$log"
    rc=${PIPESTATUS[0]}
    [ "$rc" -eq 0 ] && exit 0
    if [ "$attempt" -lt 3 ] && grep -q '^Tracer caught signal' "$log" &&
        grep -q 'LeakSanitizer has encountered a fatal error' "$log" &&
        ! grep -q -e '^FAIL!' -e 'ERROR: LeakSanitizer: detected memory leaks' \
            -e 'ERROR: AddressSanitizer' -e 'runtime error:' "$log"; then
        echo "run_test.sh: LeakSanitizer's tracer crashed at exit (no failed check, no leak" \
            "report); running the test again"
        attempt=$((attempt + 1))
        continue
    fi
    exit "$rc"
done
