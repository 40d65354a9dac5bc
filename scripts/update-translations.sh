#!/usr/bin/env bash
# Brings the catalogues in i18n/ up to date with the translatable texts of the sources (qsTr in
# QML, tr and translate in C++): new texts come in unfinished, texts gone from the sources are
# dropped and the translations already written are kept. Run it after adding or changing a text,
# then translate what it added. The build only compiles the catalogues (lrelease).
#   common_<lang>.ts    the shared component library: modules/ and app/common/
#   halvoran_<lang>.ts  the application: qml/ and app/halvoran/
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
# The languages of File > Language; English is the source language, its catalogues stay empty.
languages=(de en es fr it ja ko pt ru zh)
for lang in "${languages[@]}"; do
    for catalogue in "common:modules app/common" "halvoran:qml app/halvoran"; do
        name=${catalogue%%:*}
        read -r -a folders <<< "${catalogue#*:}"
        "$lupdate" -silent -no-obsolete -locations none -extensions cpp,h,qml,js \
            -source-language en -target-language "$lang" \
            "${folders[@]}" -ts "i18n/${name}_${lang}.ts"
    done
done
