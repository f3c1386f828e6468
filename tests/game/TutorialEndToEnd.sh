#!/bin/bash
# Plays the tutorial end to end: the in-process test (tests/game/levels/endtoend) runs
# the real game in its window on an X server of its own, of the window's size, and
# drives it with real X input.
#   TutorialEndToEnd.sh <game_tutorial_endtoend>
set -u
. "$(dirname "$0")/../../scripts/lib/xvfb_session.sh"
xvfb_session_enter "$@"
"$1" || fail "the tutorial was not played to its end"
