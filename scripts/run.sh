#!/usr/bin/env bash
# Installs what Halvoran needs, builds it (RelWithDebInfo: optimised, with debug information, no
# tests or benchmarks) in build/release and starts it; arguments go to the application.
# ZK_JOBS limits the build's parallelism.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_BUILD_TESTS=OFF -DZK_BUILD_BENCH=OFF
cmake --build build/release -j"${ZK_JOBS:-$(nproc)}"
app=build/release/app/halvoran/halvoran
if [ -x "$app" ]; then
    exec "$app" "$@"
fi
echo "The build did not produce $app." >&2
exit 1
