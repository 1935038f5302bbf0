#!/usr/bin/env bash
# From outside: on the desktop, with the activity's EnableAD on, a headless menu run that chooses level 1 and
# taps the reward chest quickly until it opens leaves the gold 500 higher, once; no video is asked for.
set -euo pipefail
bin="$1"
script="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
echo '{"EnableAD": true}' > "$dir/activity.json"
"$bin" settings --data-dir "$dir" set Gold int 25
"$bin" --headless --scene 0 --seconds 5 --input "$script" --data-dir "$dir" 2>/dev/null
fail() {
  echo "$1" >&2
  exit 1
}
[ "$("$bin" settings --data-dir "$dir" get Gold)" = 525 ] || fail "Gold is not 525"
[ "$("$bin" settings --data-dir "$dir" get Level)" = 1 ] || fail "Level is not 1"
echo ok
