#!/usr/bin/env bash
# The one list of Debian packages the project builds and tests with. Installs only what is
# missing, so a set-up machine pays a single dpkg query.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  libglm-dev libcli11-dev nlohmann-json3-dev libsqlite3-dev
  libbullet-dev librecast-dev
  libsdl2-dev libstb-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri fonts-dejavu-core
  libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  glslang-tools
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
