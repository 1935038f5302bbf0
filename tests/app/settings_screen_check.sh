#!/usr/bin/env bash
# From outside: headless runs whose scripts use the settings screen, from the menu (the field of view up to
# 90, Esc closes the screen so the title's start button is reached again) and from the pause panel of
# level 1 (head bob off, captions on; the resume button is covered while the screen is open); the settings
# command reads the values back and its reset clears them.
set -euo pipefail
bin="$1"
menu_script="$2"
pause_script="$3"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "$1" >&2
  exit 1
}
menu_log="$("$bin" --headless --scene 0 --seconds 3 --input "$menu_script" --data-dir "$dir" 2>&1)"
if grep -q "input script" <<<"$menu_log"; then fail "menu run: $(grep "input script" <<<"$menu_log")"; fi
[ "$("$bin" settings --data-dir "$dir" get comfort.fieldOfView)" = 90 ] || fail "comfort.fieldOfView is not 90"

pause_log="$("$bin" --headless --scene 1 --level 1 --seconds 4 --input "$pause_script" --data-dir "$dir" 2>&1)"
grep -q 'the button "ResumeButton" is covered by "Level/HUD/SettingsPanel"' <<<"$pause_log" ||
  fail "the open settings screen did not cover the resume button"
[ "$(grep -c "input script" <<<"$pause_log")" = 1 ] || fail "pause run: $(grep "input script" <<<"$pause_log")"
[ "$("$bin" settings --data-dir "$dir" get comfort.headBob)" = 0 ] || fail "comfort.headBob is not 0"
[ "$("$bin" settings --data-dir "$dir" get comfort.captions)" = 1 ] || fail "comfort.captions is not 1"
[ "$("$bin" settings --data-dir "$dir" get comfort.fieldOfView)" = 90 ] || fail "the field of view was lost"

"$bin" settings --data-dir "$dir" reset
if "$bin" settings --data-dir "$dir" get comfort.fieldOfView >/dev/null; then fail "reset kept comfort.fieldOfView"; fi
echo ok
