#!/usr/bin/env bash
# The autoplay player's win rates: levels 1 to 3, seeds 1 to N (default 100), each night on the simulated
# clock for at most 900 s, with the building's own monsters (each wakes when the player walks into its
# wake-up volume). PLACE=1 also puts the shipped monster on every floor in play, awake at once. JOBS nights
# run side by side (default: the machine's cores). Release build.
#   bench/autoplay_rates.sh [N] [BUILD_DIR]
set -euo pipefail
n="${1:-100}"
bin="$(realpath "${2:-build/release}/nightward")"
jobs="${JOBS:-$(nproc)}"
extra=()
[ "${PLACE:-0}" = 1 ] && extra=(--place-monsters)
night() {
  local level="$1" seed="$2" dir line
  dir="$(mktemp -d)"
  line="$("$bin" --headless --scene 1 --level "$level" --autoplay "${extra[@]}" --seconds 900 \
    --seed "$seed" --data-dir "$dir" 2>&1 | tail -1)"
  rm -rf "$dir"
  case "$line" in
    *"the player won"*) echo won ;;
    *"the player died"*) echo died ;;
    *) echo late ;;
  esac
}
export -f night
export bin
export extra_flags="${extra[*]:-}"
for level in 1 2 3; do
  results="$(seq 1 "$n" | xargs -P "$jobs" -I{} bash -c "extra=(\$extra_flags); night $level {}")"
  won="$(grep -c '^won' <<<"$results" || true)"
  died="$(grep -c '^died' <<<"$results" || true)"
  late="$(grep -c '^late' <<<"$results" || true)"
  echo "level $level: won $won of $n, died $died, out of time $late"
done
