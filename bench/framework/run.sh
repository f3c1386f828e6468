#!/usr/bin/env bash
# Runs framework_bench and its SFML peer one after the other on one Xvfb display with
# Mesa's software renderer, pinned to one core, and prints one table. Usage:
# bench/framework/run.sh [build folder] (default build/test). QUIVALA_BENCH_MIN_TIME
# sets the seconds per benchmark (default 2), QUIVALA_BENCH_CPU the core (default 0).
. "$(dirname "${BASH_SOURCE[0]}")/../support/run_setup.sh"

export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null LP_NUM_THREADS=0
export QUIVALA_FRAMEWORK_BENCH="$build/bench/framework/framework_bench"
export QUIVALA_FRAMEWORK_BENCH_SFML="$build/bench/framework/framework_bench_sfml"
export QUIVALA_BENCH_RESULTS="$results" QUIVALA_BENCH_MIN_TIME="$min_time"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" taskset -c "${QUIVALA_BENCH_CPU:-0}" bash -c '
  args=(--benchmark_format=csv --benchmark_min_time="$QUIVALA_BENCH_MIN_TIME")
  "$QUIVALA_FRAMEWORK_BENCH" "${args[@]}" > "$QUIVALA_BENCH_RESULTS/quivala.csv"
  if [[ -x "$QUIVALA_FRAMEWORK_BENCH_SFML" ]]; then
    "$QUIVALA_FRAMEWORK_BENCH_SFML" "${args[@]}" > "$QUIVALA_BENCH_RESULTS/sfml.csv"
  fi' 2> "$results/stderr" || { cat "$results/stderr" >&2; exit 1; }

# One row per sprite count: the engine's world step, drawing, allocations and first
# frame, then SFML's drawing of the same sprites, the engine's drawing over it and SFML's
# allocations.
touch "$results/sfml.csv"
awk -F, '
  function count(name) { gsub(/"/, "", name); sub(/\/[a-z_]*time$/, "", name); sub(/^.*\//, "", name); return name }
  FNR == 1 { delete column; for (i = 1; i <= NF; ++i) { key = $i; gsub(/"/, "", key); column[key] = i }; next }
  FILENAME ~ /sfml/ { peer[count($1)] = $(column["draw_ms"]); peerAllocs[count($1)] = $(column["allocs_per_frame"]); next }
  {
    n = count($1); order[++rows] = n
    world[n] = $(column["world_ms"]); median[n] = $(column["world_median_ms"]); draw[n] = $(column["draw_ms"]); allocs[n] = $(column["allocs_per_frame"])
    first[n] = $(column["first_frame_ms"])
  }
  END {
    printf "%8s %10s %10s %10s %10s %12s %12s %8s %10s\n", "sprites", "world ms", "median", "draw ms", "allocs", "first ms", "SFML draw", "/SFML", "SFML al."
    for (k = 1; k <= rows; ++k) {
      n = order[k]
      printf "%8s %10.3f %10.3f %10.3f %10.1f %12.1f %12s %8s %10s\n", n, world[n], median[n], draw[n], allocs[n], first[n],
             (n in peer) ? sprintf("%.3f", peer[n]) : "-", (n in peer && peer[n] > 0) ? sprintf("%.2f", draw[n] / peer[n]) : "-",
             (n in peerAllocs) ? peerAllocs[n] : "-"
    }
  }' "$results/sfml.csv" "$results/quivala.csv"
