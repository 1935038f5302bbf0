#!/usr/bin/env bash
# From outside: in a fresh data directory with 600 gold, a headless menu run whose script opens the shop and
# clicks the speed-up's buy control, then the silence's, buys the first only (100 gold is too little for the
# second), and the settings command reads the result back.
set -euo pipefail
bin="$1"
script="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" settings --data-dir "$dir" set Gold int 600
"$bin" --headless --scene 0 --seconds 3 --input "$script" --data-dir "$dir" 2>/dev/null
fail() {
  echo "$1" >&2
  exit 1
}
[ "$("$bin" settings --data-dir "$dir" get Gold)" = 100 ] || fail "Gold is not 100"
[ "$("$bin" settings --data-dir "$dir" get speedUp)" = 1 ] || fail "speedUp is not 1"
[ "$("$bin" settings --data-dir "$dir" get Adsbuyitem)" = 1 ] || fail "Adsbuyitem is not 1"
if "$bin" settings --data-dir "$dir" get silent >/dev/null; then fail "silence was sold on 100 gold"; fi
[ "$("$bin" settings --data-dir "$dir" get MenuWindowN)" = 0 ] || fail "MenuWindowN is not 0"
echo ok
