#!/usr/bin/env bash
# From outside: a short soak (the autoplay player over levels 1 to 3 with the shipped monster placed on
# every floor in play) ends by itself with exit 0 and one report line that counts at least one night.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --autoplay --place-monsters --soak 3 --seed 1 --data-dir "$dir" 2>"$dir/err" || {
  echo "the soak failed:" >&2
  tail -5 "$dir/err" >&2
  exit 1
}
line="$(grep '^nightward: soak of ' "$dir/err" || true)"
if ! [[ "$line" =~ ^nightward:\ soak\ of\ 3\ s:\ ([0-9]+)\ nights\;\ won\ level\ 1\ [0-9]+\ of\ [0-9]+.*longest\ awake\ monster\ stand\ [0-9.]+\ s\;\ longest\ autoplay\ stand\ [0-9.]+\ s\;\ slowest\ frame\ [0-9.]+\ ms$ ]]; then
  echo "no soak report line in: $(tail -3 "$dir/err")" >&2
  exit 1
fi
if [ "${BASH_REMATCH[1]}" -lt 1 ]; then
  echo "no night was played: $line" >&2
  exit 1
fi
if "$bin" --headless --soak 1 --data-dir "$dir" 2>/dev/null; then
  echo "--soak without --autoplay must be refused" >&2
  exit 1
fi
echo ok
