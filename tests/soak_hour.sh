#!/usr/bin/env bash
# One hour of soak under the sanitizer build (the dev preset: AddressSanitizer and
# UndefinedBehaviorSanitizer): the autoplay player over levels 1 to 3, the shipped monster placed on every
# floor in play. Not run by CI. Any sanitizer report ends the run with a non-zero exit; the last line is
# the soak's report.
#   tests/soak_hour.sh [SECONDS]    (default 3600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-3600}"
cmake --preset dev >/dev/null
cmake --build --preset dev -j 3 --target nightward
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
build/dev/nightward --headless --autoplay --place-monsters --soak "$seconds" --seed "${SEED:-1}" \
  --data-dir "$dir" 2>"$dir/err" || {
  status=$?
  tail -40 "$dir/err" >&2
  exit "$status"
}
grep '^nightward: soak of ' "$dir/err"
