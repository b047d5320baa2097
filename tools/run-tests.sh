#!/usr/bin/env bash
# Installs what is missing, builds the dev preset (sanitizers on) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A short fuzzing pass when clang and libFuzzer are installed
# (bash tools/install-deps.sh --fuzz); fuzz/run runs them for longer. Before ctest, whose
# summary closes the output.
# It builds the app a second time with clang, so machines under 4 cores leave
# it to fuzz/run to keep the whole run short.
if [ "$jobs" -lt 4 ]; then
  echo "fuzzing skipped: $jobs cores (run bash fuzz/run for it)"
elif command -v clang++ >/dev/null && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  # A crash fails the run; a build that only clang refuses is reported and passed over.
  rc=0
  bash fuzz/run --seconds 3 --jobs "$jobs" || rc=$?
  if [ "$rc" -eq 3 ]; then echo "fuzzing skipped: the fuzz targets did not build with clang"; elif [ "$rc" -ne 0 ]; then exit "$rc"; fi
else
  echo "fuzzing skipped: clang and libFuzzer are not installed (bash tools/install-deps.sh --fuzz)"
fi
ctest --preset dev -j "$jobs"
