#!/usr/bin/env bash
# Builds and tests the project in each standard configuration, each in its own
# tree under build/matrix/, as a packager would build it (plain CMake, no preset):
#   gcc-release  gcc-debug  gcc-relwithdebinfo  gcc-minsizerel   (GCC, libstdc++)
#   clang-relwithdebinfo                                          (clang, libc++)
#   tools/matrix.sh [--jobs N] [--remove-passed] [LEG...]   (default: every leg)
# --remove-passed deletes a leg's tree once it has passed (small disks).
# Prints one line per leg and exits 1 when any leg failed; logs are in
# build/matrix/<leg>.log. The clang leg needs clang and libc++
# (bash tools/install-deps.sh --clang).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
legs=()
remove=0
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=$2; shift 2 ;;
    --remove-passed) remove=1; shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) legs+=("$1"); shift ;;
  esac
done
all=(gcc-release gcc-debug gcc-relwithdebinfo gcc-minsizerel clang-relwithdebinfo)
if [ ${#legs[@]} -eq 0 ]; then legs=("${all[@]}"); fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p build/matrix

failed=0
for leg in "${legs[@]}"; do
  compiler=${leg%%-*}
  case "${leg#*-}" in
    release) type=Release ;;
    debug) type=Debug ;;
    relwithdebinfo) type=RelWithDebInfo ;;
    minsizerel) type=MinSizeRel ;;
    *) echo "matrix: unknown leg '$leg' (one of: ${all[*]})" >&2; exit 2 ;;
  esac
  args=(-G Ninja -DCMAKE_BUILD_TYPE="$type" -DBRAMBLE_WARNINGS_AS_ERRORS=ON)
  case "$compiler" in
    gcc) env=(CC=gcc CXX=g++) ;;
    clang)
      if ! command -v clang++ >/dev/null; then
        printf '%-22s skipped: clang is not installed (bash tools/install-deps.sh --clang)\n' "$leg"
        continue
      fi
      env=(CC=clang CXX=clang++)
      # Debian builds GoogleTest, cpp-httplib and Google Benchmark against
      # libstdc++: GoogleTest from its sources, httplib as its single header
      # (from Debian's source package), no benchmarks.
      httplib=$PWD/build/matrix/deps/httplib
      if [ ! -f "$httplib/httplib.h" ]; then
        src=build/matrix/deps/src
        bash tools/fetch-deb-source.sh cpp-httplib "$src" >/dev/null
        rm -rf "$src"/cpp-httplib-*/
        (cd "$src" && dpkg-source --no-check -x cpp-httplib_*.dsc >/dev/null)
        mkdir -p "$httplib"
        cp "$src"/cpp-httplib-*/httplib.h "$httplib/"
      fi
      args+=(-DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DBRAMBLE_BUILD_BENCH=OFF
             -DBRAMBLE_GTEST_SOURCE_DIR=/usr/src/googletest -DBRAMBLE_HTTPLIB_INCLUDE_DIR="$httplib")
      ;;
    *) echo "matrix: unknown compiler in '$leg'" >&2; exit 2 ;;
  esac
  dir=build/matrix/$leg
  log=build/matrix/$leg.log
  start=$SECONDS
  result=passed
  {
    env "${env[@]}" cmake -S . -B "$dir" "${args[@]}" &&
      cmake --build "$dir" -j "$jobs" &&
      ctest --test-dir "$dir" -j "$jobs" --output-on-failure
  } >"$log" 2>&1 || result="FAILED (log: $log)"
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)
  printf '%-22s %s in %ds%s\n' "$leg" "$result" $((SECONDS - start)) "${summary:+; $summary}"
  if [ "$result" != passed ]; then failed=1; elif [ "$remove" = 1 ]; then rm -rf "$dir"; fi
done
exit "$failed"
