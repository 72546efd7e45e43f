#!/usr/bin/env bash
# Installs the Debian 12 packages the browser build and its test need (only
# those that are missing), and a deb-src entry so that the libraries can be
# built from Debian's own sources. Needs root (or sudo) when anything is
# missing.
set -euo pipefail

packages=(
  emscripten chromium
  dpkg-dev autoconf automake libtool autopoint
  fonttools librsvg2-bin imagemagick fonts-dejavu-core
  cmake make python3 gzip qrencode iproute2
)
sources=/etc/apt/sources.list.d/baucua-web-src.sources

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

updated=false
if [ ! -f "$sources" ]; then
  echo "adding $sources (Debian 12 source packages)"
  $sudo tee "$sources" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  $sudo apt-get update -qq
  updated=true
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm: Debian's nodejs and npm, unless a node that carries its own
# npm is installed already (Debian's npm conflicts with those).
if ! command -v npm >/dev/null; then
  for p in nodejs npm; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
$updated || $sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
