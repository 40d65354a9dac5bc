"""Writes the ZelkorIds singleton from the shipped channel database: one id<Name> per channel
(the words of its name, each starting upper case) holding its packed identifier, and one
enum<Enumeration><Value> per value of every enumeration."""
import json
import os
import re
import sqlite3
import sys

# Names that views were written against before the channel was renamed.
ALIASES = {
    "idGForceLongitude": "idGForceLongitudinal",
}


def camel(text):
    words = re.findall(r"[A-Za-z0-9]+", text)
    return "".join(w[0].upper() + w[1:] for w in words)


def enum_values(definition):
    definition = definition.strip()
    if definition.startswith("["):
        return [(int(e["value"]), e["name"]) for e in json.loads(definition)]
    values = []
    for part in definition.split(";"):
        if "=" in part:
            value, name = part.split("=", 1)
            values.append((int(value), name))
    return values


def main():
    db_path, out_path = sys.argv[1], sys.argv[2]
    db = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True)
    props = {}
    for qualified_id, name in db.execute("SELECT qualified_id, name FROM channels ORDER BY qualified_id"):
        key = "id" + camel(name)
        if key in props and props[key] != qualified_id:
            sys.exit(f"zelkorids: two channels make the name {key}")
        props[key] = qualified_id
    for alias, target in ALIASES.items():
        if target not in props:
            sys.exit(f"zelkorids: alias {alias} names {target}, which the database lacks")
        props.setdefault(alias, props[target])
    enums = {}
    for name, definition in db.execute("SELECT name, definition FROM enums ORDER BY id"):
        for value, value_name in enum_values(definition):
            enums["enum" + camel(name) + camel(value_name)] = value
    lines = ["pragma Singleton", "import QtQml", "",
             "// Generated from the channel database at build time.", "QtObject {"]
    for key, value in props.items():
        lines.append(f"    readonly property int {key}: {value}")
    for key, value in enums.items():
        lines.append(f"    readonly property int {key}: {value}")
    lines.append("}")
    with open(out_path + ".tmp", "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(out_path + ".tmp", out_path)


if __name__ == "__main__":
    main()
