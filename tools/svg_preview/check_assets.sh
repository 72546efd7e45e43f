#!/usr/bin/env bash
# Check the game's pictures in assets/: every expected file exists, declares the
# expected width/height/viewBox, uses only what SDL2_image's SVG loader draws,
# stays under 60 KB and actually rasterises at its size.
# Usage: tools/svg_preview/check_assets.sh    (exit code 0 when all pass)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin=/tmp/svg_preview
if [ ! -x "$bin" ] || [ "$here/svg_preview.cpp" -nt "$bin" ]; then
    g++ -O1 "$here/svg_preview.cpp" $(pkg-config --cflags --libs sdl2 SDL2_image) -o "$bin" || exit 1
fi

# name  width  height
table="
die_bau 256 256
die_cua 256 256
die_tom 256 256
die_ca 256 256
die_ga 256 256
die_nai 256 256
result_bau 256 256
result_cua 256 256
result_tom 256 256
result_ca 256 256
result_ga 256 256
result_nai 256 256
result_empty 256 256
plate 640 640
bowl 680 680
btn_open 256 256
btn_shake 256 256
btn_vol_on 160 160
btn_vol_off 160 160
btn_back 160 160
menu_play 560 160
menu_fight 560 160
menu_watch 560 160
menu_sound_on 160 160
menu_sound_off 160 160
menu_exit 160 160
bet_board 1020 640
result_panel 1020 640
bg_game 1080 1920
bg_2019 1080 1920
bg_menu 1080 1920
deco_blossom 160 160
deco_coin 160 160
deco_lantern 160 220
walk_crab 128 128
walk_fish 128 128
walk_ga 128 128
"

pass=0; fail=0
bad() { echo "FAIL $1: $2"; fail=$((fail + 1)); }
tmp="$(mktemp -d)"
while read -r name w h; do
    [ -z "$name" ] && continue
    f="$root/assets/$name.svg"
    if [ ! -f "$f" ]; then bad "$name" "missing"; continue; fi
    ok=1
    head="<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"$w\" height=\"$h\" viewBox=\"0 0 $w $h\">"
    grep -qF "$head" "$f" || { bad "$name" "root element is not: $head"; ok=0; }
    if grep -qiE '<(text|use|clipPath|mask|filter|pattern|style|marker|image|tspan)[ >/]' "$f"; then
        bad "$name" "uses an element the game's SVG loader does not draw"; ok=0
    fi
    # gradient coordinates must be percentages or user-space numbers
    if grep -oE '<(linear|radial)Gradient [^>]*>' "$f" | grep -v 'userSpaceOnUse' | grep -qE ' (x1|y1|x2|y2|cx|cy|r|fx|fy)="[0-9.]+"'; then
        bad "$name" "gradient with bare fractions"; ok=0
    fi
    size=$(stat -c %s "$f")
    [ "$size" -lt 61440 ] || { bad "$name" "too big ($size bytes)"; ok=0; }
    if out=$("$bin" "$f" "$tmp/$name.png" 2>&1); then
        case "$out" in *"(${w}x${h})"*) ;; *) bad "$name" "rendered as: $out"; ok=0 ;; esac
    else
        bad "$name" "does not load: $out"; ok=0
    fi
    [ $ok = 1 ] && pass=$((pass + 1))
done <<< "$table"
# any other picture in assets/ must at least load and obey the loader's limits
for f in "$root"/assets/*.svg; do
    n="$(basename "$f" .svg)"
    grep -q "^$n " <<< "$table" && continue
    if grep -qiE '<(text|use|clipPath|mask|filter|pattern|style|marker|image|tspan)[ >/]' "$f"; then
        bad "$n" "uses an element the game's SVG loader does not draw"
    elif ! "$bin" "$f" "$tmp/$n.png" >/dev/null 2>&1; then
        bad "$n" "does not load"
    else
        pass=$((pass + 1))
    fi
done
rm -rf "$tmp"
echo "$pass passed, $fail failed"
[ $fail = 0 ]
