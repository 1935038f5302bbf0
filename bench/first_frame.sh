#!/usr/bin/env bash
# Times the first drawn frame of the game and of the minimal SDL+OpenGL program in one run, under one
# virtual display: RUNS launches of each (default 5), their median. Usage: bench/first_frame.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: first_frame.sh BUILD_DIR}"
runs="${RUNS:-5}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s '-screen 0 1280x720x24' bash -c '
  build="$1"; runs="$2"; data="$3"
  median() { sort -g | awk "{ v[NR] = \$1 } END { print v[int((NR + 1) / 2)] }"; }
  # One run first so the navigation mesh cache and the file cache are warm for both.
  "$build/nightward" --report-fps --frames 1 --scene 1 --level 1 --data-dir "$data" >/dev/null 2>&1
  game=$(for i in $(seq "$runs"); do
    "$build/nightward" --report-fps --frames 1 --scene 1 --level 1 --data-dir "$data" 2>/dev/null |
      sed -n "s/^first frame drawn after: \(.*\) ms$/\1/p"; done | median)
  minimal=$(for i in $(seq "$runs"); do
    "$build/nightward-first-frame" | sed -n "s/^first frame drawn after: \(.*\) ms$/\1/p"; done | median)
  echo "nightward (building, level 1): $game ms"
  echo "minimal SDL + OpenGL clear:    $minimal ms"
  awk -v g="$game" -v m="$minimal" "BEGIN { printf \"ratio: %.2f\\n\", g / m }"
' _ "$build" "$runs" "$data"
