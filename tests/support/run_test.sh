#!/bin/bash
# Runs one test program (the arguments are its command line) for CTest.
# LeakSanitizer checks for leaks at exit by stopping every thread from a tracer thread, and that
# tracer itself now and then crashes ("Tracer caught signal 11") while threads of Qt, PulseAudio
# or Mesa are still winding down. Such a run says nothing about the program, so a run that failed
# only that way (no failed check, no leak or sanitizer report) is repeated, at most twice; any
# other failure counts at once.
log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT
attempt=1
while :; do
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
