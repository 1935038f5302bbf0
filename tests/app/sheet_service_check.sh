#!/usr/bin/env bash
# From outside: the menu fetches the ad parameters from the loopback sheet service named in the data
# directory's sheet_service.json, then the script walks from the title into level 1, closes the intro and
# pauses once (at 2 s of a 3 s run).
#  - A workbook whose "ads" sheet gives "pause" rate 1 and delay 0: that pause records an advert, so the
#    stored time since the last advert is below the run's length.
#  - A garbage answer: the built-in rate 3 holds, the one pause records nothing, and the stored time stays
#    above its first-run 99999.
#  - A closed port: the fetches fail, the built-in rate holds, and the run still ends with exit 0.
# Each case checks that the pause was counted ("Adspause" 1), so a click that missed cannot pass for "no advert".
set -euo pipefail
bin="$1"
service="$2"
workbook="$3"
script="$4"
seconds=3
password="Ab3dE6gH"
work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
fail() {
  echo "$1" >&2
  for log in "$work"/*/service.log; do
    [ -f "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
  done
  exit 1
}

# Starts the service on a free port for the case directory $1 (more arguments go to the service) and
# points the case's data directory at it.
start_service() {
  local dir="$1"
  shift
  "$service" --workbook "$dir/workbook.json" --password "$password" --port 0 --port-file "$dir/port" "$@" \
    >"$dir/service.log" 2>&1 &
  pid=$!
  for _ in $(seq 200); do
    [ -s "$dir/port" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the sheet service ended before it listened"
    sleep 0.02
  done
  [ -s "$dir/port" ] || fail "the sheet service did not listen within 4 s"
  point_at "$dir" "$(cat "$dir/port")"
}
point_at() {
  printf '{"endpoint": "http://127.0.0.1:%s/exec", "password": "%s"}\n' "$2" "$password" \
    >"$1/data/sheet_service.json"
}
stop_service() {
  kill "$pid"
  wait "$pid" || true
  pid=""
}
new_case() {
  mkdir -p "$work/$1/data"
  cp "$workbook" "$work/$1/workbook.json"
  echo "$work/$1"
}
# Runs the menu with the script in the case's data directory; prints the exit code.
run() {
  local rc=0
  "$bin" --headless --scene 0 --seconds "$seconds" --input "$script" --data-dir "$1/data" 2>"$1/run.log" || rc=$?
  echo "$rc"
}
stored() { "$bin" settings --data-dir "$1/data" get "$2" || echo missing; }
requests() { grep -c '^POST /exec' "$1/service.log" || true; }

# Rate 1, delay 0: the shipped workbook with its "pause" row changed, under the book ids the menu names.
rate1="$(new_case rate1)"
sed -i 's/{"name": "pause", "rate": 3, "delay": 3.5}/{"name": "pause", "rate": 1, "delay": 0}/' "$rate1/workbook.json"
grep -q '{"name": "pause", "rate": 1, "delay": 0}' "$rate1/workbook.json" || fail "no \"pause\" row to change in $workbook"
start_service "$rate1"
rc="$(run "$rate1")"
stop_service
timer1="$(stored "$rate1" timerFromLastShow)"
[ "$rc" = 0 ] || fail "rate 1: exit $rc"
[ "$(requests "$rate1")" = 2 ] || fail "rate 1: the service saw $(requests "$rate1") requests, not the two workbooks"
[ "$(stored "$rate1" Adspause)" = 1 ] || fail "rate 1: Adspause is $(stored "$rate1" Adspause), not 1"
awk -v t="$timer1" -v s="$seconds" 'BEGIN { exit !(t >= 0 && t < s) }' ||
  fail "rate 1: timerFromLastShow=$timer1, expected below the run's $seconds s"

# A garbage answer: the built-in table stays.
garbage="$(new_case garbage)"
start_service "$garbage" --fault garbage
rc="$(run "$garbage")"
port="$(cat "$garbage/port")"
stop_service
timer2="$(stored "$garbage" timerFromLastShow)"
[ "$rc" = 0 ] || fail "garbage: exit $rc"
[ "$(requests "$garbage")" = 2 ] || fail "garbage: the service saw $(requests "$garbage") requests, not two"
[ "$(stored "$garbage" Adspause)" = 1 ] || fail "garbage: Adspause is $(stored "$garbage" Adspause), not 1"
awk -v t="$timer2" 'BEGIN { exit !(t > 99999) }' || fail "garbage: timerFromLastShow=$timer2, expected above 99999"

# A closed port: the one the garbage service listened on, stopped now.
closed="$(new_case closed)"
point_at "$closed" "$port"
rc="$(run "$closed")"
timer3="$(stored "$closed" timerFromLastShow)"
[ "$rc" = 0 ] || fail "closed port: exit $rc"
[ "$(stored "$closed" Adspause)" = 1 ] || fail "closed port: Adspause is $(stored "$closed" Adspause), not 1"
awk -v t="$timer3" 'BEGIN { exit !(t > 99999) }' || fail "closed port: timerFromLastShow=$timer3, expected above 99999"

echo "ok: timerFromLastShow after a ${seconds} s run: rate 1 $timer1, garbage $timer2, closed port $timer3"
