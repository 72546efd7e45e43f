#!/usr/bin/env bash
# Render every assets/*.svg to /tmp/preview/NAME.png and build one labelled
# contact sheet /tmp/preview/sheet.png with ImageMagick montage.
# Usage: tools/svg_preview/contact_sheet.sh [TILE_PX]   (default 256)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out=/tmp/preview
tile="${1:-256}"
bin=/tmp/svg_preview
mkdir -p "$out"
if [ ! -x "$bin" ] || [ "$here/svg_preview.cpp" -nt "$bin" ]; then
    g++ -O1 "$here/svg_preview.cpp" $(pkg-config --cflags --libs sdl2 SDL2_image) -o "$bin"
fi
pngs=()
for svg in "$root"/assets/*.svg; do
    name="$(basename "$svg" .svg)"
    "$bin" "$svg" "$out/$name.png" >/dev/null
    pngs+=("$out/$name.png")
done
montage -label '%t' "${pngs[@]}" -background '#5a5a5a' -fill white \
    -geometry "${tile}x${tile}+8+8" -tile 8x "$out/sheet.png"
echo "rendered ${#pngs[@]} pictures; sheet: $out/sheet.png"
