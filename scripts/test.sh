#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# (OpenGL tests under Xvfb on Mesa's software renderer, sound on OpenAL Soft's null device).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"

jobs="$(nproc 2>/dev/null || echo 2)"
build="${QUIVALA_TEST_BUILD_DIR:-$root/build/test}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUIVALA_BUILD_TESTS=ON -DQUIVALA_BUILD_BENCHMARKS=ON -DQUIVALA_BUILD_GAME=ON
cmake --build "$build" --parallel "$jobs"

export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER=dummy
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$jobs" --timeout 300 "$@"
