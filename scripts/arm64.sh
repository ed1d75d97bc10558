#!/usr/bin/env bash
# The game on a phone's processor without a phone: installs Debian's arm64 cross compiler, the
# arm64 builds of our libraries and qemu-user (only what is missing), cross-builds the game and
# its tests (preset arm64), runs the tests under qemu, and replays a run recorded on this machine
# on the arm64 build and one recorded there on this machine's build, both ways agreeing.
#
#   scripts/arm64.sh            everything
#   FPS_ARM64_TESTS=REGEX       only the tests whose names match (ctest -R)
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

./scripts/install-deps.sh
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "adding the arm64 architecture"
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
  "${sudo_cmd[@]}" apt-get update -qq
fi
# The libraries the game links, for arm64 (headers without an architecture come with the
# desktop's packages above).
packages=(crossbuild-essential-arm64 qemu-user-static
  libsdl2-dev:arm64 libsqlite3-dev:arm64 libbullet-dev:arm64 librecast-dev:arm64
  libgles-dev:arm64 libegl-dev:arm64 libgl-dev:arm64 libgl1-mesa-dri:arm64
  libcpp-httplib-dev:arm64 libstb-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc)"
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target fps

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Every test of the suite under qemu: the same code, the other processor.
ctest --preset arm64 -j "$jobs" ${FPS_ARM64_TESTS:+-R "$FPS_ARM64_TESTS"}

./scripts/cross_replay.sh build/release/app/fps "qemu-aarch64-static -L /usr/aarch64-linux-gnu build/arm64/app/fps"
