#!/usr/bin/env bash
# Builds the Debian package of the checkout (its files as they are, committed
# or not) with dpkg-buildpackage into build/deb/. Installs the packaging tools
# and the build dependencies it lacks. Prints the path of the .deb last.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
tools=(dpkg-dev debhelper fakeroot)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

out=build/deb
src=$out/src
rm -rf "$src"
rm -f "$out"/bramblecove*.deb "$out"/bramblecove*.ddeb "$out"/bramblecove_*.buildinfo "$out"/bramblecove_*.changes
mkdir -p "$src"
# The checkout's files without its build folders, and the packaging beside them.
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$src"
cp -r desktop/debian "$src/debian"
# debhelper moves HOME: keep using the compiler cache where there is one.
if command -v ccache >/dev/null; then
  CCACHE_DIR=$(ccache -k cache_dir)
  export CCACHE_DIR
  for conf in "${CCACHE_CONFIGPATH:-}" "$HOME/.config/ccache/ccache.conf"; do
    if [ -n "$conf" ] && [ -f "$conf" ]; then export CCACHE_CONFIGPATH=$conf; break; fi
  done
fi
# The packages land beside the source folder, in build/deb.
(cd "$src" && dpkg-buildpackage -us -uc -b -j"$(nproc 2>/dev/null || echo 2)")
ls "$PWD/$out"/bramblecove_*.deb
