#!/bin/bash
# Drives the real game with xdotool on an X server of its own, 800 x 600 so that the
# window and full screen show the same pixels: three clicks skip the intro logos,
# "startButton" opens the tutorial prompt, its "menuButton" leads back to the menu,
# and "endButton" ends the game with exit code 0. The game runs in a folder of its
# own, so no high-score table is touched.
#   QuivalaEndToEnd.sh <quivala>            (starts the X server)
#   QuivalaEndToEnd.sh --inside <quivala>   (on the X server in DISPLAY)
set -u

if [ "${1:-}" != "--inside" ]; then
    exec xvfb-run -a -s "-screen 0 800x600x24 -noreset" "$0" --inside "$1"
fi
game=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

"$game" &
pid=$!

# A left click at a world point of the screens: window pixels from the centre, y up.
click() {
    xdotool mousemove $((400 + $1)) $((299 - $2))
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
}

fail() {
    echo "FAILED: $1"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exit 1
}

for wait in $(seq 1 30); do
    xdotool search --onlyvisible --class QEL3DRenderingWindow > /dev/null && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended before its window showed"
    sleep 0.5
done
sleep 2
for logo in 1 2 3; do
    click 0 0
    sleep 1.5
done
sleep 1.5
click -249 -181   # "startButton": to the tutorial prompt
sleep 3
click 1 -237      # the prompt's "menuButton": back to the menu
sleep 3
click 244 -181    # "endButton": the game ends

for second in $(seq 1 10); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        code=$?
        [ "$code" -eq 0 ] || fail "the game ended with exit code $code"
        echo "the game ended with exit code 0"
        exit 0
    fi
    sleep 1
done
fail "the game did not end after the end button"
