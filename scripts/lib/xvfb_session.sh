# Drives the real game on an X server of its own with xdotool (real X events).
# Sourced by the end-to-end tests in tests/game/ and by scripts that show the game.
#
#   . scripts/lib/xvfb_session.sh
#   xvfb_session_enter "$@"     # re-runs the calling script under xvfb-run, once
#   game_enter_scratch_dir      # a temporary working directory, removed at exit
#   game_seed_high_scores       # a high-score table in it that puts the next score at rank 6
#   game_launch <quivala>       # starts the game, waits for its window
#   game_skip_intro             # three clicks past the intro logos: the main menu
#   click X Y / point X Y       # world points of the screens (centre 0,0, y up)
#   game_expect_exit SECONDS    # the game must end with exit code 0 within SECONDS
#
# The screen is 800 x 600 (XVFB_SESSION_SCREEN to change it), so the window and full
# screen show the same pixels and a world point maps to one pixel. At exit the game,
# if still running, is killed and the scratch directory removed.

XVFB_SESSION_SCREEN=${XVFB_SESSION_SCREEN:-800x600x24}

# Runs the calling script again under a fresh X server with the same arguments; inside
# it (QUIVALA_XVFB_SESSION set) it returns at once.
xvfb_session_enter() {
    if [ -z "${QUIVALA_XVFB_SESSION:-}" ]; then
        export QUIVALA_XVFB_SESSION=1
        exec xvfb-run -a -s "-screen 0 $XVFB_SESSION_SCREEN -noreset" "$0" "$@"
    fi
}

game_pid=""
game_scratch_dir=""

xvfb_session_cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    [ -z "$game_scratch_dir" ] || rm -rf "$game_scratch_dir"
}
trap xvfb_session_cleanup EXIT

fail() {
    echo "FAILED: $1"
    exit 1
}

game_enter_scratch_dir() {
    game_scratch_dir=$(mktemp -d)
    cd "$game_scratch_dir" || fail "cannot enter $game_scratch_dir"
}

# Writes Resources/highscore.txt in the working directory: five entries no game reaches
# (ACE .. EMU), then five of 0 (ZED YAK XEN WIL VAN), so that a game's final score takes
# rank 6 and the name entry shows.
game_seed_high_scores() {
    local names=(ACE BEA CID DOT EMU ZED YAK XEN WIL VAN)
    local scores=(900000000 800000000 700000000 600000000 500000000 0 0 0 0 0)
    local entry
    mkdir -p Resources
    for entry in $(seq 0 9); do
        printf '%d\n%s\n%d\n' $((entry + 1)) "${names[$entry]}" "${scores[$entry]}"
    done > Resources/highscore.txt
}

game_alive() {
    kill -0 "$game_pid" 2>/dev/null
}

# Fails unless the game still runs.
game_expect_alive() {
    game_alive || fail "the game ended early"
}

# Starts the game and returns once its window shows and has had time to draw. A
# sanitized game on a busy machine takes some 20 s to show it; the wait gives up at 120.
game_launch() {
    "$@" &
    game_pid=$!
    local wait
    for wait in $(seq 1 240); do
        xdotool search --onlyvisible --class QEL3DRenderingWindow > /dev/null && break
        game_alive || fail "the game ended before its window showed"
        sleep 0.5
    done
    sleep 2
}

# The pointer at a screen pixel, moved there as a pointing device moves it. xdotool's
# absolute move warps the pointer instead, and the game, which reads SDL's global mouse
# state, sees a warp only at the next button event (SDL refreshes that state on device
# motion and buttons): the player would not follow a warped pointer.
pointer_to() {
    local location x y
    location=$(xdotool getmouselocation)
    x=${location#x:}
    x=${x%% *}
    y=${location#* y:}
    y=${y%% *}
    xdotool mousemove_relative -- $(($1 - x)) $(($2 - y))
}

# The pointer at a world point of the screens: window pixels from the centre, y up.
point() {
    pointer_to $((400 + $1)) $((299 - $2))
}

# A left click at a world point; the button goes down only once the pointer has been
# seen where it is.
click() {
    point "$1" "$2"
    xdotool sleep 0.3 mousedown 1 sleep 0.2 mouseup 1
}

# Three clicks, one per intro logo, leave the game on the main menu.
game_skip_intro() {
    local logo
    for logo in 1 2 3; do
        click 0 0
        sleep 1.5
    done
    sleep 1.5
}

# Waits until the game has ended, at most SECONDS, and fails unless its exit code is 0.
game_expect_exit() {
    local second code
    for second in $(seq 1 "$1"); do
        if ! game_alive; then
            wait "$game_pid"
            code=$?
            [ "$code" -eq 0 ] || fail "the game ended with exit code $code"
            echo "the game ended with exit code 0"
            return 0
        fi
        sleep 1
    done
    fail "the game did not end within $1 seconds"
}
