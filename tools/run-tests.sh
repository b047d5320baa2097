#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the two
# configurations that count: the release preset as users build it
# (tools/run-app.sh), and the sanitizer build (the dev preset: AddressSanitizer
# and UndefinedBehaviorSanitizer, stopping at the first report). Both use the
# content built once by the release tree. Warnings are errors.
#   --only release|dev   build and test one of the two (quicker while working)
#   ARGS after --        passed to ctest (for example -- -R SceneFlow)
#   BRAMBLE_JOBS=N       build and test jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
only=""
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --only) only=$2; shift 2 ;;
    --) shift; ctest_args=("$@"); break ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "run-tests.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
case "$only" in ""|release|dev) ;; *) echo "run-tests.sh: --only takes release or dev" >&2; exit 2 ;; esac

bash tools/install-deps.sh
jobs=${BRAMBLE_JOBS:-$(nproc 2>/dev/null || echo 2)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake --preset release -DBRAMBLE_WARNINGS_AS_ERRORS=ON >/dev/null
# Benchmarks measure the release build; under the sanitizers they would only cost build time.
cmake --preset dev -DBRAMBLE_WARNINGS_AS_ERRORS=ON -DBRAMBLE_CONTENT_BUILD_DIR="$PWD/build/release" \
  -DBRAMBLE_BUILD_BENCH=OFF >/dev/null
if [ "$only" != dev ]; then
  cmake --build --preset release -j "$jobs"
fi
if [ "$only" != release ]; then
  cmake --build --preset dev -j "$jobs"
fi

# A short fuzzing pass when clang and libFuzzer are installed
# (bash tools/install-deps.sh --fuzz); fuzz/run runs them for longer. It builds
# the app a second time with clang, so machines under 4 cores leave it to
# fuzz/run to keep the whole run short.
if [ -n "$only" ]; then
  :
elif [ "$jobs" -lt 4 ]; then
  echo "fuzzing skipped: $jobs cores (run bash fuzz/run for it)"
elif command -v clang++ >/dev/null && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  # A crash fails the run; a build that only clang refuses is reported and passed over.
  rc=0
  bash fuzz/run --seconds 3 --jobs "$jobs" || rc=$?
  if [ "$rc" -eq 3 ]; then echo "fuzzing skipped: the fuzz targets did not build with clang"; elif [ "$rc" -ne 0 ]; then exit "$rc"; fi
else
  echo "fuzzing skipped: clang and libFuzzer are not installed (bash tools/install-deps.sh --fuzz)"
fi

# The clang and libc++ build (the standard library of the browser build) on
# machines that can afford a third build; tools/matrix.sh runs every leg.
if [ -z "$only" ] && [ "$jobs" -ge 4 ]; then
  bash tools/install-deps.sh --clang
  bash tools/matrix.sh --jobs "$jobs" --remove-passed clang-relwithdebinfo || failed_matrix=1
fi

# Both configurations run to the end, so one failing does not hide the other's result.
failed=()
for preset in release dev; do
  if [ -n "$only" ] && [ "$only" != "$preset" ]; then continue; fi
  echo "== tests: $preset"
  # The slow whole-app runs (replays) once, in the build users run.
  skip=()
  if [ "$preset" = dev ]; then skip=(-LE slow); fi
  # GCC 12's AddressSanitizer can fail at random to place its shadow memory
  # when the kernel randomises addresses with many bits; the sanitizer tree's
  # programs run with randomisation off where the system allows it.
  norandom=()
  if [ "$preset" = dev ] && setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
  "${norandom[@]}" ctest --preset "$preset" -j "$jobs" "${skip[@]}" "${ctest_args[@]}" || failed+=("$preset")
done
if [ "${failed_matrix:-0}" = 1 ]; then failed+=("clang-relwithdebinfo (build/matrix/clang-relwithdebinfo.log)"); fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "run-tests.sh: tests failed in: ${failed[*]}" >&2
  exit 1
fi
echo "run-tests.sh: all tests passed (${only:-release and dev})"
