#!/usr/bin/env bash
# Installs what is missing, builds the app (release preset, the app alone) and
# starts it in a window. Without a display it says so in one line, plays the
# built-in demo headless (every game once, a line for each) and exits; the
# demo's whole log is left in build/release/demo.log. Extra arguments go to
# the app as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target bramblecove
app=./build/release/app/bramblecove

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ] || [ "$#" -gt 0 ]; then
  exec "$app" "$@"
fi

log=build/release/demo.log
echo "no display (DISPLAY and WAYLAND_DISPLAY are unset): playing the built-in demo headless instead, log in $log"
set +e
"$app" --headless --autoplay --game all --fresh --mute 2>&1 | tee "$log" | grep --line-buffered '^autoplay: .* finished in'
code=${PIPESTATUS[0]}
set -e
if [ "$code" -ne 0 ]; then
  echo "the demo stopped with exit code $code; the end of its log:" >&2
  tail -n 20 "$log" >&2
fi
exit "$code"
