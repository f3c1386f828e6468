#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"

build="${QUIVALA_BUILD_DIR:-$root/build/release}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUIVALA_BUILD_TESTS=OFF -DQUIVALA_BUILD_BENCHMARKS=OFF -DQUIVALA_BUILD_GAME=ON
cmake --build "$build" --parallel "$(nproc 2>/dev/null || echo 2)" --target quivala

cd "$build/game"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./quivala "$@"
fi
exec ./quivala "$@"
