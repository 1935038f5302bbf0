#!/usr/bin/env bash
# From outside, on a machine without a display: the game says so in one line and runs headless to its end
# (SDL's invisible off-screen fallback ran until killed), and a screenshot that would draw nothing is refused.
set -uo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failed=0
expect() {  # expected exit code, expected first line of standard error, arguments...
  local code="$1" line="$2"
  shift 2
  local got rc
  got="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 timeout 60 \
    "$bin" "$@" --data-dir "$dir/data" 2>&1 >/dev/null)"
  rc=$?
  got="${got%%$'\n'*}"
  if [ "$rc" != "$code" ] || [ "$got" != "$line" ]; then
    echo "nightward $*: exit $rc, first line: $got" >&2
    echo "expected exit $code, first line: $line" >&2
    failed=1
  fi
}
expect 0 "nightward: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless." --seconds 0.5
expect 1 "nightward: --screenshot needs a display (run it under xvfb-run -a): neither DISPLAY nor WAYLAND_DISPLAY is set" \
  --screenshot "$dir/shot.png"
expect 2 "nightward: --frames: a screenshot needs at least 1 frame (see --help)" --screenshot "$dir/shot.png" --frames 0
[ -e "$dir/shot.png" ] && { echo "a refused screenshot wrote a file" >&2; failed=1; }
[ "$failed" = 0 ] && echo ok
exit "$failed"
