#!/usr/bin/env bash
# Usage: install_and_start.sh <cmake> <build folder> <bin dir> <data dir>
# Installs <build folder> into a scratch prefix, checks the installed layout, starts the installed
# halvoran with a home of its own and reads its diagnostic output: the German catalogues loaded,
# the shipped channel database was copied and read, and no application font failed to load.
set -uo pipefail
cmake=$1 build=$2 bindir=$3 datadir=$4
scratch=$(mktemp -d)
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$scratch/output" ] && sed 's/^/  | /' "$scratch/output" >&2
    exit 1
}

prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }

id=example.zelkor.Halvoran
for file in "$bindir/halvoran" "$datadir/halvoran/channels.db" \
    "$datadir/halvoran/i18n/common_de.qm" "$datadir/halvoran/i18n/halvoran_de.qm" \
    "$datadir/applications/$id.desktop" "$datadir/metainfo/$id.metainfo.xml" \
    "$datadir/icons/hicolor/64x64/apps/$id.png"; do
    [ -s "$prefix/$file" ] || fail "not installed: $file"
done

home=$scratch/home
mkdir -p "$home/config" "$home/data" "$home/cache"
data=$home/data/Zelkor/Halvoran
# Started from elsewhere, so that nothing is found through the working folder; the run is ended
# from outside, so leaks of the interrupted process say nothing.
(cd "$scratch" && exec env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$prefix/$bindir/halvoran" --locale de >"$scratch/output" 2>&1) &
app=$!
for _ in $(seq 1 600); do
    grep -q 'Loaded New Database\|Failed to copy' "$scratch/output" && break
    kill -0 "$app" 2>/dev/null || fail "the installed halvoran ended during start-up"
    sleep 0.1
done
grep -q 'Loaded New Database' "$scratch/output" || fail "the channel database was not loaded"
# The windows come up after the catalogue has loaded; a font is loaded before either.
sleep 1
kill -0 "$app" 2>/dev/null || fail "the installed halvoran ended after start-up"

grep -q 'Loading Translations for de' "$scratch/output" || fail "no catalogue was loaded"
# The first outcome line after the German load says whether both catalogues were found.
awk '/Loading Translations for de/ { seen = 1; next } seen && /::--/ { print; exit }' \
    "$scratch/output" | grep -q -- '::-- Success' || fail "the installed catalogues were not found"
grep -q 'Failed to copy channels.db' "$scratch/output" && fail "the shipped channel database was not found"
cmp -s "$prefix/$datadir/halvoran/channels.db" "$data/device/channels.db" ||
    fail "the working channel database is not the installed one"
grep -q 'Failed to load font' "$scratch/output" && fail "an application font did not load"
echo "The installed halvoran found its catalogues, channel database and fonts."
