#!/usr/bin/env bash
# Remakes the README screenshots under a private Xvfb:
# tools/screenshots/make.sh [BUILD_DIR]. Each run plays on a fresh table in
# a temporary state folder; the dice are random, so the pictures differ.
# Every view in Vietnamese into docs/, and in English into docs/en/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
bin="${1:-$root/build}/baucua"
state="$(mktemp -d)"
# A display of our own: the first free one from :97.
n=97
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 960x960x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$state"' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
export DISPLAY=":$n" SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$state/data"
mkdir -p "$root/docs/en"
for lang in vi en; do
  out="$root/docs"
  [ "$lang" = vi ] || out="$root/docs/$lang"
  shot() {  # NAME SCENE [SCRIPT [SIZE]]: upright 540x960 unless a size is given
    local script=()
    [ -n "${3:-}" ] && script=(--script "$here/$3.txt")
    "$bin" --scene "$2" --size "${4:-540x960}" --lang "$lang" "${script[@]}" --screenshot "$out/$1.png" \
      --state-dir "$state/$lang-$1"
  }
  shot menu MenuScene
  shot gameplay-open GamePlay gameplay-open
  shot 20192020-closed 20192020 20192020-closed
  for name in 20192020-open 20192020-stakes 20192020-settled check-view; do shot "$name" 20192020 "$name"; done
  # The watch view, the room's panel and a guest's screen (the desktop has no
  # wires to other phones, so these show what it says instead).
  shot watch WatchScene
  shot room-panel 20192020 room-panel
  shot guest GuestScene
  # Sideways: the same tables on a screen wider than tall.
  shot menu-wide MenuScene "" 960x540
  shot gameplay-open-wide GamePlay gameplay-open 960x540
  for name in 20192020-stakes 20192020-settled; do shot "$name-wide" 20192020 "$name" 960x540; done
done
