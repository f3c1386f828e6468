#!/usr/bin/env bash
# Installs what is missing, builds everything once with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole test suite there (OpenGL tests under Xvfb on
# Mesa's software renderer, sound on OpenAL Soft's null device), every fuzz corpus included;
# then the tests of the ThreadSanitizer runs below in a tree of their own, built meanwhile.
# It prints how long each step took: CI gives the whole script 15 minutes on 2 cores.
#
# QUIVALA_TEST_BUILD_DIR: the tree (default build/test; the ThreadSanitizer tree sits beside
#   it, with -tsan added). QUIVALA_TEST_JOBS: jobs at once (default: cores).
# QUIVALA_SKIP_SANITIZERS=1 builds the tree plain (GCC, optimised) and leaves the
#   ThreadSanitizer runs out. Arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The ThreadSanitizer runs, "<test target> [GoogleTest filter]" one a line; its tree builds
# only these. With the pool, whose locking the memory-lock tests check.
tsan_runs=(
  "core_tests MemoryLock.*"
  "pal_tests ThreadManagerTest.*"
  network_tests
  "sound_tests SoundThreads.*" # the streaming thread against the caller, on OpenAL Soft's null driver
  zorvex_network_tests         # the network game layer against its peer processes, with the session's threads
)

# clang builds the sanitizer trees: it compiles the instrumented code in about three quarters
# of GCC's time. procps: pgrep, to end a background build with the script.
"$root/scripts/deps.sh" clang libclang-rt-dev lld procps

jobs="${QUIVALA_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}"
build="${QUIVALA_TEST_BUILD_DIR:-$root/build/test}"

# lld links every tree, sooner than the system's linker.
# Every tree builds the libraries with -Werror: a new warning fails the run.
common=(-G Ninja -DQUIVALA_BUILD_TESTS=ON -DQUIVALA_WERROR=ON -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
# ccache, when installed, may reuse an earlier build (the tests' precompiled header too).
if command -v ccache >/dev/null; then
  common+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
fi

# processor_seconds: the processor time (user + system) of every finished child of this
# script so far, in whole seconds, into $processor. times runs in this shell: in a subshell
# it would count only the subshell's own children.
processor_seconds() {
  times >"$times_file"
  processor="$(tail -1 "$times_file" | awk '{ total = 0
    for (i = 1; i <= 2; ++i) { split($i, part, "m"); total += part[1] * 60 + part[2] }
    printf "%d", total }')"
}
times_file="$(mktemp)"
timings=()
# step <name> <folder> <command>...: runs the command in the folder and notes its time; fails
# as the command does (and so ends the script).
step() {
  local name="$1" folder="$2" start=$SECONDS processor status=0
  shift 2
  processor_seconds
  local processor_before=$processor
  # In this shell, not a subshell: a step may wait for a job this shell started.
  pushd "$folder" >/dev/null
  "$@" || status=$?
  popd >/dev/null
  processor_seconds
  timings+=("$(printf '%-32s %5d s %6d s of processor time%s' "$name" $((SECONDS - start)) \
    $((processor - processor_before)) "$( ((status == 0)) || echo ', FAILED')")")
  return "$status"
}
# check <name> <folder> <command>...: a test step; when it fails the script goes on with the
# other test runs and fails at its end.
failed=0
check() {
  step "$@" || failed=1
}
print_timings() {
  local processor
  processor_seconds
  printf '\nTime per step:\n'
  printf '  %s\n' "${timings[@]}" "$(printf '%-32s %5d s %6d s of processor time' all $SECONDS "$processor")"
  rm -f "$times_file"
}
trap print_timings EXIT

# The suite's environment, stress-test.sh's too.
. "$root/scripts/lib/ctest_environment.sh"

# Benchmarks are not tests: the engineers' own builds compile them.
# The tree is lightly optimised, with assertions on and no debug information: the sanitizers
# and the assertions find the faults, and a report names the functions. The pool is off, so
# that a use after free of an engine object shows.
sanitized=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g0" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g0")
if [[ "${QUIVALA_SKIP_SANITIZERS:-0}" == 1 ]]; then
  tree=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
else
  tree=("${sanitized[@]}" -DQUIVALA_SANITIZE=address,undefined -DQUIVALA_POOL=OFF)
fi
step configure "$root" cmake -S "$root" -B "$build" "${common[@]}" "${tree[@]}" \
  -DQUIVALA_BUILD_BENCHMARKS=OFF -DQUIVALA_BUILD_GAME=ON -DQUIVALA_BUILD_FUZZ_REPLAYS=ON
step build "$root" cmake --build "$build" --parallel "$jobs"

# The ThreadSanitizer tree builds the tests of its runs while the tree above runs its tests,
# at a lower priority: many tests wait on a display server or a peer, and the build takes the
# processor time they leave. Its output goes to a log, shown if it fails.
tsan="$build-tsan"
tsan_log="$(dirname "$build")/$(basename "$tsan").log"
build_tsan_tree() {
  local targets=() run
  for run in "${tsan_runs[@]}"; do
    targets+=("${run%% *}")
  done
  cmake -S "$root" -B "$tsan" "${common[@]}" "${sanitized[@]}" \
    -DQUIVALA_BUILD_BENCHMARKS=OFF -DQUIVALA_BUILD_GAME=OFF -DQUIVALA_BUILD_FUZZ_REPLAYS=OFF \
    -DQUIVALA_SANITIZE=thread -DQUIVALA_POOL=ON &&
    cmake --build "$tsan" --parallel "$jobs" --target "${targets[@]}"
}
# stop_process_tree <pid>: ends the process and every process under it.
stop_process_tree() {
  local child
  for child in $(pgrep -P "$1"); do
    stop_process_tree "$child"
  done
  kill "$1" 2>/dev/null || true
}
tsan_build_pid=""
if [[ "${QUIVALA_SKIP_SANITIZERS:-0}" != 1 ]]; then
  (renice -n 10 -p "$BASHPID" >/dev/null && build_tsan_tree) >"$tsan_log" 2>&1 &
  tsan_build_pid=$!
fi
# A run that ends early takes the background build with it.
trap '[[ -z "$tsan_build_pid" ]] || stop_process_tree "$tsan_build_pid"; print_timings' EXIT

ctest_command_for "$build" "$jobs"
check ctest "$build" "${ctest_command[@]}" "$@"

if [[ "${QUIVALA_SKIP_SANITIZERS:-0}" == 1 ]]; then
  exit "$failed"
fi

# replay_fresh_seeds <fuzz folder>: writes every target's seeds and replays them through it;
# fails if any target fails.
replay_fresh_seeds() {
  local fuzz="$1" seeds status=0
  seeds="$fuzz/fresh-seeds"
  rm -rf "$seeds"
  "$fuzz/fuzz_seeds" "$seeds" >/dev/null || return
  for folder in "$seeds"/*; do
    "$fuzz/fuzz_$(basename "$folder")" "$folder" >/dev/null || status=1
  done
  return "$status"
}
# The seeds that today's writers make must read back cleanly too.
check "fresh seeds" "$build/fuzz" replay_fresh_seeds "$build/fuzz"

# wait_for_tsan_build: the rest of the background build; its log when it failed. Its step's
# processor time is the whole build's.
wait_for_tsan_build() {
  local status=0
  wait "$tsan_build_pid" || status=$?
  tsan_build_pid=""
  ((status == 0)) || cat "$tsan_log"
  return "$status"
}
step "$(basename "$tsan") configure and build" "$root" wait_for_tsan_build

# The ThreadSanitizer runs, all at once: each program under Xvfb from its own folder, its
# output kept until every run has ended, then shown in the list's order.
# tsan_run "<test target> [filter]" <log>: one run.
tsan_run() {
  local target filter program
  read -r target filter <<<"$1"
  program="$(find "$tsan/tests" -type f -name "$target" | head -1)"
  (cd "$(dirname "$program")" &&
    xvfb-run -a -s "$xvfb_screen" "$program" --gtest_filter="${filter:-*}" --gtest_brief=1) >"$2" 2>&1
}
run_tsan_tests() {
  local pids=() index status=0
  for index in "${!tsan_runs[@]}"; do
    tsan_run "${tsan_runs[$index]}" "$tsan/run-$index.log" &
    pids+=($!)
  done
  for index in "${!tsan_runs[@]}"; do
    if wait "${pids[$index]}"; then
      echo "passed: ${tsan_runs[$index]}"
    else
      status=1
      echo "FAILED: ${tsan_runs[$index]}"
      cat "$tsan/run-$index.log"
    fi
  done
  return "$status"
}
export TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp"
check "$(basename "$tsan") runs" "$root" run_tsan_tests
exit "$failed"
