#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the game need,
# only those that are missing. Needs root (or sudo) when anything is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  libbox2d-dev libsodium-dev nlohmann-json3-dev libqrencode-dev zbar-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
