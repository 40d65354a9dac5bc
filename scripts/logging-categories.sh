#!/usr/bin/env bash
# The logging categories the application writes, read from their definitions
# (Q_LOGGING_CATEGORY(<variable>, "<name>"...) in the C++ sources), and the README's list of them.
#   bash scripts/logging-categories.sh           prints the list as the README shows it
#   bash scripts/logging-categories.sh --update  writes it into README.md between the markers
#   bash scripts/logging-categories.sh --check   fails when README.md holds a different list
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
readme=README.md
begin='<!-- logging categories: begin (scripts/logging-categories.sh --update) -->'
end='<!-- logging categories: end -->'

list() {
    grep -rhoE --include='*.cpp' --include='*.h' \
        'Q_LOGGING_CATEGORY\([A-Za-z_][A-Za-z0-9_]*, *"[^"]+"' \
        app logformats expression dbc modules |
        sed -E 's/.*"([^"]+)"$/\1/' | LC_ALL=C sort -u |
        awk '{ printf "%s`%s`", (NR > 1 ? ", " : ""), $0 } END { print "." }' | fold -s -w 99 |
        sed 's/ $//'
}

current() {
    awk -v b="$begin" -v e="$end" '$0 == e { inside = 0 } inside { print } $0 == b { inside = 1 }' \
        "$readme"
}

case "${1:-}" in
"")
    list
    ;;
--update)
    new=$(list)
    awk -v b="$begin" -v e="$end" -v list="$new" '
        $0 == b { print; print list; skipping = 1; next }
        $0 == e { skipping = 0 }
        !skipping { print }' "$readme" >"$readme.tmp"
    mv "$readme.tmp" "$readme"
    ;;
--check)
    grep -qxF "$begin" "$readme" && grep -qxF "$end" "$readme" ||
        { echo "README.md has no logging category markers" >&2; exit 1; }
    if ! diff <(current) <(list); then
        echo "The logging categories in README.md differ from the sources (< README, > sources):" \
            "run bash scripts/logging-categories.sh --update" >&2
        exit 1
    fi
    echo "README.md lists every logging category."
    ;;
*)
    echo "usage: $0 [--update | --check]" >&2
    exit 2
    ;;
esac
