#!/usr/bin/env bash
# Draws the reference frames again with the code as it is and writes them into
# tests/frames (PNG pictures and the state records beside them), for a change that is
# meant to change a picture. Usage: scripts/update-reference-frames.sh [build folder]
# (default build/test). Look at the pictures before committing them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
cmake --build "$build" --target engine_tests gui_tests game_levels_tests
export QUIVALA_UPDATE_FRAMES=1 LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
run() { (cd "$(dirname "$1")" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$1" --gtest_filter="$2"); }
run "$build/tests/engine/engine_tests" 'SceneReferenceFrame.*'
run "$build/tests/gui/gui_tests" 'GuiReferenceFrame.*'
run "$build/tests/game/levels/game_levels_tests" 'GameReferenceFrame.*:FrameworkReferenceFrame.*'
