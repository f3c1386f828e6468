#!/bin/bash
# Plays the real game to its end with xdotool on an X server of its own: three clicks
# skip the intro logos, "startButton" opens the tutorial prompt and its "startButton"
# the game. The pointer then sweeps the field, carrying the player into the bullets,
# until the last life is lost; on the game-over screen "bob" and Enter enter the name.
# The game runs in a folder of its own with a high-score table whose upper half no game
# reaches and whose lower half is 0, so the final score takes rank 6 and the entries
# below move down by one. Then the high-score screen's "menuButton" leads to the menu
# and "endButton" ends the game with exit code 0.
#   QuivalaGameOverEndToEnd.sh <quivala>
set -u
. "$(dirname "$0")/../../scripts/lib/xvfb_session.sh"
xvfb_session_enter "$@"
game=$(realpath "$1")
game_enter_scratch_dir
game_seed_high_scores

game_launch "$game"
game_skip_intro
click -249 -181   # the menu's "startButton": to the tutorial prompt
sleep 3
click -173 -139   # the prompt's "startButton": the game
sleep 2

# The player follows the pointer moved without a click: Escape pauses, the pause's gold
# ring marks the player, and Escape with the pointer on the player goes on. A bullet can
# kill the player (left where it died) or shine gold under the marker in one look, so up
# to three looks are taken; a player that never follows fails all of them. On a busy
# machine the game draws few frames a second, so each look waits up to 8 s for the ring.
locate_ring() {
    python3 "$(dirname "$0")/../../scripts/screenshot.py" locate 232,184,72:40 \
        --avoid 0,0,800,60 --avoid 0,540,800,600
}
marker_on_player() {
    point 150 100
    sleep 2
    xdotool key Escape
    local wait
    for wait in $(seq 1 16); do
        sleep 0.5
        marker=$(locate_ring) && break
        marker="none"
    done
    xdotool key Escape
    sleep 1
    local marker_x marker_y
    read -r marker_x marker_y <<< "$marker"
    [[ $marker != none ]] && ((marker_x > 520 && marker_x < 580 && marker_y > 169 && marker_y < 229))
}
sleep 2
marker_on_player || marker_on_player || marker_on_player ||
    fail "the player is at $marker, not under the pointer at 550 199"

# Play until the game ends: leaving the game puts the final score into the table under
# "AAA" at once. Each round, one xdotool run, carries the player across the field in
# four jumps and switches its form twice, so that whatever kind the emitters fire, the
# player spends half its time in the other form and soon runs into a bullet that kills.
ended=""
for round in $(seq 1 150); do
    game_expect_alive
    moves=()
    for jump in 0 1 2 3; do
        step=$((round * 4 + jump))
        moves+=(mousemove $((400 + step * 137 % 500 - 250)) $((299 - (step * 71 % 360 - 180))) sleep 0.2)
        ((jump % 2)) && moves+=(mousedown 1 sleep 0.1 mouseup 1)
    done
    xdotool "${moves[@]}"
    if sed -n 17p Resources/highscore.txt | grep -qx AAA; then
        ended=yes
        break
    fi
done
[ -n "$ended" ] || fail "the game did not end within the time"
echo "the game ended after $round rounds, ${SECONDS}s into the run"
sleep 1.5
xdotool type --delay 150 bob
xdotool key Return
sleep 1
sed -n 17p Resources/highscore.txt | grep -qx BOB || fail "no BOB at rank 6: $(tr '\n' ' ' < Resources/highscore.txt)"

# Ranks 1 to 5 stay, BOB takes rank 6 with the final score, the zeros move down and
# the last one falls off.
mapfile -t lines < Resources/highscore.txt
[ "${#lines[@]}" -eq 30 ] || fail "the table has ${#lines[@]} lines"
score=${lines[17]}
[[ "$score" =~ ^[0-9]+$ ]] || fail "rank 6 has the score '$score'"
expected=(ACE BEA CID DOT EMU BOB ZED YAK XEN WIL)
for entry in $(seq 0 9); do
    [ "${lines[$((entry * 3))]}" = $((entry + 1)) ] || fail "rank line $((entry + 1)) reads ${lines[$((entry * 3))]}"
    [ "${lines[$((entry * 3 + 1))]}" = "${expected[$entry]}" ] || fail "rank $((entry + 1)) is ${lines[$((entry * 3 + 1))]}"
done
echo "BOB entered at rank 6 with $score points"

# The high-score screen's "menuButton" leads to the menu, whose "endButton" ends the
# game; each stands where the other screen has nothing, so both are clicked in turn
# until the game has ended, however slowly the screens fade.
for attempt in $(seq 1 20); do
    game_alive && click 311 -246
    sleep 1.5
    game_alive && click 244 -181
    sleep 1.5
    game_alive || break
    sleep 1
done
game_expect_exit 1
