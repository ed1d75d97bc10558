#!/usr/bin/env bash
# A run recorded by one build replays on the other with the same event lines, the same stored
# progress and no state digest that differs, both ways round.
#
#   scripts/cross_replay.sh "FPS_A" "FPS_B" [SEEDS]
# FPS_A and FPS_B are commands that start the game (an emulator in front of one of them is fine).
set -euo pipefail
cd "$(dirname "$0")/.."
a="$1"
b="$2"
seeds="${3:-1 2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

events() { grep '^frame ' "$1" || true; }

# Recorded by $1, replayed by $2; a short bout of the first mission (the bot's time limit ends it).
one_way() {
  local recorder="$1" replayer="$2" seed="$3" name="$4"
  local dir="$work/$name-$seed"
  mkdir -p "$dir/recorded" "$dir/replayed"
  # The bot gives up at the time limit; the run it recorded is what counts.
  $recorder --headless --autoplay --seed "$seed" --time-limit 25 --content content \
    --data-dir "$dir/recorded" --record "$dir/run.rec" >"$dir/recorded.out" 2>"$dir/recorded.err" || true
  if [ ! -s "$dir/run.rec" ]; then
    echo "cross replay $name seed $seed: no record was written"; cat "$dir/recorded.err"; return 1
  fi
  if ! $replayer --replay "$dir/run.rec" --content content --data-dir "$dir/replayed" \
      >"$dir/replayed.out" 2>"$dir/replayed.err"; then
    echo "cross replay $name seed $seed: the replay failed"; grep -v '^\[' "$dir/replayed.err" | tail -5; return 1
  fi
  if ! diff <(events "$dir/recorded.out") <(events "$dir/replayed.out") >"$dir/events.diff"; then
    echo "cross replay $name seed $seed: the event lines differ"; head -20 "$dir/events.diff"; return 1
  fi
  $recorder --data-dir "$dir/recorded" prefs dump >"$dir/recorded.prefs"
  $replayer --data-dir "$dir/replayed" prefs dump >"$dir/replayed.prefs"
  if ! diff "$dir/recorded.prefs" "$dir/replayed.prefs" >/dev/null; then
    echo "cross replay $name seed $seed: the stored progress differs"; diff "$dir/recorded.prefs" "$dir/replayed.prefs" | head; return 1
  fi
  echo "cross replay $name seed $seed: $(events "$dir/recorded.out" | wc -l) event lines and the store agree"
}

status=0
for seed in $seeds; do
  one_way "$a" "$b" "$seed" "a-to-b" || status=1
  one_way "$b" "$a" "$seed" "b-to-a" || status=1
done
exit $status
