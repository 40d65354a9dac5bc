#!/usr/bin/env bash
# Installs what the tests need, checks the formatting, builds everything with AddressSanitizer,
# UndefinedBehaviorSanitizer and warnings as errors, and runs the whole suite headless: offscreen
# Qt, Xvfb for the rendering tests, and a private D-Bus session with an unlocked gnome-keyring as
# the Secret Service for the credential tests. LeakSanitizer is on (scripts/lsan-suppressions.txt
# lists what Qt and the graphics stack leave at exit). Then the fuzz programs in fuzz/ are built
# with clang and each runs for a bounded time from its seeds; a finding fails the run.
#
# Arguments go to ctest (for example -R tst_settings) and skip the fuzz stage. Environment:
# ZK_JOBS limits build, test and fuzz parallelism; ZK_TEST_BUILD_DIR and ZK_FUZZ_BUILD_DIR name the
# build folders; ZK_FUZZ_SECONDS is each fuzz program's run time (0 builds them but runs none);
# ZK_SKIP_FULL_BUILD=1 runs the selected tests on what is already built (build your targets first).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
start=$SECONDS
jobs=${ZK_JOBS:-$(nproc)}
build=${ZK_TEST_BUILD_DIR:-build/test}
fuzzbuild=${ZK_FUZZ_BUILD_DIR:-build/fuzz}
fuzzseconds=${ZK_FUZZ_SECONDS:-15}
[ $# -gt 0 ] && fuzzseconds=-1 # a selection of tests: no fuzz stage

# Every C++ file in the tree as .clang-format wants it.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    sources() { git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'; }
else
    sources() {
        find . \( -path ./build -o -path './build-*' \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print
    }
fi
if ! sources | xargs -r -P "$jobs" -n 50 clang-format --dry-run --Werror; then
    echo "Formatting differs from .clang-format: run clang-format -i on the files above." >&2
    exit 1
fi

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Line tables only (-g1): sanitizer reports still name file and line, and the ~230 statically linked
# test programs (about 37 GB in all) do not fill the disk with full debug information. The
# libraries build at -O1; the tests' and benchmarks' own code at -O0 (tests/ and bench/ set it),
# which halves what gcc spends on the instrumented test programs.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DZK_SANITIZE=ON
        -DZK_WERROR=ON "${launcher[@]}")
cmake -S . -B "$build" "${common[@]}"
# The desktop entry and the AppStream metainfo (configured with the version) that `cmake --install`
# puts in place.
desktop-file-validate app/halvoran/desktop/example.zelkor.Halvoran.desktop
appstreamcli validate --no-net "$build/app/halvoran/example.zelkor.Halvoran.metainfo.xml"
if [ -z "${ZK_SKIP_FULL_BUILD:-}" ]; then
    cmake --build "$build" -j"$jobs"
    # Every QML file of the application and the library through qmllint against the modules just
    # built; scripts/qmllint.sh names the categories that fail the run.
    bash scripts/qmllint.sh "$build"
fi
if [ "$fuzzseconds" -ge 0 ]; then
    # Second compiler: every library again with clang, plus the fuzz programs; no tests, no
    # benchmarks.
    cmake -S . -B "$fuzzbuild" "${common[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DZK_BUILD_FUZZ=ON -DZK_BUILD_TESTS=OFF -DZK_BUILD_BENCH=OFF
    cmake --build "$fuzzbuild" -j"$jobs" --target fuzzers
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/runtime" "$scratch/config" "$scratch/data"
chmod 0700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions="$top/scripts/lsan-suppressions.txt":print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
unset DBUS_SESSION_BUS_ADDRESS

dbus-run-session -- sh -c '
    printf ci | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    jobs=$1
    shift
    exec ctest --test-dir "$0" --output-on-failure -j "$jobs" --timeout 300 "$@"
' "$build" "$jobs" "$@"
echo "Build and tests: $((SECONDS - start)) s"

if [ "$fuzzseconds" -gt 0 ]; then
    # Each program from its seeds in fuzz/corpus/<name>/ (read only) into a scratch corpus;
    # a crash, leak, sanitizer report or timeout leaves an artifact and fails the run.
    export QT_LOGGING_RULES='*=false' # the readers log every refusal; keep the runs fast
    export ZK_FUZZ_TOP=$top ZK_FUZZ_WORK=$scratch/fuzz ZK_FUZZ_SECONDS=$fuzzseconds
    fuzz_one() {
        local program=$1 name=${1##*/fuzz_}
        local work=$ZK_FUZZ_WORK/$name seeds=$ZK_FUZZ_TOP/fuzz/corpus/$name
        mkdir -p "$work/corpus" "$work/artifacts"
        [ -d "$seeds" ] || { echo "fuzz_$name: no seeds in fuzz/corpus/$name/" >&2; seeds=; }
        if "$program" -max_total_time="$ZK_FUZZ_SECONDS" -timeout=60 -rss_limit_mb=2560 \
            -artifact_prefix="$work/artifacts/" "$work/corpus" $seeds >"$work/log" 2>&1; then
            echo "fuzz_$name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work/log")"
        else
            local kept=$ZK_FUZZ_BUILD/artifacts/$name
            mkdir -p "$kept" && cp -r "$work/artifacts/." "$kept/"
            echo "fuzz_$name: FAILED; the input is kept in $kept/" >&2
            tail -n 60 "$work/log" >&2
            return 1
        fi
    }
    export -f fuzz_one
    export ZK_FUZZ_BUILD=$(cd "$fuzzbuild" && pwd)
    find "$fuzzbuild/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' | sort |
        xargs -r -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {}
    echo "Fuzzing: done, $((SECONDS - start)) s in all"
fi
