#!/usr/bin/env bash
# Makes the pictures of the README: installs what is missing, builds the game (Release,
# as scripts/run.sh does), plays it on an X server of its own with xdotool and writes one
# PNG per screen into docs/screenshots/: the intro, the main menu, the tutorial prompt, a
# game in play, the pause, game over with the name entry, the high scores, the credits
# and the tutorial. Each picture is checked (enough of it stands out from the starfield,
# a few colours of that screen are there, for the credits each in its place, none of the
# colours that tell another screen from it, no grey stand-in of a missing image); the
# script fails on the first screen that does not pass.
#
# The run is repeatable: quivala_seeded, the game with the random seed on its command line,
# draws the level builds' random numbers from one fixed seed, sound goes to OpenAL Soft's
# null device and the game plays in a scratch folder with a high-score table of its own.
# Frame times still follow the clock, so a second run gives the same screens with the bullets a little elsewhere. The credits
# button drifts over the menu and slows down only for a pointer that stays on it:
# scripts/catch_button.py follows it, reading the screen many times a second.
#
# QUIVALA_BUILD_DIR: the build tree (default build/release, shared with scripts/run.sh).
# QUIVALA_SCREENSHOTS_GAME: a quivala_seeded program built already; nothing is installed or built.
set -u
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ -z "${QUIVALA_XVFB_SESSION:-}" ] && [ -z "${QUIVALA_SCREENSHOTS_GAME:-}" ]; then
    set -e
    "$root/scripts/deps.sh" x11-apps python3
    build="${QUIVALA_BUILD_DIR:-$root/build/release}"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQUIVALA_BUILD_TESTS=OFF -DQUIVALA_BUILD_BENCHMARKS=OFF -DQUIVALA_BUILD_GAME=ON
    cmake --build "$build" --parallel "$(nproc 2>/dev/null || echo 2)" --target quivala_seeded
    export QUIVALA_SCREENSHOTS_GAME="$build/game/quivala_seeded"
    set +e
fi

. "$root/scripts/lib/xvfb_session.sh"
xvfb_session_enter "$@"

export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
pictures="$root/docs/screenshots"
mkdir -p "$pictures"

# shoot_once NAME CHECKS...: captures the screen as NAME.png; fails unless it passes the
# checks (screenshot.py save), which are kept in the scratch folder's "check".
shoot_once() {
    local name="$1"
    shift
    python3 "$root/scripts/screenshot.py" save "$pictures/$name.png" "$@" 2> "$game_scratch_dir/check" &&
        echo "$name.png"
}

# shoot_until NAME TRIES CHECKS...: captures the screen as NAME.png until it passes the
# checks, at most TRIES times a second apart; fails when none passed.
shoot_until() {
    local name="$1" tries="$2" try
    shift 2
    for try in $(seq 1 "$tries"); do
        shoot_once "$name" "$@" && return 0
        sleep 1
    done
    return 1
}

# shoot NAME TRIES CHECKS...: as shoot_until; the script fails when the screen did not show.
shoot() {
    shoot_until "$@" && return 0
    cat "$game_scratch_dir/check"
    fail "the $1 screen did not show"
}

# The pointer sweeps the field for ROUNDS seconds, through the bullets.
sweep() {
    local round
    for round in $(seq 1 "$1"); do
        game_expect_alive
        point $(( (round * 137 + $2) % 500 - 250 )) $(( (round * 71 + $2) % 360 - 180 ))
        sleep 1
    done
}

# The scratch folder's table puts the final score at rank 6, so that the name entry shows.
game_enter_scratch_dir
game_seed_high_scores

# The logos pass by themselves, each within a second or two, quicker than a checked
# capture: the screen is captured in quick succession from the window's first showing,
# and the first capture with the first logo's gold and without the main menu's purple
# becomes the intro.
"$QUIVALA_SCREENSHOTS_GAME" 20261214 &
game_pid=$!
for wait in $(seq 1 100); do
    xdotool search --onlyvisible --class QEL3DRenderingWindow > /dev/null && break
    game_alive || fail "the game ended before its window showed"
    sleep 0.1
done
for frame in $(seq 10 49); do
    xwd -root -silent > "$game_scratch_dir/intro$frame.xwd"
    sleep 0.1
done
intro=""
for frame in $(seq 10 49); do
    if shoot_once intro --from "$game_scratch_dir/intro$frame.xwd" --min-fraction 0.012 \
        --colour 232,184,72:40 --absent 72,56,152; then
        intro=yes
        break
    fi
done
[ -n "$intro" ] || { cat "$game_scratch_dir/check"; fail "the intro did not show"; }
game_skip_intro
shoot main-menu 5 --min-fraction 0.08 --colour 72,56,152 --colour 248,248,248:10 --colour 232,184,72:40

click -249 -181   # the menu's "startButton": to the tutorial prompt
sleep 3
shoot tutorial-prompt 5 --min-fraction 0.05 --colour 72,56,152 --colour 248,248,248:10

click -173 -139   # the prompt's "startButton": the game, after its countdown
sleep 6
# A few seconds only: the game may be lost soon, and the game-over screen has the gold
# too. The score panel's gold frame along the top tells the game from it; the panel
# slides to the other top corner when the player comes near, so both count (the menu's
# gold full-screen button in the top right corner does not).
sweep 5 0
shoot in-play 5 --min-fraction 0.03 --colour 232,184,72:40 --colour 232,184,72:40@0,0,730,42

# A right click pauses; another one on the player, which the gold ring marks, goes on.
xdotool click 3
sleep 2
# The pause: its white instructions at the upper left and the purple MENU button below.
shoot pause 5 --min-fraction 0.02 --colour 240,240,240:15 --colour 232,184,72:40 \
    --colour 248,248,248:10@60,120,420,170 --colour 72,56,152@320,510,470,560
marker=$(python3 "$root/scripts/screenshot.py" locate 232,184,72:40 --avoid 0,0,800,60 --avoid 0,540,800,600) ||
    fail "no marker on the player"
pointer_to ${marker% *} ${marker#* }
xdotool sleep 0.3 click 3
sleep 1

# Leaving the game puts the final score into the table under "AAA" at once.
ended=""
for round in $(seq 1 150); do
    sweep 1 "$round"
    if sed -n 17p Resources/highscore.txt | grep -qx AAA; then
        ended=yes
        break
    fi
done
[ -n "$ended" ] || fail "the game did not end within the time"
sleep 2
xdotool type --delay 150 qu
sleep 1
# The HIGH SCORE title pulses from dim to bright: its colour is checked loosely.
shoot game-over 5 --min-fraction 0.05 --colour 248,248,248:10 --colour 190,148,120:45
xdotool type --delay 150 i
xdotool key Return
sleep 4
shoot high-scores 5 --min-fraction 0.05 --colour 248,248,248:10 --colour 190,148,120:45 --colour 72,56,152

click 311 -246    # the high-score screen's "menuButton": back to the menu
sleep 3

# The drifting Dididado Vod of the menu opens the credits. Should a click miss it, the
# menu is still there for the next try. The credits are told from every other screen by
# where things stand (window pixels from the top-left corner): the cyan face of one
# developer in the lower left corner, the pink face of the other in the lower right, the
# purple MENU button at the lower right of the middle, and a page's white title and
# lines. The picture shows a page at rest: its title has slid in from the left and
# nothing of it is left of where it stands (283 on the pages of names, 550 on those of
# quotes); the lines, which arrive first, stand beside it.
credits_screen=(--min-fraction 0.03
    --colour 74,210,235:20@0,420,120,600 --colour 231,115,226:20@680,420,800,600
    --colour 72,56,152@520,490,670,545)
names_page=(--colour 248,248,248:10@283,215,430,248 --absent 248,248,248:10@180,215,270,248
    --colour 248,248,248:10@300,262,780,320)
quotes_page=(--colour 248,248,248:10@550,215,700,248 --absent 248,248,248:10@400,215,545,248
    --colour 248,248,248:10@184,262,460,300)
# A page rests for about two thirds of its time: a few captures are made.
shoot_credits() {
    local try
    for try in $(seq 1 "$1"); do
        shoot_once credits "${credits_screen[@]}" "${names_page[@]}" && return 0
        shoot_once credits "${credits_screen[@]}" "${quotes_page[@]}" && return 0
    done
    return 1
}
credits=""
for attempt in 1 2 3; do
    # A click that the catch did not see land may have opened the credits all the same.
    if python3 "$root/scripts/catch_button.py" --seconds 60; then
        point -250 150
        sleep 3
        shoot_credits 4 && credits=yes
    else
        shoot_credits 1 && credits=yes
    fi
    [ -z "$credits" ] || break
done
[ -n "$credits" ] || { cat "$game_scratch_dir/check"; fail "the credits did not show"; }
click 195 -219    # the credits' "menuButton": back to the menu
sleep 3
click 80 -180     # the menu's "helpButton": the tutorial
sleep 8
shoot tutorial 5 --min-fraction 0.02 --colour 248,248,248:10
# The last screen: the session stops the game as it ends.
