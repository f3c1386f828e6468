#!/bin/bash
# Runs an in-process end-to-end test (tests/game/levels/endtoend), which plays the real
# game in its window and drives it with real X input, on an X server of its own of the
# window's size.
#   RealGameEndToEnd.sh <game_endtoend> [arguments]
set -u
. "$(dirname "$0")/../../scripts/lib/xvfb_session.sh"
xvfb_session_enter "$@"
"$@" || fail "the game was not played to its end"
