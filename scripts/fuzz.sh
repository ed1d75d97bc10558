#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, clang) and runs each one for SECONDS, at most four at
# once, on one core each:
#
#     scripts/fuzz.sh [SECONDS] [TARGET...]     # default: 10 s each, every target
#
# Each target starts from its seeds (the shipped content for content files, fuzz_seeds for
# sound, navigation, replay and analytics files, fuzz/seeds and the served settings for the rest) and keeps what it finds in build/fuzz/corpus/<target>, so longer runs build on shorter
# ones. A crash leaves its input in build/fuzz/crashes/ and the run fails with the log's tail.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
[ $# -gt 0 ] && shift
out=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$out"/fuzz/*_fuzz; do targets+=("$(basename "$t")"); done
fi

seeds="$out/seeds"
rm -rf "$seeds"
mkdir -p "$out/logs"
# It records short runs of the game, whose lines go to its log.
if ! "$out/fuzz/fuzz_seeds" "$seeds" >"$out/logs/fuzz_seeds.log" 2>&1; then
  echo "fuzz: fuzz_seeds failed (log: $out/logs/fuzz_seeds.log)"
  tail -n 20 "$out/logs/fuzz_seeds.log"
  exit 1
fi
# Hand-written starting inputs, one folder per target, and the answer the local settings server gives.
cp -r fuzz/seeds/. "$seeds/"
cp scripts/remote_settings.json "$seeds/remote_settings_fuzz/served.json"
mkdir -p "$seeds/content_fuzz"
find content/scenes content/templates -name '*.json' | while read -r f; do
  cp "$f" "$seeds/content_fuzz/$(echo "$f" | tr '/' '_')"
done

mkdir -p "$out/crashes" "$out/logs"
pids=()
names=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$seeds/$t"
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do sleep 0.2; done
  "$out/fuzz/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/$t-" "$out/corpus/$t" "$seeds/$t" >"$out/logs/$t.log" 2>&1 &
  pids+=($!)
  names+=("$t")
done

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: $(grep -E '^stat::number_of_executed_units' "$out/logs/${names[$i]}.log" |
      awk '{print $2}') runs in ${seconds} s, no finding"
  else
    echo "fuzz ${names[$i]}: FAILED (log: $out/logs/${names[$i]}.log)"
    tail -n 40 "$out/logs/${names[$i]}.log"
    failed=1
  fi
done
exit $failed
