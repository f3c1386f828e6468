#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# (OpenGL tests under Xvfb on Mesa's software renderer, sound on OpenAL Soft's null device),
# then the sanitizer runs below. It prints how long each step took: CI gives the whole
# script 15 minutes on 2 cores.
#
# QUIVALA_TEST_BUILD_DIR: the normal tree (default build/test; the sanitizer trees sit
#   beside it, with -asan and -tsan added). QUIVALA_TEST_JOBS: jobs at once (default: cores).
# QUIVALA_SKIP_SANITIZERS=1 leaves the sanitizer runs out. Arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"

jobs="${QUIVALA_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}"
build="${QUIVALA_TEST_BUILD_DIR:-$root/build/test}"

# ccache, when installed, may reuse an earlier build (the tests' precompiled header too).
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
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
# step <name> <folder> <command>...: runs the command in the folder and notes its time.
step() {
  local name="$1" folder="$2" start=$SECONDS processor
  shift 2
  processor_seconds
  local processor_before=$processor
  (cd "$folder" && "$@")
  processor_seconds
  timings+=("$(printf '%-32s %5d s %6d s of processor time' "$name" $((SECONDS - start)) \
    $((processor - processor_before)))")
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
# kept to line tables, which is all a backtrace needs.
step configure "$root" cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  -DQUIVALA_BUILD_TESTS=ON -DQUIVALA_BUILD_BENCHMARKS=OFF -DQUIVALA_BUILD_GAME=ON
step build "$root" cmake --build "$build" --parallel "$jobs"
# Twice as many tests as jobs at once: many spend their time waiting on a display server.
step ctest "$build" xvfb-run -a -s "$xvfb_screen" \
  ctest --output-on-failure --parallel $((jobs * 2)) --timeout 300 "$@"

# The core and platform tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# (but for the window tests, whose leaks are Mesa's driver's own), and the memory-lock
# and thread-manager tests under ThreadSanitizer; the network tests under both.
# QUIVALA_SKIP_SANITIZERS=1 leaves them out.
sanitized_tests() {
  local sanitizers="$1" dir="$2" core_filter="$3" pal_filter="$4"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIVALA_BUILD_TESTS=ON \
    -DQUIVALA_BUILD_BENCHMARKS=OFF -DQUIVALA_BUILD_GAME=OFF -DQUIVALA_SANITIZE="$sanitizers" "${launcher[@]}"
  cmake --build "$dir" --parallel "$jobs" --target core_tests pal_tests network_tests
  (cd "$dir" && "$dir/tests/core/core_tests" --gtest_filter="$core_filter")
  (cd "$dir" && xvfb-run -a -s "$xvfb_screen" "$dir/tests/pal/pal_tests" --gtest_filter="$pal_filter")
  (cd "$dir" && "$dir/tests/network/network_tests")
}
if [[ "${QUIVALA_SKIP_SANITIZERS:-0}" != 1 ]]; then
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
  sanitized_tests address,undefined "$build-asan" '*' '-WindowTest.*'
  # The scene graph's nodes, groups, streams and meshes under the leak check (its frame tests
  # stay out with the other window tests).
  cmake --build "$build-asan" --parallel "$jobs" --target engine_tests
  (cd "$build-asan" && "$build-asan/tests/engine/engine_tests" \
    --gtest_filter='Mesh.*:BoundingVolume.*:Group.*:Node.*:TransformationGroup.*')
  # The GUI's rectangles, effect and skin-table reader (its drawing tests need a window).
  cmake --build "$build-asan" --parallel "$jobs" --target gui_tests
  (cd "$build-asan" && "$build-asan/tests/gui/gui_tests" \
    --gtest_filter='GuiRectangle.*:GuiImageEffect.*:SkinTable.*:HUDLifetime.*')
  # The sound-file readers and the WAV-to-Ogg encoder, which need no device.
  cmake --build "$build-asan" --parallel "$jobs" --target sound_file_tests
  (cd "$build-asan" && "$build-asan/tests/sound/sound_file_tests")
  # The script engine's states, scripts and value copies under the leak check.
  cmake --build "$build-asan" --parallel "$jobs" --target script_tests
  (cd "$build-asan" && "$build-asan/tests/script/script_tests")
  sanitized_tests thread "$build-tsan" 'MemoryLock.*' 'ThreadManagerTest.*'
  # The network game layer against its peer processes, with the session's threads.
  cmake --build "$build-tsan" --parallel "$jobs" --target zorvex_network_tests
  (cd "$build-tsan" && "$build-tsan/tests/zorvex/zorvex_network_tests")
  # The sound streaming thread against the main thread's calls, on OpenAL Soft's null driver.
  cmake --build "$build-tsan" --parallel "$jobs" --target sound_tests
  (cd "$build-tsan" && TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp" \
    "$build-tsan/tests/sound/sound_tests" --gtest_filter='SoundThreads.*')
fi
