#!/usr/bin/env bash
# Puts the application's font files into third_party/fonts (never committed) under the names the
# fonts resource uses. Debian's font packages (scripts/packages.txt) give Inter, Inconsolata,
# JetBrains Mono, B612 and Roboto; the icon fonts, Exo 2 and Roboto Mono are not in Debian and come
# from the npm registry at the versions pinned below, as WOFF2 that fontTools turns into plain
# TrueType. Does nothing when every file is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${ZK_FONTS_DIR:-$here/../third_party/fonts}
mkdir -p "$out"
out=$(cd "$out" && pwd)

material_symbols=material-symbols@0.50.0
material_icons=material-icons@1.13.14
exo2=@fontsource-variable/exo-2@5.3.0
roboto_mono=@fontsource-variable/roboto-mono@5.3.1

# target name <- Debian file
debian_fonts=(
    "Inter-VariableFont_opsz,wght.ttf=/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf"
    "Inter-Italic-VariableFont_opsz,wght.ttf=/usr/share/fonts/truetype/inter-vf/Inter-italic.var.ttf"
    # Debian ships Inconsolata and JetBrains Mono as static faces; the resource names stay.
    "Inconsolata-VariableFont_wdth,wght.ttf=/usr/share/fonts/truetype/inconsolata/Inconsolata.otf"
    "JetBrainsMono-VariableFont_wght.ttf=/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf"
    "JetBrainsMono-Italic-VariableFont_wght.ttf=/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Italic.ttf"
    "B612-Regular.otf=/usr/share/fonts/opentype/b612/B612-Regular.otf"
    "B612-Bold.otf=/usr/share/fonts/opentype/b612/B612-Bold.otf"
    "B612-Italic.otf=/usr/share/fonts/opentype/b612/B612-Italic.otf"
    "B612-BoldItalic.otf=/usr/share/fonts/opentype/b612/B612-BoldItalic.otf"
    "B612Mono-Regular.otf=/usr/share/fonts/opentype/b612/B612Mono-Regular.otf"
    "B612Mono-Bold.otf=/usr/share/fonts/opentype/b612/B612Mono-Bold.otf"
    "B612Mono-Italic.otf=/usr/share/fonts/opentype/b612/B612Mono-Italic.otf"
    "B612Mono-BoldItalic.otf=/usr/share/fonts/opentype/b612/B612Mono-BoldItalic.otf"
    "Roboto-Regular.ttf=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf"
    "Roboto-Bold.ttf=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf"
    "Roboto-Italic.ttf=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Italic.ttf"
    "Roboto-BoldItalic.ttf=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-BoldItalic.ttf"
    "Roboto-Light.ttf=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Light.ttf"
    "Roboto-Medium.ttf=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf"
)
# target name <- package:path inside the package tarball
npm_fonts=(
    "MaterialSymbolsOutlined.ttf=$material_symbols:package/material-symbols-outlined.woff2"
    "MaterialIconsOutlined-Regular.otf=$material_icons:package/iconfont/material-icons-outlined.woff2"
    "Exo2-VariableFont_wght.ttf=$exo2:package/files/exo-2-latin-wght-normal.woff2"
    "Exo2-Italic-VariableFont_wght.ttf=$exo2:package/files/exo-2-latin-wght-italic.woff2"
    "RobotoMono-VariableFont_wght.ttf=$roboto_mono:package/files/roboto-mono-latin-wght-normal.woff2"
    "RobotoMono-Italic-VariableFont_wght.ttf=$roboto_mono:package/files/roboto-mono-latin-wght-italic.woff2"
)

missing=0
for entry in "${debian_fonts[@]}" "${npm_fonts[@]}"; do
    [ -s "$out/${entry%%=*}" ] || missing=1
done
[ "$missing" -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Debian's npm conflicts with other Node.js builds that bring their own npm: use one if present.
if ! command -v npm >/dev/null; then
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends npm
fi

for entry in "${debian_fonts[@]}"; do
    name=${entry%%=*}
    src=${entry#*=}
    if [ ! -s "$src" ]; then
        echo "fetch-fonts: $src is missing; install the font packages of scripts/packages.txt" >&2
        exit 1
    fi
    cp "$src" "$out/$name"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for entry in "${npm_fonts[@]}"; do
    name=${entry%%=*}
    spec=${entry#*=}
    pkg=${spec%%:*}
    member=${spec#*:}
    dir="$work/$(echo "$pkg" | tr '/@' '__')"
    if [ ! -d "$dir" ]; then
        mkdir -p "$dir"
        (cd "$dir" && npm pack --silent "$pkg" >/dev/null)
        tar -xzf "$dir"/*.tgz -C "$dir"
    fi
    # Debian's own interpreter: the fontTools and Brotli modules are its packages.
    /usr/bin/python3 - "$dir/$member" "$out/$name.tmp" <<'PY'
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
font.flavor = None
font.save(sys.argv[2])
PY
    mv "$out/$name.tmp" "$out/$name"
done
echo "fetch-fonts: fonts are in $out"
