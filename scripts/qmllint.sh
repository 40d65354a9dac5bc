#!/usr/bin/env bash
# Lints every QML file of the application (qml/, module Zelkor.Shell) and of the component library
# (modules/) against the QML modules of a finished build: scripts/qmllint.sh <build folder>. Every
# file is linted as the copy the build lays beside its module's qmldir (qml/ under
# modules/Zelkor/Shell/), so that a module's own types resolve as they do at run time.
#
# A warning in a category of `enabled` fails the run. Qt 6.4's `type` category mixes real faults
# (a type no import provides, a binding to or a read of a property the type does not have) with
# notes on properties whose C++ type QML cannot see; of it only the faults fail the run.
# `unqualified` fails the run everywhere: the library's components take what they use from their
# creators, and the views reach the window's objects through the typed singleton `App`. The one
# name let through is a global of the QML engine that Qt 6.4's linter does not know. A read of a
# context property that the linter does not follow is looked for by a search of our own.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: qmllint.sh <build folder>}" && pwd)
qmllint=${ZK_QMLLINT:-/usr/lib/qt6/bin/qmllint}
qtqml=$(/usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_QML)

enabled=(import property alias required signal inheritance-cycle deprecated with)
all=(alias compiler controls-sanity deferred-property-id deprecated import inheritance-cycle
     multiline-strings multiple-attached-objects plugin property required signal type unqualified
     unused-imports with)
# Every category disabled except those named.
levels() {
    local category on level
    for category in "${all[@]}"; do
        level=disable
        for on in "$@"; do [ "$on" = "$category" ] && level=warning; done
        printf -- '--%s\n%s\n' "$category" "$level"
    done
}

cd "$top"
files=()
while IFS= read -r file; do
    case $file in
        modules/*) files+=("$build/$file") ;;
        qml/*) files+=("$build/modules/Zelkor/Shell/${file#qml/}") ;;
        *) files+=("$file") ;;
    esac
done < <(git ls-files -- 'qml/*.qml' 'modules/*.qml' 2>/dev/null \
         || find qml modules -name '*.qml' | sort)
[ ${#files[@]} -gt 0 ] || { echo "qmllint: no QML files found" >&2; exit 1; }
for file in "${files[@]}"; do
    [ -f "$file" ] || { echo "qmllint: $file is missing; build first" >&2; exit 1; }
done
lint=("$qmllint" --bare -I "$qtqml" -I "$build/modules")

mapfile -t on < <(levels "${enabled[@]}")
if ! "${lint[@]}" "${on[@]}" "${files[@]}"; then
    echo "qmllint: warnings above in an enabled category (${enabled[*]})" >&2
    exit 1
fi

# Every unqualified name is a fault, except the engine's globals the linter does not know.
mapfile -t unqualified < <(levels unqualified)
report=$(mktemp)
trap 'rm -f "$report"' EXIT
"${lint[@]}" "${unqualified[@]}" --json "$report" "${files[@]}" >/dev/null 2>&1 || true
python3 - "$report" <<'PY'
import json, sys
known_globals = {"XMLHttpRequest"}
found = 0
for entry in json.load(open(sys.argv[1]))["files"]:
    lines = open(entry["filename"], encoding="utf-8").read().split("\n")
    for warning in entry.get("warnings", []):
        start = warning.get("column", 1) - 1
        name = lines[warning.get("line", 1) - 1][start:start + warning["length"]]
        if name in known_globals:
            continue
        found += 1
        print(f'{entry["filename"]}:{warning.get("line", 0)}:{warning.get("column", 0)}: '
              f'{warning["message"]}: {name}', file=sys.stderr)
if found:
    print(f"qmllint: {found} unqualified names", file=sys.stderr)
    sys.exit(1)
PY

# Qt 6.4's qmllint follows no read inside an arrow function and misses some in assignments, so a
# view or component naming a context property of the windows there slips past it. This reads every
# file's code (comments and strings left out) for such a name, from the code that sets them.
python3 - "${files[@]}" <<'PY'
import re, sys
setter = open("app/halvoran/applicationwindows.cpp", encoding="utf-8").read()
names = {a or b for a, b in re.findall(
    r'setShared\(context, "(\w+)"|setContextProperty\(QStringLiteral\("(\w+)"\)', setter)}
read = re.compile(r'(?<![\w.$])(' + '|'.join(sorted(names)) + r')\b')
literal = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|`[^`]*`')
found = 0
for path in sys.argv[1:]:
    text = open(path, encoding="utf-8").read()
    # A file's own properties, ids and parameters of the same name are no context property.
    own = set(re.findall(r'\bproperty\s+[\w<>.]+\s+(\w+)', text))
    own |= set(re.findall(r'\bid:\s*(\w+)', text))
    for params in (re.findall(r'function\s+\w+\s*\(([^)]*)\)', text)
                   + re.findall(r'\(([\w\s,]*)\)\s*=>', text)):
        own |= {p.strip() for p in params.split(',') if p.strip()}
    for number, line in enumerate(text.split('\n'), 1):
        code = literal.sub('""', line).split('//')[0]
        for m in read.finditer(code):
            before = code[:m.start()].rstrip()
            # `name:` at the start of a binding or an object's key is no read.
            binding = re.match(r'\s*:', code[m.end():]) and (not before or before[-1] in '{,;')
            if m.group(1) in own or binding:
                continue
            found += 1
            print(f"{path}:{number}: reads the windows' context property {m.group(1)!r}; "
                  f"read it as App.{m.group(1)}", file=sys.stderr)
sys.exit(1 if found else 0)
PY

mapfile -t typed < <(levels type)
"${lint[@]}" "${typed[@]}" --json "$report" "${files[@]}" >/dev/null 2>&1 || true
python3 - "$report" <<'PY'
import json, re, sys
faults = re.compile(r'was not found\. Did you add all import paths|is used but it is not resolved'
                    r'|^Binding assigned to ".*", but no property ".*" exists')
# A read of a property the type does not have, unless the type is one qmllint only knows by a
# base class (an item of a Loader, a validator, a list) and the object is of a type derived from it.
missing = re.compile(r'^Property ".*" not found on type "(.*)"$')
opaque = {"QObject", "QQuickItem", "QValidator", "QVariantList", "QUrl"}
found = 0
for entry in json.load(open(sys.argv[1]))["files"]:
    for warning in entry.get("warnings", []):
        read = missing.search(warning["message"])
        if faults.search(warning["message"]) or (read and read.group(1) not in opaque):
            found += 1
            print(f'{entry["filename"]}:{warning.get("line", 0)}:{warning.get("column", 0)}: '
                  f'{warning["message"]}', file=sys.stderr)
if found:
    print(f"qmllint: {found} unresolved types or missing properties", file=sys.stderr)
    sys.exit(1)
PY
echo "qmllint: ${#files[@]} files clean (${enabled[*]} unqualified; type: unresolved types," \
    "missing properties)"
