#!/usr/bin/env bash
# Runs the bot over seeds x missions on the release build and prints one table: each mission of
# mode 0, the wave arena and the timed arena, with the seeds won, the median frames a won run took,
# the runs in which rage became available and every failure with its reason.
#
#     scripts/bot_table.sh [-j JOBS] [-s FIRST-LAST] [-w WAVES] [-m "0:0 0:4 1 2"] [-k]
#
#   -j  runs at once (default 4, at most 4: the machine is shared)
#   -s  seeds (default 1-20)
#   -w  waves the bot must live through in the wave arena to win it (default 5)
#   -m  runs to make, MODE:LEVEL for a mission or MODE for an arena (default: all of them)
#   -k  keep each run's output in build/bot_table/ (otherwise a temporary folder is removed)
#
# A mission is won when its result is "complete"; the wave arena when the bot has lived through
# the waves asked for; the timed arena when its clock has run out. Every run has its own data
# folder, so nothing touches the player's progress.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=4
seeds=1-20
waves=5
runs=""
keep=0
while getopts "j:s:w:m:k" opt; do
  case $opt in
    j) jobs=$OPTARG ;;
    s) seeds=$OPTARG ;;
    w) waves=$OPTARG ;;
    m) runs=$OPTARG ;;
    k) keep=1 ;;
    *) sed -n '2,15p' "$0"; exit 2 ;;
  esac
done
[ "$jobs" -gt 4 ] && jobs=4
first=${seeds%-*}
last=${seeds#*-}
if [ -z "$runs" ]; then
  runs="0:0 0:1 0:2 0:3 0:4 0:5 0:6 0:7 1 2"
fi

cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target fps >/dev/null
fps=$PWD/build/release/app/fps

if [ "$keep" = 1 ]; then
  out=build/bot_table
  rm -rf "$out"
  mkdir -p "$out"
else
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi

# One run: MODE[:LEVEL] SEED -> a line "label<TAB>seed<TAB>won|lost<TAB>frames<TAB>reason".
one() {
  local run=$1 seed=$2 mode level label args
  mode=${run%%:*}
  if [ "$run" != "$mode" ]; then
    level=${run#*:}
    label="mission $((level + 1))"
    args=(--mode "$mode" --level "$level")
  else
    case $mode in
      1) label="waves (${WAVES})" ;;
      2) label="timed" ;;
      *) label="mode $mode" ;;
    esac
    args=(--mode "$mode" --waves "$WAVES")
  fi
  local name="${run/:/_}_$seed"
  local data="$OUT/$name.data" code=0
  mkdir -p "$data"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$FPS" --headless --autoplay "${args[@]}" --seed "$seed" --data-dir "$data" \
    >"$OUT/$name.out" 2>"$OUT/$name.err" || code=$?
  rm -rf "$data"
  local frames reason rage=0
  frames=$(grep -o '^frame [0-9]*' "$OUT/$name.out" | tail -n 1 | cut -d' ' -f2)
  grep -q ': rage ready$' "$OUT/$name.out" && rage=1
  if [ "$code" = 0 ]; then
    printf '%s\t%s\twon\t%s\t\t%s\n' "$label" "$seed" "${frames:-0}" "$rage"
    return
  fi
  reason=$(grep -o 'result: failed.*' "$OUT/$name.out" | head -n 1 | sed 's/^result: failed:\{0,1\} *//')
  if [ -z "$reason" ]; then
    reason=$(grep -o 'autoplay: .*' "$OUT/$name.err" | head -n 1 | sed 's/^autoplay: //')
  fi
  [ -z "$reason" ] && reason="exit $code"
  printf '%s\t%s\tlost\t%s\t%s\t%s\n' "$label" "$seed" "${frames:-0}" "$reason" "$rage"
}
export -f one
export FPS=$fps OUT=$out WAVES=$waves

for run in $runs; do
  for seed in $(seq "$first" "$last"); do echo "$run $seed"; done
done | xargs -P "$jobs" -n 2 bash -c 'one "$0" "$1"' >"$out/results.tsv"

total=$((last - first + 1))
printf '%-12s %-9s %-13s %-11s %s\n' "run" "won" "median frames" "rage ready" "failures (seed: reason)"
for run in $runs; do
  mode=${run%%:*}
  if [ "$run" != "$mode" ]; then
    label="mission $((${run#*:} + 1))"
  else
    case $mode in 1) label="waves ($waves)" ;; 2) label="timed" ;; *) label="mode $mode" ;; esac
  fi
  rows=$(awk -F'\t' -v l="$label" '$1 == l' "$out/results.tsv" | sort -t$'\t' -k2,2n)
  won=$(printf '%s\n' "$rows" | awk -F'\t' '$3 == "won"' | grep -c . || true)
  median=$(printf '%s\n' "$rows" | awk -F'\t' '$3 == "won" { print $4 }' | sort -n |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
          else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }')
  rage=$(printf '%s\n' "$rows" | awk -F'\t' '$6 == 1' | grep -c . || true)
  failures=$(printf '%s\n' "$rows" | awk -F'\t' '$3 == "lost" { printf "%s%s: %s", sep, $2, $5; sep = "; " }')
  printf '%-12s %-9s %-13s %-11s %s\n' "$label" "$won/$total" "$median" "$rage/$total" "${failures:--}"
done
