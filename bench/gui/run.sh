#!/usr/bin/env bash
# Runs gui_bench, the engine's buttons and then SFML's, on one Xvfb display with Mesa's
# software renderer rasterising on the measured thread (LP_NUM_THREADS=0), pinned to one
# core, and prints one table. Usage: bench/gui/run.sh [build folder] (default build/test).
# QUIVALA_BENCH_MIN_TIME sets the seconds per benchmark (default 2), QUIVALA_BENCH_CPU the
# core (default 0).
. "$(dirname "${BASH_SOURCE[0]}")/../support/run_setup.sh"

export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0
export QUIVALA_GUI_BENCH="$build/bench/gui/gui_bench"
export QUIVALA_BENCH_RESULTS="$results" QUIVALA_BENCH_MIN_TIME="$min_time"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" taskset -c "${QUIVALA_BENCH_CPU:-0}" bash -c '
  "$QUIVALA_GUI_BENCH" --benchmark_format=csv --benchmark_min_time="$QUIVALA_BENCH_MIN_TIME" > "$QUIVALA_BENCH_RESULTS/gui.csv"
' 2> "$results/stderr" || { cat "$results/stderr" >&2; exit 1; }

# One row per button count: the engine's frame and its parts, SFML's frame, the ratio,
# and the screen objects and allocations per frame of both.
awk -F, '
  function count(name) { gsub(/"/, "", name); sub(/\/[a-z_]*time$/, "", name); sub(/^.*\//, "", name); return name }
  NR == 1 { for (i = 1; i <= NF; ++i) { key = $i; gsub(/"/, "", key); column[key] = i }; next }
  $1 ~ /SFML/ { n = count($1); peer[n] = $(column["real_time"]); peerObjects[n] = $(column["screen_objects"]); peerAllocs[n] = $(column["allocs_per_frame"]); next }
  $1 ~ /Quivala/ {
    n = count($1); order[++rows] = n
    frame[n] = $(column["real_time"]); update[n] = $(column["update_ms"]); draw[n] = $(column["draw_ms"])
    objects[n] = $(column["screen_objects"]); allocs[n] = $(column["allocs_per_frame"])
  }
  END {
    printf "%8s %10s %10s %10s %10s %7s %9s %9s %8s %8s\n", "buttons", "frame ms", "update", "draw", "SFML ms", "/SFML", "objects", "SFML obj.", "allocs", "SFML al."
    for (k = 1; k <= rows; ++k) {
      n = order[k]
      printf "%8s %10.3f %10.3f %10.3f %10s %7s %9.0f %9s %8.1f %8s\n", n, frame[n], update[n], draw[n],
             (n in peer) ? sprintf("%.3f", peer[n]) : "-", (n in peer && peer[n] > 0) ? sprintf("%.2f", frame[n] / peer[n]) : "-",
             objects[n], (n in peerObjects) ? peerObjects[n] : "-", allocs[n], (n in peerAllocs) ? peerAllocs[n] : "-"
    }
  }' "$results/gui.csv"
