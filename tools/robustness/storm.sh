#!/usr/bin/env bash
# Input storm: N random events (default 200000) across every scene for each
# seed (default 1 2 3), then the autoplay plays every game in the same process.
# Needs a clean exit, every game finished and no sanitizer report.
#   tools/robustness/storm.sh [--build DIR] [--events N] [SEED...]
source "$(dirname "$0")/common.sh" "$@"
events=200000
seeds=()
set -- "${ARGS[@]+"${ARGS[@]}"}"
while [ $# -gt 0 ]; do case "$1" in --events) events=$2; shift 2 ;; *) seeds+=("$1"); shift ;; esac; done
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
log=$(mktemp -d)
failed=0
for s in "${seeds[@]}"; do
  out=$log/seed-$s.log
  set +e
  timeout -s KILL 3600 "$APP" --headless --fresh --seed "$s" --monkey "$events" --autoplay --game all >"$out" 2>&1
  rc=$?
  set -e
  sent=$(grep -o 'monkey: [0-9]* events sent (' "$out" | grep -o '[0-9]*' | head -1)
  games=$(grep -c 'finished in' "$out" || true)
  rep=$(sanitizer_report "$out")
  result=ok
  [ $rc -eq 0 ] || result="exit $rc"
  [ "${sent:-0}" = "$events" ] || result="$result; storm cut short at ${sent:-0}"
  [ "$games" -ge 5 ] || result="$result; $games games finished"
  [ -z "$rep" ] || result="$result; $rep"
  [ "$result" = ok ] || failed=1
  echo "seed $s: ${sent:-0} events, $games games finished afterwards: $result"
done
echo "logs in $log"
exit $failed
