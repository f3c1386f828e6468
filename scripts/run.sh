#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the game on; run it from a desktop, or on a virtual one: xvfb-run -a $0" >&2
  exit 1
fi
"$root/scripts/deps.sh"

build="${QUIVALA_BUILD_DIR:-$root/build/release}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUIVALA_BUILD_TESTS=OFF -DQUIVALA_BUILD_BENCHMARKS=OFF -DQUIVALA_BUILD_GAME=ON
cmake --build "$build" --parallel "$(nproc 2>/dev/null || echo 2)" --target quivala

cd "$build/game"
exec ./quivala "$@"
