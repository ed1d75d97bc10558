#!/usr/bin/env bash
# Installs what is missing, builds the optimised game, and starts it. Extra arguments go to the
# game (see ./build/release/app/fps --help).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target fps

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/fps "$@"
fi
# No display: the bot plays a mission and prints what happens.
exec ./build/release/app/fps --headless --autoplay "$@"
