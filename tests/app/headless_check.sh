#!/usr/bin/env bash
# From outside: a headless level-1 run whose script closes the intro prompt pays the first minute's income
# only once the clock has passed 01:00, and the settings command reads the result back.
set -euo pipefail
bin="$1"
script="$2"
check() {
  local seconds="$1" gold="$2"
  local dir
  dir="$(mktemp -d)"
  trap 'rm -rf "$dir"' RETURN
  "$bin" --headless --scene 1 --level 1 --seconds "$seconds" --input "$script" --data-dir "$dir" 2>/dev/null
  local got_gold got_seen
  got_gold="$("$bin" settings --data-dir "$dir" get Gold)"
  got_seen="$("$bin" settings --data-dir "$dir" get TStartGame)"
  if [ "$got_gold" != "$gold" ] || [ "$got_seen" != "1" ]; then
    echo "after $seconds s: Gold=$got_gold TStartGame=$got_seen, expected Gold=$gold TStartGame=1" >&2
    exit 1
  fi
  if "$bin" settings --data-dir "$dir" get NoSuchKey >/dev/null; then
    echo "a missing key must exit non-zero" >&2
    exit 1
  fi
}
check 61.5 50  # closed at 0.5 s, then 61 s of play
check 59.5 0   # 59 s of play: no income yet
echo ok
