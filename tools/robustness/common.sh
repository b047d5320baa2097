# Shared by the robustness scripts: --build DIR (default build/dev, the
# sanitizer preset), builds the app there and sets APP (and DEV_APP, the
# development build with --store-churn).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
BUILD=build/dev
ARGS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD=$2; shift 2 ;;
    *) ARGS+=("$1"); shift ;;
  esac
done
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  if [ "$BUILD" = build/dev ]; then cmake --preset dev >/dev/null; else cmake --preset dev -B "$BUILD" >/dev/null; fi
fi
cmake --build "$BUILD" -j "$(nproc 2>/dev/null || echo 2)" --target bramblecove bramblecove-dev >/dev/null
APP=$PWD/$BUILD/app/bramblecove
DEV_APP=$PWD/$BUILD/app/bramblecove-dev
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Sanitizer reports end the run with an error and name themselves in the output.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
sanitizer_report() { grep -E -m3 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: ' "$1" || true; }
