#!/usr/bin/env bash
# From outside: SIGTERM or SIGINT to a running headless level-1 run ends it the ordinary way. The script
# closes the intro and starts the owned speed-up booster; after the signal the booster is stored as spent
# and the advert scheduler has stored its time since the last advert (it began at 10 s), which only happens
# when the scene is unloaded with its hooks. The exit code is 128 + the signal's number.
set -euo pipefail
set -m  # background jobs keep the default SIGINT (a shell without job control would ignore it for them)
bin="$1"
script="$2"
check() {
  local signal="$1" code="$2"
  local dir pid rc=0
  dir="$(mktemp -d)"
  trap 'rm -rf "$dir"' RETURN
  "$bin" settings --data-dir "$dir" set speedUp int 1
  "$bin" settings --data-dir "$dir" set timerFromLastShow float 10
  "$bin" --headless --scene 1 --level 1 --seconds 100000 --input "$script" --data-dir "$dir" 2>/dev/null &
  pid=$!
  # The intro's flag is stored once the run is playing; give the script's booster a moment after it.
  for _ in $(seq 600); do
    [ "$("$bin" settings --data-dir "$dir" get TStartGame 2>/dev/null)" = 1 ] && break
    sleep 0.1
  done
  sleep 0.5
  kill -s "$signal" "$pid"
  wait "$pid" || rc=$?
  local booster timer
  booster="$("$bin" settings --data-dir "$dir" get speedUp)"
  timer="$("$bin" settings --data-dir "$dir" get timerFromLastShow)"
  if [ "$rc" != "$code" ] || [ "$booster" != 0 ] || ! awk -v t="$timer" 'BEGIN { exit !(t > 10 && t < 99999) }'; then
    echo "after $signal: exit $rc, speedUp=$booster, timerFromLastShow=$timer;" \
         "expected exit $code, speedUp=0, timerFromLastShow above 10" >&2
    exit 1
  fi
}
check TERM 143
check INT 130
echo ok
