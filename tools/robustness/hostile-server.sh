#!/usr/bin/env bash
# The whole app against each hostile scenario of the embedded server stand-in,
# with the shipped settings (a dripping server is given up on after the real
# 15 s time-out). Each run plays one game: it must exit 0 having played it
# (so the lobby became usable), with no sanitizer report.
#   tools/robustness/hostile-server.sh [--build DIR] [--game NAME]
# Prints one line per scenario: exit code, wall time, peak resident size.
source "$(dirname "$0")/common.sh" "$@"
game=GuessWho
set -- "${ARGS[@]+"${ARGS[@]}"}"
while [ $# -gt 0 ]; do case "$1" in --game) game=$2; shift 2 ;; *) shift ;; esac; done
log=$(mktemp -d)
failed=0
printf '%-18s %4s %8s %10s  %s\n' scenario exit wall_s peak_MiB result
for s in normal reset_mid_body drip huge_body invalid_utf8 deep_json hostile_pictures server_error malformed_json; do
  out=$log/$s.log
  start=$(date +%s.%N)
  set +e
  timeout -s KILL 300 \
    "$APP" --headless --fresh --seed 7 --autoplay --game "$game" --server "embedded:$s" >"$out" 2>&1
  rc=$?
  set -e
  wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  peak=$(grep -o 'stopping after .*peak [0-9.]*' "$out" | grep -o '[0-9.]*$' || echo -)
  result=ok
  if [ $rc -ne 0 ]; then result="exit $rc"; fi
  if ! grep -q "finished in" "$out"; then result="$result; no game played"; fi
  rep=$(sanitizer_report "$out"); if [ -n "$rep" ]; then result="$result; $rep"; fi
  [ "$result" = ok ] || failed=1
  printf '%-18s %4s %8.1f %10s  %s\n' "$s" "$rc" "$wall" "$peak" "$result"
done
echo "logs in $log"
exit $failed
