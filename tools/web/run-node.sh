#!/usr/bin/env bash
# Runs a Node script of the browser test or benchmark with playwright-core,
# installed from the npm registry once into a cache outside the source tree
# (keyed by tools/web/package.json). The browser is Debian's chromium.
#   tools/web/run-node.sh [--isolated] SCRIPT [ARGS...]
# --isolated: the script (its server and browsers with it) runs in a network
# namespace of its own with only loopback, so nothing it starts can reach
# past this machine (Chromium sends background requests, WebRTC multicasts).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
key=$(sha256sum "$here/package.json" | cut -c1-16)
modules=${XDG_CACHE_HOME:-$HOME/.cache}/baucua/node/$key
if [ ! -f "$modules/.complete" ]; then
  mkdir -p "$modules"
  cp "$here/package.json" "$modules/package.json"
  echo "installing playwright-core into $modules" >&2
  (cd "$modules" && npm install --no-audit --no-fund --loglevel=error >&2) ||
    { echo "baucua: npm install of playwright-core failed; check the network and the registry npm is set to use (npm config get registry)" >&2; exit 1; }
  touch "$modules/.complete"
fi
[ -x /usr/lib/chromium/chromium ] || { echo "baucua: no /usr/lib/chromium/chromium; run tools/web/install-deps.sh" >&2; exit 1; }
export NODE_PATH=$modules/node_modules
if [ "${1:-}" = "--isolated" ]; then
  shift
  map=""
  [ "$(id -u)" -eq 0 ] || map="--map-root-user"
  command -v ip >/dev/null || { echo "baucua: no ip command; run tools/web/install-deps.sh (iproute2)" >&2; exit 1; }
  exec unshare --net $map sh -c 'ip link set lo up && exec node "$@"' node "$@"
fi
exec node "$@"
