#!/usr/bin/env bash
# Downloads a Debian source package into a folder (for the builds that cannot
# use the binary package as it is: another C++ standard library, WebAssembly).
# Adds deb-src entries for the machine's own archives when it has none.
#   tools/fetch-deb-source.sh PACKAGE DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PACKAGE DIR" >&2; exit 2; }
package=$1 dir=$2

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
SRC_LIST=/etc/apt/sources.list.d/bramblecove-src.sources
if [ ! -f "$SRC_LIST" ]; then
  tmp=$(mktemp)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$tmp"
  elif [ -f /etc/apt/sources.list ]; then
    # One-line form: each "deb URI SUITE COMPONENTS" becomes a deb822 stanza.
    awk '$1 == "deb" { printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $2, $3;
                       for (i = 4; i <= NF; i++) printf " %s", $i; printf "\n\n" }' /etc/apt/sources.list >"$tmp"
  fi
  if [ ! -s "$tmp" ]; then
    rm -f "$tmp"
    echo "fetch-deb-source: no apt sources to derive deb-src entries from" >&2
    exit 1
  fi
  $SUDO install -m 644 "$tmp" "$SRC_LIST"
  rm -f "$tmp"
  $SUDO apt-get update -qq
fi
mkdir -p "$dir"
cd "$dir"
if ! ls ./"${package}"_*.dsc >/dev/null 2>&1; then
  # As root apt cannot drop to its own user for a folder it cannot enter: say nothing of it.
  apt-get source --download-only -qq "$package" 2> >(grep -v "^W: Download is performed unsandboxed" >&2)
fi
