#!/usr/bin/env bash
# Kills the app with SIGKILL at random moments while it rewrites its store
# (--store-churn: two keys saved together every frame, besides what the app
# itself stores while it plays), N times (default 500) on one data folder.
# After every kill the store file must be valid, hold the counter and text of
# one and the same save, never go back before a save already seen, and the
# next start must read it without setting it aside.
#   tools/robustness/store-kill.sh [--build DIR] [N]
source "$(dirname "$0")/common.sh" "$@"
n=${ARGS[0]:-500}
data=$(mktemp -d)
log=$(mktemp)
last=0
bad=0
check() {
  python3 - "$data" "$last" <<'PY'
import json, sys, os
d, last = sys.argv[1], int(sys.argv[2])
p = os.path.join(d, "prefs.json")
if any(f.startswith("prefs.json.corrupt") for f in os.listdir(d)): print("set aside"); sys.exit(1)
if not os.path.exists(p): print(last); sys.exit(0)
try:
    v = json.load(open(p, encoding="utf-8"))["values"]
except Exception as e:
    print("unreadable: %s" % e); sys.exit(1)
c = v.get("churn_counter", {}).get("int", 0)
t = v.get("churn_text", {}).get("string", "")
if c < last: print("went back from %d to %d" % (last, c)); sys.exit(1)
if c and t != "churn:" + str(c) * (1 + c % 64): print("counter %d with the text of another save" % c); sys.exit(1)
print(c)
PY
}
for i in $(seq 1 "$n"); do
  "$DEV_APP" --headless --data "$data" --seed "$i" --store-churn --autoplay --game all >"$log" 2>&1 &
  pid=$!
  # Anywhere from start-up to well into the run.
  sleep "0.$(printf '%03d' $((RANDOM % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if grep -q "is not readable" "$log"; then echo "start $i found the store unreadable"; bad=$((bad + 1)); fi
  if ! now=$(check); then echo "after kill $i: $now"; bad=$((bad + 1)); rm -f "$data"/prefs.json.corrupt*; continue; fi
  last=$now
done
# One last start reads what the last kill left.
"$APP" --headless --data "$data" --frames 2 >"$log" 2>&1 || { echo "the last start failed"; bad=$((bad + 1)); }
grep -q "is not readable" "$log" && { echo "the last start found the store unreadable"; bad=$((bad + 1)); }
echo "store-kill: $n kills, last counter $last, $bad bad stores"
rm -rf "$data" "$log"
[ "$bad" -eq 0 ]
