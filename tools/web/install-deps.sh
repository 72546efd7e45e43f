#!/usr/bin/env bash
# Installs the Debian 12 packages the browser build and its test need (only
# those that are missing), and a deb-src entry so that the libraries can be
# built from Debian's own sources. Needs root (or sudo) when anything is
# missing.
#   tools/web/install-deps.sh
#   tools/web/install-deps.sh --write-sources APT_DIR FILE
# The deb-src entry copies the machine's own Debian 12 entries (their
# addresses, suites, components and keys), so that it follows a local
# mirror; it is written once, when missing. The second form only writes
# that entry, for the sources under APT_DIR (/etc/apt), into FILE.
set -euo pipefail

# Prints, as deb822 stanzas of Types deb-src, every enabled `deb` entry of
# the sources under $1 (sources.list, sources.list.d/*.list and *.sources)
# with its Debian 12 suites (bookworm, bookworm-*), keeping its URIs,
# components and Signed-By; prints nothing when there is none.
debian12_sources() {
  local dir=$1 f
  for f in "$dir/sources.list" "$dir"/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '
      { sub(/#.*/, "") }
      $1 != "deb" { next }
      {
        signed = ""; i = 2
        if ($2 ~ /^\[/) {
          opts = ""
          for (; i <= NF; ++i) { opts = opts " " $i; if ($i ~ /\]$/) { ++i; break } }
          gsub(/[][]/, " ", opts)
          n = split(opts, o, " ")
          for (k = 1; k <= n; ++k) if (o[k] ~ /^signed-by=/) signed = substr(o[k], 11)
        }
        uri = $i; suite = $(i + 1); comps = ""
        for (k = i + 2; k <= NF; ++k) comps = comps (comps == "" ? "" : " ") $k
        if (suite !~ /^bookworm(-[a-z]+)?$/ || comps == "") next
        printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uri, suite, comps
        if (signed != "") printf "Signed-By: %s\n", signed
        print ""
      }' "$f"
  done
  for f in "$dir"/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$(basename "$f")" != baucua-web-src.sources ] || continue
    awk '
      function flush(   n, s, k, suites, key) {
        if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
          n = split(field["suites"], s, " "); suites = ""
          for (k = 1; k <= n; ++k) if (s[k] ~ /^bookworm(-[a-z]+)?$/) suites = suites (suites == "" ? "" : " ") s[k]
          if (suites != "" && field["uris"] != "" && field["components"] != "") {
            printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", field["uris"], suites, field["components"]
            key = field["signed-by"]
            if (key != "") printf "Signed-By:%s%s\n", substr(key, 1, 1) == "\n" ? "" : " ", key
            print ""
          }
        }
        delete field; types = ""; enabled = ""; last = ""
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { if (last != "") field[last] = field[last] "\n" $0; next }   # a value on more lines (an inline key)
      {
        name = tolower(substr($0, 1, index($0, ":") - 1)); value = substr($0, index($0, ":") + 1)
        gsub(/^[ \t]+|[ \t]+$/, "", value)
        field[name] = value; last = name
        if (name == "types") types = value
        if (name == "enabled") enabled = value
      }
      END { flush() }' "$f"
  done
}

# Writes the deb-src entry for the sources under $1 into $2.
write_sources() {
  local entry
  entry=$(debian12_sources "$1")
  if [ -z "$entry" ]; then
    echo "baucua: no Debian 12 (bookworm) deb entry in $1/sources.list or $1/sources.list.d/;" \
      "add the Debian 12 archive, or your mirror of it, there first" >&2
    return 1
  fi
  printf '%s\n' "$entry" | $sudo tee "$2" >/dev/null
}

sudo=""
if [ "${1:-}" = --write-sources ]; then
  [ $# -eq 3 ] || { echo "usage: tools/web/install-deps.sh --write-sources APT_DIR FILE" >&2; exit 2; }
  write_sources "$2" "$3"
  exit
fi

packages=(
  emscripten chromium
  dpkg-dev autoconf automake libtool autopoint gcc libc6-dev
  fonttools librsvg2-bin imagemagick fonts-dejavu-core node-terser
  cmake make python3 gzip qrencode zbar-tools iproute2
)
sources=/etc/apt/sources.list.d/baucua-web-src.sources

[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

updated=false
if [ ! -f "$sources" ]; then
  echo "adding $sources (Debian 12 source packages, from this machine's Debian 12 sources)"
  write_sources /etc/apt "$sources"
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
