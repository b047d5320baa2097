#!/usr/bin/env bash
# Soak: every game N times over (default 20) in one process under the
# sanitizers (build/dev: AddressSanitizer with LeakSanitizer at exit), then
# the resident size after each round.
#   tools/robustness/soak.sh [--build DIR] [LOOPS]
source "$(dirname "$0")/common.sh" "$@"
loops=${ARGS[0]:-20}
out=$(mktemp)
set +e
timeout -s KILL 7200 "$APP" --headless --fresh --seed 11 --autoplay --game all --loops "$loops" >"$out" 2>&1
rc=$?
set -e
grep 'autoplay: loop' "$out" || true
rep=$(sanitizer_report "$out")
r2=$(grep 'autoplay: loop 2 of' "$out" | grep -o 'resident [0-9.]*' | grep -o '[0-9.]*$' || true)
rl=$(grep "autoplay: loop $loops of" "$out" | grep -o 'resident [0-9.]*' | grep -o '[0-9.]*$' || true)
if [ -n "$r2" ] && [ -n "$rl" ]; then
  echo "resident after round 2: $r2 MiB, after round $loops: $rl MiB ($(awk -v a="$r2" -v b="$rl" 'BEGIN { printf "%+.1f", (b - a) * 100 / a }') %)"
fi
echo "soak: exit $rc${rep:+; $rep}; log $out"
[ $rc -eq 0 ] && [ -z "$rep" ]
