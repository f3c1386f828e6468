#!/usr/bin/env bash
# Runs game_frame_bench and its SFML peer on one Xvfb display with Mesa's software
# renderer, pinned to one core, and prints their counters. Usage:
# bench/game_frame/run.sh [build folder] (default build/test). QUIVALA_BENCH_CPU sets the
# core (default 0).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/test}/bench/game_frame"
export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null LP_NUM_THREADS=0
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" taskset -c "${QUIVALA_BENCH_CPU:-0}" bash -c '
  ./game_frame_bench --benchmark_counters_tabular=true
  if [[ -x ./game_frame_bench_sfml ]]; then
    ./game_frame_bench_sfml --benchmark_counters_tabular=true
  fi'
