#!/usr/bin/env bash
# Runs scene_bench (the engine's scenes, then the plain-GL floor of the sprite scene) and its
# SFML peer one after the other on one Xvfb display with Mesa's software renderer
# rasterising on the measured thread (LP_NUM_THREADS=0), pinned to one core, and prints one
# table. Usage: bench/scene/run.sh [build folder] (default build/test).
# QUIVALA_BENCH_MIN_TIME sets the seconds per benchmark (default 2), QUIVALA_BENCH_CPU the
# core (default 0).
. "$(dirname "${BASH_SOURCE[0]}")/../support/run_setup.sh"

export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0
export QUIVALA_SCENE_BENCH="$build/bench/scene/scene_bench"
export QUIVALA_SCENE_BENCH_SFML="$build/bench/scene/scene_bench_sfml"
export QUIVALA_BENCH_RESULTS="$results" QUIVALA_BENCH_MIN_TIME="$min_time"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" taskset -c "${QUIVALA_BENCH_CPU:-0}" bash -c '
  args=(--benchmark_format=csv --benchmark_min_time="$QUIVALA_BENCH_MIN_TIME")
  "$QUIVALA_SCENE_BENCH" "${args[@]}" > "$QUIVALA_BENCH_RESULTS/quivala.csv"
  if [[ -x "$QUIVALA_SCENE_BENCH_SFML" ]]; then
    "$QUIVALA_SCENE_BENCH_SFML" "${args[@]}" > "$QUIVALA_BENCH_RESULTS/sfml.csv"
  fi' 2> "$results/stderr" || { cat "$results/stderr" >&2; exit 1; }

# One row per scene: frame times of the engine, the floor (sprites only) and SFML and the
# engine's ratios to them, then the engine's own figures (milliseconds per frame) and the
# allocations per frame of both.
touch "$results/sfml.csv"
awk -F, '
  function scene(name) { gsub(/"/, "", name); sub(/^[^/]*\//, "", name); sub(/\/[a-z_]*time$/, "", name); return name }
  FNR == 1 { delete column; for (i = 1; i <= NF; ++i) { key = $i; gsub(/"/, "", key); column[key] = i }; next }
  $1 ~ /Floor/ { floor[scene($1)] = $(column["real_time"]); next }
  FILENAME ~ /sfml/ { peer[scene($1)] = $(column["real_time"]); peerAllocs[scene($1)] = $(column["allocs_per_frame"]); next }
  {
    name = scene($1); order[++count] = name
    frame[name] = $(column["real_time"]); share[name] = $(column["cpu_share_ms"])
    render[name] = $(column["render_ms"]); finish[name] = $(column["finish_ms"]); allocs[name] = $(column["allocs_per_frame"])
  }
  END {
    printf "%-16s %10s %9s %8s %7s %7s %10s %10s %10s %8s %8s\n", "scene", "frame ms", "floor ms", "SFML ms", "/floor", "/SFML", "cpu share", "render", "finish", "allocs", "SFML al."
    for (k = 1; k <= count; ++k) {
      n = order[k]
      ratio = (n in peer && peer[n] > 0) ? sprintf("%.2f", frame[n] / peer[n]) : "-"
      floorRatio = (n in floor && floor[n] > 0) ? sprintf("%.2f", frame[n] / floor[n]) : "-"
      printf "%-16s %10.2f %9s %8s %7s %7s %10.3f %10.2f %10.2f %8.1f %8s\n", n, frame[n], (n in floor) ? sprintf("%.2f", floor[n]) : "-",
             (n in peer) ? sprintf("%.2f", peer[n]) : "-", floorRatio, ratio, share[n], render[n], finish[n], allocs[n],
             (n in peerAllocs) ? peerAllocs[n] : "-"
    }
  }' "$results/sfml.csv" "$results/quivala.csv"
