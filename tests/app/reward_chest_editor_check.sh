#!/usr/bin/env bash
# From outside, in the editor: a few taps past a quarter of the chest's bar ask the activity for one rewarded
# video "宝箱激励"; whether it reports "Reward" or "fail", its end fills the bar and the chest pays 500 gold once.
set -euo pipefail
bin="$1"
script="$2"
fail() {
  echo "$1" >&2
  exit 1
}
for outcome in Reward fail; do
  dir="$(mktemp -d)"
  trap 'rm -rf "$dir"' EXIT
  printf '{"rewardOutcome": "%s", "rewardDelay": 0.5}\n' "$outcome" > "$dir/activity.json"
  "$bin" settings --data-dir "$dir" set Gold int 25
  "$bin" --headless --editor --scene 0 --seconds 5 --input "$script" --data-dir "$dir" 2>/dev/null
  [ "$("$bin" settings --data-dir "$dir" get Gold)" = 525 ] || fail "$outcome: Gold is not 525"
  videos=$(grep -c "^ADShowReward	宝箱激励" "$dir/activity_calls.txt" || true)
  [ "$videos" = 1 ] || fail "$outcome: $videos rewarded videos asked for, not 1"
  rm -rf "$dir"
done
echo ok
