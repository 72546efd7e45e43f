#!/usr/bin/env bash
# Remakes the README screenshots of the bet board under a private Xvfb:
# tools/screenshots/make.sh [BUILD_DIR]. Each run plays on a fresh table in
# a temporary state folder; the dice are random, so the gains differ.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
bin="${1:-$root/build}/baucua"
state="$(mktemp -d)"
trap 'rm -rf "$state"' EXIT
for name in 20192020-open 20192020-stakes 20192020-settled; do
  rm -rf "$state/$name"
  xvfb-run -a -s "-screen 0 540x960x24" "$bin" --scene 20192020 --size 540x960 \
    --script "$here/$name.txt" --screenshot "$root/docs/$name.png" --state-dir "$state/$name"
done
