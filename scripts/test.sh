#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# (OpenGL tests under Xvfb on Mesa's software renderer, sound on OpenAL Soft's null device),
# then the tests of the sanitizer runs below in trees of their own. It prints how long
# each step took: CI gives the whole script 15 minutes on 2 cores.
#
# QUIVALA_TEST_BUILD_DIR: the normal tree (default build/test; the sanitizer trees sit
#   beside it, with -asan and -tsan added). QUIVALA_TEST_JOBS: jobs at once (default: cores).
# QUIVALA_SKIP_SANITIZERS=1 leaves the sanitizer runs out. Arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The sanitizer runs, "<test target> [GoogleTest filter]" one a line; each tree builds only these.
# Under AddressSanitizer and UndefinedBehaviorSanitizer, with the pool off so that a use after
# free of an engine object shows; every fuzz corpus is replayed there too.
asan_runs=(
  core_tests
  "pal_tests -WindowTest.*" # the window tests' leaks are Mesa's driver's own
  collision_tests
  physics_tests
  network_tests
  # The scene graph's nodes, groups, streams and meshes (its frame tests need a window).
  "engine_tests Mesh.*:BoundingVolume.*:Group.*:Node.*:TransformationGroup.*"
  # The GUI's rectangles, effect and skin-table reader (its drawing tests need a window).
  "gui_tests GuiRectangle.*:GuiImageEffect.*:SkinTable.*:HUDLifetime.*"
  sound_file_tests # the sound-file readers and the WAV-to-Ogg encoder, which need no device
  script_tests     # the script engine's states, scripts and value copies
)
# Under ThreadSanitizer, with the pool, whose locking the memory-lock tests check.
tsan_runs=(
  "core_tests MemoryLock.*"
  "pal_tests ThreadManagerTest.*"
  network_tests
  "sound_tests SoundThreads.*" # the streaming thread against the caller, on OpenAL Soft's null driver
  zorvex_network_tests         # the network game layer against its peer processes, with the session's threads
)

# clang builds the sanitizer trees: it compiles the instrumented code in about three quarters
# of GCC's time.
"$root/scripts/deps.sh" clang libclang-rt-dev lld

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
  (cd "$folder" && "$@") || status=$?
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

export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER=dummy
# -noreset: Xvfb would otherwise restart whenever its last client leaves, and a test
# that connects during the restart could not open the display.
xvfb_screen="-screen 0 1280x1024x24 -noreset"

# Benchmarks are not tests: the engineers' own builds compile them. Debug information is
# kept to line tables, which is all a backtrace needs. The corpus replays run in the
# AddressSanitizer tree, unless the sanitizer runs are left out.
replays=OFF
if [[ "${QUIVALA_SKIP_SANITIZERS:-0}" == 1 ]]; then
  replays=ON
fi
step configure "$root" cmake -S "$root" -B "$build" "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  -DQUIVALA_BUILD_BENCHMARKS=OFF -DQUIVALA_BUILD_GAME=ON -DQUIVALA_BUILD_FUZZ_REPLAYS="$replays"
step build "$root" cmake --build "$build" --parallel "$jobs"
# Twice as many tests as jobs at once: many spend their time waiting on a display server.
check ctest "$build" xvfb-run -a -s "$xvfb_screen" \
  ctest --output-on-failure --parallel $((jobs * 2)) --timeout 300 "$@"

if [[ "${QUIVALA_SKIP_SANITIZERS:-0}" == 1 ]]; then
  exit "$failed"
fi

# sanitized_tree <dir> <sanitizers> <pool> <extra target>... -- <run>...: builds the tests of
# the runs (and the extra targets) with the sanitizers, then runs each. The trees are built
# lightly optimised with assertions on: the sanitizers and the assertions find the faults.
sanitized_tree() {
  local dir="$1" sanitizers="$2" pool="$3"
  shift 3
  local targets=()
  while [[ "$1" != -- ]]; do
    targets+=("$1")
    shift
  done
  shift
  local run
  for run in "$@"; do
    targets+=("${run%% *}")
  done
  local tree
  tree="$(basename "$dir")"
  step "$tree configure" "$root" cmake -S "$root" -B "$dir" "${common[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" \
    -DQUIVALA_BUILD_BENCHMARKS=OFF -DQUIVALA_BUILD_GAME=OFF -DQUIVALA_SANITIZE="$sanitizers" -DQUIVALA_POOL="$pool"
  step "$tree build" "$root" cmake --build "$dir" --parallel "$jobs" --target "${targets[@]}"
  for run in "$@"; do
    run_test "$dir" "$run"
  done
}
# run_test <dir> "<test target> [filter]": the test program, from its own folder, under Xvfb.
run_test() {
  local dir="$1" target filter program
  read -r target filter <<<"$2"
  filter="${filter:-*}"
  program="$(find "$dir/tests" -type f -name "$target" | head -1)"
  check "$(basename "$dir") $target" "$(dirname "$program")" \
    xvfb-run -a -s "$xvfb_screen" "$program" --gtest_filter="$filter" --gtest_brief=1
}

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

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/scripts/ubsan.supp"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
sanitized_tree "$build-asan" address,undefined OFF fuzz_replays fuzz_seeds -- "${asan_runs[@]}"
check "$(basename "$build-asan") fuzz replays" "$build-asan" \
  ctest --output-on-failure --parallel "$jobs" -L fuzz_replay
# The seeds that today's writers make must read back cleanly too.
check "$(basename "$build-asan") fresh seeds" "$build-asan/fuzz" replay_fresh_seeds "$build-asan/fuzz"

export TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp"
sanitized_tree "$build-tsan" thread ON -- "${tsan_runs[@]}"
exit "$failed"
