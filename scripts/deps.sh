#!/usr/bin/env bash
# Installs the Debian packages that the build, the game, the tests and the benchmarks need.
# Only what is missing is installed; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri mesa-utils
  xvfb xauth xdotool libxtst-dev libxrandr-dev x11-apps python3
  libopenal-dev libopenal1
  libvorbis-dev libogg-dev
  liblua5.1-0-dev lua5.1
  libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbox2d-dev libsfml-dev
  libcairo2-dev libfreetype-dev fonts-dejavu-core
  libenet-dev
)
# Packages a calling script needs beyond these (scripts/fuzz.sh: clang and libFuzzer).
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
