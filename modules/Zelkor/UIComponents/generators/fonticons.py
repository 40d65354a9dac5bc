"""Writes the FontIcons singleton (a C++ header) from the icon font itself: every ligature of the font's GSUB
table spells an icon name, and the glyph it makes has a code point in the font's cmap. With a third
argument it also writes the type's description for the QML tools."""
import os
import re
import sys

from fontTools.ttLib import TTFont

# Camel-case names that older views used, and the icons they stand for today.
OLD_ALIASES = {
    "filesCopy": "content_copy", "trash": "delete", "folderOpen": "folder_open",
    "zoomIn": "zoom_in", "zoomOut": "zoom_out", "arrowLeft": "arrow_back",
    "arrowRight": "arrow_forward", "arrowUp": "arrow_upward", "arrowDown": "arrow_downward",
    "chevronLeft": "chevron_left", "chevronRight": "chevron_right", "expandMore": "expand_more",
    "expandLess": "expand_less", "plus": "add", "minus": "remove", "pencil": "edit",
    "floppy": "save", "cog": "settings", "magnify": "search", "cross": "close",
    "tick": "check", "alert": "warning", "information": "info", "helpCircle": "help",
    "refreshCw": "refresh", "eye": "visibility", "eyeOff": "visibility_off",
    "padlock": "lock", "unlock": "lock_open", "downloadFile": "download",
    "uploadFile": "upload",
}

KEYWORDS = {
    "break", "case", "catch", "class", "const", "continue", "debugger", "default", "delete",
    "do", "else", "enum", "export", "extends", "false", "finally", "for", "function", "if",
    "import", "in", "instanceof", "new", "null", "return", "super", "switch", "this", "throw",
    "true", "try", "typeof", "var", "void", "while", "with", "yield", "let", "static", "as",
    "on", "property", "signal", "readonly", "alias", "required", "component", "pragma",
    "implements", "interface", "package", "private", "protected", "public", "of", "await",
}


def icon_table(path):
    font = TTFont(path, lazy=True)
    cmap = font.getBestCmap()
    glyph_to_char = {}
    for code, glyph in cmap.items():
        glyph_to_char.setdefault(glyph, code)
    table = {}
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for sub in lookup.SubTable:
            kind = lookup.LookupType
            if kind == 7:
                kind = sub.ExtensionLookupType
                sub = sub.ExtSubTable
            if kind != 4:
                continue
            for first, ligatures in sub.ligatures.items():
                for lig in ligatures:
                    parts = [first] + list(lig.Component)
                    chars = [glyph_to_char.get(g) for g in parts]
                    if None in chars:
                        continue
                    # Upper- and lower-case letters share glyphs; names are lower case.
                    name = "".join(chr(c) for c in chars).lower()
                    code = glyph_to_char.get(lig.LigGlyph)
                    if code is None or not re.fullmatch(r"[a-z0-9_]+", name):
                        continue
                    table.setdefault(name, code)
    return table


def property_name(name):
    return "_" + name if name[0].isdigit() else name


CPP_KEYWORDS = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "char", "const", "default", "delete", "do",
    "double", "else", "enum", "explicit", "export", "extern", "float", "for", "friend", "goto", "if",
    "inline", "int", "long", "mutable", "namespace", "new", "not", "operator", "or", "private",
    "protected", "public", "register", "return", "short", "signed", "sizeof", "static", "struct",
    "switch", "template", "this", "throw", "try", "typedef", "typeid", "typename", "union",
    "unsigned", "using", "virtual", "void", "volatile", "while", "xor", "signals", "slots", "emit",
    "class", "function", "package", "true", "false", "null",
}


def icon_entries(table):
    """The properties of FontIcons in order, as (name, code point), and the names left out."""
    entries = [(alias, table[target]) for alias, target in OLD_ALIASES.items()]
    skipped = []
    for name in sorted(table):
        prop = property_name(name)
        if prop in OLD_ALIASES or prop in KEYWORDS or prop in CPP_KEYWORDS:
            skipped.append(prop)
            continue
        entries.append((prop, table[name]))
    return entries, skipped


def write_atomically(out_path, lines):
    with open(out_path + ".tmp", "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    os.replace(out_path + ".tmp", out_path)


def write_header(entries, out_path):
    """A QObject whose constant properties are the icons: its meta-object is built at compile
    time, so no engine compiles or instantiates thousands of QML properties per window."""
    lines = ["#pragma once", "", "// Generated from the icon font at build time.", "",
             "#include <QObject>", "#include <QString>", "",
             "class FontIcons : public QObject", "{", "    Q_OBJECT"]
    for prop, _ in entries:
        lines.append(f"    Q_PROPERTY(QString {prop} READ get_{prop} CONSTANT FINAL)")
    lines += ["", "public:", "    using QObject::QObject;", ""]
    for prop, code in entries:
        lines.append(f'    static QString get_{prop}() {{ return QString::fromUcs4(U"\\U{code:08x}", 1); }}')
    lines += ["};", ""]
    write_atomically(out_path, lines)


def write_qmltypes(entries, out_path):
    """The singleton as the module's type description, so that qmllint and qmlcachegen know it:
    the type is registered from C++ at start-up (fonticonsregistration.cpp), not by the module."""
    lines = ["import QtQuick.tooling 1.2", "",
             "// Generated from the icon font at build time. For the QML tools only.", "",
             "Module {", "    Component {", '        file: "fonticons.h"', '        name: "FontIcons"',
             '        accessSemantics: "reference"', '        prototype: "QObject"',
             '        exports: ["Zelkor.UIComponents/FontIcons 1.0"]', "        isCreatable: false",
             "        isSingleton: true", "        exportMetaObjectRevisions: [256]"]
    for index, (prop, _) in enumerate(entries):
        lines.append(f'        Property {{ name: "{prop}"; type: "QString"; read: "get_{prop}"; '
                     f'index: {index}; isReadonly: true; isFinal: true }}')
    lines += ["    }", "}", ""]
    write_atomically(out_path, lines)


def main():
    font_path, out_path = sys.argv[1], sys.argv[2]
    entries, skipped = icon_entries(icon_table(font_path))
    write_header(entries, out_path)
    if len(sys.argv) > 3:
        write_qmltypes(entries, sys.argv[3])
    if skipped:
        print("fonticons: left out reserved names:", ", ".join(skipped))


if __name__ == "__main__":
    main()
