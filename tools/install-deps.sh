#!/usr/bin/env bash
# Installs the Debian 12 packages that the named parts of the work need,
# only those that are missing. Needs root (or sudo) when anything is missing.
# Usage: tools/install-deps.sh [run] [test] [bench]   (default: run)
#   run    build and play the game
#   test   the test suite (GoogleTest; Xvfb for the window tests; zbarimg for QR codes;
#          strace to kill the game at chosen writes)
#   bench  the benchmarks (Google Benchmark; Xvfb and GNU time for the window's)
set -euo pipefail

run=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  libbox2d-dev libsodium-dev nlohmann-json3-dev libqrencode-dev
)
test=(libgtest-dev xvfb zbar-tools strace)
bench=(libbenchmark-dev xvfb time)

[ $# -eq 0 ] && set -- run
packages=("${run[@]}")
for part in "$@"; do
  case "$part" in
    run) ;;
    test) packages+=("${test[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    *) echo "tools/install-deps.sh: unknown part \"$part\" (run, test or bench)" >&2; exit 2 ;;
  esac
done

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
