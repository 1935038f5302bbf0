#!/usr/bin/env bash
# The autoplay player's win rates: levels 1 to 3, seeds 1 to N (default 100), the shipped monster placed on
# every floor in play, each night on the simulated clock for at most 900 s. Release build.
#   bench/autoplay_rates.sh [N] [BUILD_DIR]
set -euo pipefail
n="${1:-100}"
bin="${2:-build/release}/nightward"
for level in 1 2 3; do
  won=0 died=0 late=0
  for seed in $(seq 1 "$n"); do
    dir="$(mktemp -d)"
    line="$("$bin" --headless --scene 1 --level "$level" --autoplay --place-monsters --seconds 900 \
      --seed "$seed" --data-dir "$dir" 2>&1 | tail -1)"
    rm -rf "$dir"
    case "$line" in
      *"the player won"*) won=$((won + 1)) ;;
      *"the player died"*) died=$((died + 1)) ;;
      *) late=$((late + 1)) ;;
    esac
  done
  echo "level $level: won $won of $n, died $died, out of time $late"
done
