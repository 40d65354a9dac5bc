#!/usr/bin/env bash
# Installs what Halvoran needs, builds it (release) and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_BUILD_TESTS=OFF -DZK_BUILD_BENCH=OFF
cmake --build build/release -j"$(nproc)"
app=build/release/app/halvoran/halvoran
if [ -x "$app" ]; then
    exec "$app" "$@"
fi
echo "The build did not produce $app." >&2
exit 1
