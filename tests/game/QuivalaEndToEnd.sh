#!/bin/bash
# Drives the real game with xdotool on an X server of its own: three clicks skip the
# intro logos, "startButton" opens the tutorial prompt, its "menuButton" leads back to
# the menu, and "endButton" ends the game with exit code 0. The game runs in a folder of
# its own, so no high-score table is touched. The whole game is played frame by frame in
# tests/game/levels/endtoend; this run shows that the program itself follows X input.
#   QuivalaEndToEnd.sh <quivala>
set -u
. "$(dirname "$0")/../../scripts/lib/xvfb_session.sh"
xvfb_session_enter "$@"
game=$(realpath "$1")
game_enter_scratch_dir

game_launch "$game"
game_skip_intro
# A busy machine draws few frames a second and a click during a screen's fade may be
# lost: the round is played again from wherever it stopped (each click lands where the
# other screen has no button) until the game has ended.
for attempt in $(seq 1 10); do
    click -249 -181   # "startButton": to the tutorial prompt
    sleep 3
    click 1 -237      # the prompt's "menuButton": back to the menu
    sleep 3
    click 244 -181    # "endButton": the game ends
    for second in $(seq 1 10); do
        game_alive && sleep 1
    done
    game_alive || break
done
game_expect_exit 10
