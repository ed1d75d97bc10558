#!/usr/bin/env bash
# Installs what is missing, builds the debug build with the sanitizers, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev

# No display, no sound card: the tests must pass on a bare machine.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --preset dev -j "$(nproc)"

# Each fuzz target for a short smoke run, when clang (with libFuzzer) is there to build them.
if command -v clang++ >/dev/null; then
  ./scripts/fuzz.sh "${FPS_FUZZ_SECONDS:-10}"
fi
