#!/usr/bin/env bash
# From outside: a headless level-1 run whose script closes the intro, walks into floor 2's first wake-up
# volume and then stands in the monster's view ends with the player caught: the final game over reports
# "lose" to the fresh advert scheduler, whose gate is open, so "Adslose" = 1 is stored. The same script with
# the invincibility booster owned and pressed once the greeting is over ends alive within the booster's 10 s.
set -euo pipefail
bin="$1"
script="$2"
run() {
  local seed="$1" seconds="$2" invincible="$3" expected="$4"
  local dir got
  dir="$(mktemp -d)"
  trap 'rm -rf "$dir"' RETURN
  local input="$script"
  if [ "$invincible" = yes ]; then
    "$bin" settings --data-dir "$dir" set invincible int 1
    input="$dir/script.txt"
    { cat "$script"; echo "11.2 click InvincibleButton"; } > "$input"
  fi
  local said
  said="$("$bin" --headless --scene 1 --level 1 --seed "$seed" --seconds "$seconds" --input "$input" \
    --data-dir "$dir" 2>&1)"
  case "$said" in
    *"$expected"*) ;;
    *) echo "seed $seed, invincible $invincible: \"$said\", expected \"$expected\"" >&2; exit 1 ;;
  esac
  got="$("$bin" settings --data-dir "$dir" get Adslose 2>/dev/null || echo absent)"
  if { [ "$invincible" = no ] && [ "$got" != 1 ]; } || { [ "$invincible" = yes ] && [ "$got" != absent ]; }; then
    echo "seed $seed, invincible $invincible: Adslose=$got" >&2
    exit 1
  fi
}
# Caught about 14 s in: 25 s leaves the three seconds to the final game over and more.
for seed in 1 2; do
  run "$seed" 25 no "the player died"
  run "$seed" 20 yes "the time ran out"
done
echo ok
