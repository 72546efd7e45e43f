#!/usr/bin/env bash
# The web build's deb-src entry follows the machine's own Debian 12 sources:
# tools/web/install-deps.sh --write-sources on fixture apt folders (a deb822
# .sources file and one-line .list files), with no network and no root.
#   tests/web_sources_test.sh INSTALL_DEPS_SCRIPT
set -uo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check WHAT EXPECTED-FILE ACTUAL-FILE
  if diff -u "$2" "$3" >"$work/diff"; then
    echo "ok   $1"
  else
    echo "FAIL $1"
    cat "$work/diff"
    failures=$((failures + 1))
  fi
}

# A mirror in deb822 form: a key file and an inline key, a disabled entry,
# another distribution's entry, a deb-src one, and the file the script
# itself writes (never copied).
apt=$work/mirror
mkdir -p "$apt/sources.list.d"
cat >"$apt/sources.list.d/debian.sources" <<'SRC'
# the local mirror
Types: deb
URIs: http://apt.lan/debian
Suites: bookworm bookworm-updates trixie
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://apt.lan/debian-security
Suites: bookworm-security
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb
URIs: http://apt.lan/off
Suites: bookworm
Components: main
Enabled: no

Types: deb
URIs: http://apt.lan/node
Suites: nodistro
Components: main
SRC
cat >"$apt/sources.list.d/baucua-web-src.sources" <<'SRC'
Types: deb-src
URIs: http://apt.lan/written-before
Suites: bookworm
Components: main
SRC
cat >"$apt/expected" <<'SRC'
Types: deb-src
URIs: http://apt.lan/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://apt.lan/debian-security
Suites: bookworm-security
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----
SRC
"$script" --write-sources "$apt" "$work/out.sources" || failures=$((failures + 1))
check "a deb822 mirror: its Debian 12 entries, with their keys" "$apt/expected" "$work/out.sources"

# The one-line form, in sources.list and sources.list.d, with options.
apt=$work/lines
mkdir -p "$apt/sources.list.d"
cat >"$apt/sources.list" <<'SRC'
# deb http://apt.lan/commented bookworm main
deb [arch=amd64 signed-by=/etc/apt/keyrings/lan.gpg] http://apt.lan/debian bookworm main non-free-firmware
deb-src http://apt.lan/debian bookworm main
deb http://apt.lan/debian bullseye main
SRC
cat >"$apt/sources.list.d/updates.list" <<'SRC'
deb [ signed-by=/etc/apt/keyrings/lan.gpg ] http://apt.lan/debian bookworm-updates main  # updates
deb http://apt.lan/plain bookworm-backports main
SRC
cat >"$apt/expected" <<'SRC'
Types: deb-src
URIs: http://apt.lan/debian
Suites: bookworm
Components: main non-free-firmware
Signed-By: /etc/apt/keyrings/lan.gpg

Types: deb-src
URIs: http://apt.lan/debian
Suites: bookworm-updates
Components: main
Signed-By: /etc/apt/keyrings/lan.gpg

Types: deb-src
URIs: http://apt.lan/plain
Suites: bookworm-backports
Components: main
SRC
"$script" --write-sources "$apt" "$work/out.sources" || failures=$((failures + 1))
check "one-line entries: each Debian 12 one, with its signed-by" "$apt/expected" "$work/out.sources"

# No Debian 12 entry: one line that says what to do, status 1, no file.
apt=$work/none
mkdir -p "$apt/sources.list.d"
echo "deb http://apt.lan/debian bullseye main" >"$apt/sources.list"
if "$script" --write-sources "$apt" "$work/none.sources" 2>"$work/err"; then
  echo "FAIL no Debian 12 entry: the script went on"
  failures=$((failures + 1))
elif [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "no Debian 12 (bookworm) deb entry" "$work/err" &&
     [ ! -e "$work/none.sources" ]; then
  echo "ok   no Debian 12 entry: one line, and no file"
else
  echo "FAIL no Debian 12 entry: $(cat "$work/err")"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "baucua: $failures check(s) of the deb-src entry failed"; exit 1; }
