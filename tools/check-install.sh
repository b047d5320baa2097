#!/usr/bin/env bash
# The packaging checks, too slow for every commit. A release build installed
# into a temporary prefix: its launcher entry and metadata validated, the
# installed program searched for the build's paths, one game played by it from
# another folder, and the lobby drawn with every Korean font hidden from
# fontconfig (screenshots in build/check-install/no-korean-fonts/ to look at).
#   --deb   also: the Debian package built (tools/package-deb.sh), lintian run
#           on it (no errors allowed), installed with apt-get, the same game
#           played by the installed package, and the package removed again.
# Prints one line per check; exits 1 if any failed.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=0
[ "${1:-}" = "--deb" ] && deb=1
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target bramblecove manpage icons >/dev/null

work=$PWD/build/check-install
rm -rf "$work"
mkdir -p "$work/elsewhere"
prefix=$work/prefix
cmake --install build/release --prefix "$prefix" --strip >"$work/install.log"
game=Bramblecove_VuravuHouse
failed=0
check() {
  local what=$1
  shift
  if "$@" >"$work/last.log" 2>&1; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    tail -n 30 "$work/last.log"
    failed=1
  fi
}
plays() {  # plays BINARY: the game autoplayed from a folder of its own
  (cd "$work/elsewhere" && SDL_AUDIODRIVER=dummy "$1" --headless --autoplay --fresh --game "$game") >"$work/play.log" 2>&1 &&
    grep "autoplay: $game finished in" "$work/play.log"
}

check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/com.nuvra.bramblecove.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$prefix/share/metainfo/com.nuvra.bramblecove.metainfo.xml"
check "the manual page renders" bash -c "man --warnings -l '$prefix/share/man/man6/bramblecove.6' 2>&1 >/dev/null | (! grep .)"
check "no path of the source or build tree in the installed program" \
  bash -c "! grep -aoF -e '$PWD/' '$prefix/bin/bramblecove'"
check "the installed program plays $game from another folder" plays "$prefix/bin/bramblecove"

shots=$work/no-korean-fonts
check "without Korean fonts the lobby is drawn, Latin text in a Latin face" bash -c "
  cd '$work/elsewhere' && FONTCONFIG_FILE='$PWD/desktop/no-korean-fonts.conf' SDL_AUDIODRIVER=dummy \
    '$prefix/bin/bramblecove' --headless --fresh --lang en --autoplay --game $game --frames 300 \
    --screenshots '$shots' --screenshot-every 30 >'$work/fonts.log' 2>&1
  grep -c 'no font with Korean glyphs found' '$work/fonts.log' | grep -qx 1 && ls '$shots'/frame_000270.png"

if [ "$deb" -eq 1 ]; then
  package=$(bash tools/package-deb.sh 2>&1 | tee "$work/package.log" | tail -n 1)
  check "the Debian package is built" test -f "$package"
  for tool in lintian; do
    dpkg-query -W -f='${Status}' "$tool" 2>/dev/null | grep -q "install ok installed" ||
      { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$tool"; }
  done
  check "lintian shows no error" bash -c "lintian --fail-on error '$package' | tee /dev/stderr | (! grep '^E:')"
  if dpkg-query -W -f='${Status}' bramblecove 2>/dev/null | grep -q "install ok installed"; then
    echo "FAILED: bramblecove is installed on this machine already; not touching it"
    failed=1
  else
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    check "apt-get installs the package" $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package"
    check "the packaged program plays $game from another folder" plays /usr/games/bramblecove
    check "apt-get removes the package" $SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq bramblecove
  fi
fi
exit "$failed"
