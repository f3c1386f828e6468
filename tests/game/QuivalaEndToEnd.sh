#!/bin/bash
# Drives the real game with xdotool on an X server of its own: three clicks skip the
# intro logos, "startButton" opens the tutorial prompt, its "menuButton" leads back to
# the menu, and "endButton" ends the game with exit code 0. The game runs in a folder of
# its own, so no high-score table is touched.
#   QuivalaEndToEnd.sh <quivala>
set -u
. "$(dirname "$0")/../../scripts/lib/xvfb_session.sh"
xvfb_session_enter "$@"
game=$(realpath "$1")
game_enter_scratch_dir

game_launch "$game"
game_skip_intro
click -249 -181   # "startButton": to the tutorial prompt
sleep 3
click 1 -237      # the prompt's "menuButton": back to the menu
sleep 3
click 244 -181    # "endButton": the game ends
game_expect_exit 10
