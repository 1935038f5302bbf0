#!/usr/bin/env bash
# From outside: a script rebinds the map to K on the title's controls screen (a taken key refused on the
# way), and the store keeps it; a level-1 script then plays by the default keys all the same (M the map,
# Esc the pause), with the map on K and the pause on P stored; the settings command's reset clears them.
set -euo pipefail
bin="$1"
rebind_script="$2"
level_script="$3"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "$1" >&2
  exit 1
}
menu_log="$("$bin" --headless --scene 0 --seconds 4 --input "$rebind_script" --data-dir "$dir" 2>&1)"
if grep -q "input script" <<<"$menu_log"; then fail "menu run: $(grep "input script" <<<"$menu_log")"; fi
[ "$("$bin" settings --data-dir "$dir" get comfort.keys.map)" = K ] || fail "comfort.keys.map is not K"
if "$bin" settings --data-dir "$dir" get comfort.keys.use >/dev/null; then fail "the refused Space was stored"; fi

"$bin" settings --data-dir "$dir" set comfort.keys.pause string P
level_log="$("$bin" --headless --scene 1 --level 1 --seconds 4 --input "$level_script" --data-dir "$dir" 2>&1)"
if grep -q "input script" <<<"$level_log"; then
  fail "the script did not play by the default keys: $(grep "input script" <<<"$level_log")"
fi
[ "$("$bin" settings --data-dir "$dir" get comfort.fieldOfView)" = 70 ] || fail "Esc did not pause"
[ "$("$bin" settings --data-dir "$dir" get comfort.keys.map)" = K ] || fail "the stored rebind was lost"

"$bin" settings --data-dir "$dir" reset
if "$bin" settings --data-dir "$dir" get comfort.keys.map >/dev/null; then fail "reset kept comfort.keys.map"; fi
echo ok
