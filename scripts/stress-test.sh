#!/usr/bin/env bash
# Runs the test suite while the machine is kept busy, to show that no test's verdict
# depends on its speed: stress-ng keeps twice as many processes spinning as there are
# processors this script may use (run it under taskset to choose them), and CTest runs
# the whole suite as scripts/test.sh does, several rounds in a row. Every failing test of
# every round is reported; the script fails if any round had one.
#
# QUIVALA_TEST_BUILD_DIR: the tree (default build/test), plain or sanitized as scripts/test.sh
#   configured it; the rounds run it in test.sh's environment (scripts/lib/ctest_environment.sh).
#   When it has not been configured, the suite is first built and run once unloaded by
#   scripts/test.sh, plain unless QUIVALA_SKIP_SANITIZERS=0 asks for its whole sanitizer run;
#   otherwise it is brought up to date unloaded. Each round's log is kept in its Testing folder.
# QUIVALA_STRESS_ROUNDS: rounds under load (default 3). QUIVALA_TEST_JOBS: jobs at once
#   (default: processors). Arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh" stress-ng

build="${QUIVALA_TEST_BUILD_DIR:-$root/build/test}"
jobs="${QUIVALA_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}"
rounds="${QUIVALA_STRESS_ROUNDS:-3}"
load=$((2 * $(nproc 2>/dev/null || echo 2)))

if [[ ! -f "$build/CTestTestfile.cmake" ]]; then
  QUIVALA_TEST_BUILD_DIR="$build" QUIVALA_SKIP_SANITIZERS="${QUIVALA_SKIP_SANITIZERS:-1}" "$root/scripts/test.sh"
else
  cmake --build "$build" --parallel "$jobs"
fi

. "$root/scripts/lib/ctest_environment.sh"
ctest_command_for "$build" "$jobs"
logs="$build/Testing/stress"
mkdir -p "$logs"
stress_pid=""
round_pid=""
stop_load() {
  if [[ -n "$stress_pid" ]]; then
    kill "$stress_pid" 2>/dev/null || true
    wait "$stress_pid" 2>/dev/null || true
    stress_pid=""
  fi
}
# The round runs in a process group of its own (CTest, its tests, Xvfb), ended as one.
stop_round() {
  if [[ -n "$round_pid" ]]; then
    kill -TERM -- "-$round_pid" 2>/dev/null || true
    wait "$round_pid" 2>/dev/null || true
    round_pid=""
  fi
}
trap 'stop_round; stop_load' EXIT
# Interrupted or terminated mid-round, the script ends at once, its round and load with it.
trap 'exit 130' INT
trap 'exit 143' TERM

failed_rounds=0
summary=()
for round in $(seq 1 "$rounds"); do
  stress-ng --cpu "$load" --quiet &
  stress_pid=$!
  start=$SECONDS
  log="$logs/round-$round.log"
  status=0
  (cd "$build" && exec setsid "${ctest_command[@]}" "$@") >"$log" 2>&1 &
  round_pid=$!
  # wait, unlike a command in the foreground, returns as soon as a signal comes.
  wait "$round_pid" || status=$?
  round_pid=""
  load_average="$(cut -d' ' -f1 /proc/loadavg)"
  stop_load
  tests="$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$log" || true)"
  summary+=("$(printf 'round %d: %4d s under stress-ng --cpu %d (machine load average %s at its end), %s' \
    "$round" $((SECONDS - start)) "$load" "$load_average" "${tests:-no summary}")")
  echo "${summary[-1]}"
  if ((status != 0)); then
    failed_rounds=$((failed_rounds + 1))
    echo "Round $round failed (the whole output is in $log):"
    # CTest lists the failing tests after its summary; their output is above in the log.
    sed -n '/The following tests FAILED:/,$p' "$log"
    grep -E '^\[  FAILED  \]|FAILED: ' "$log" | sort -u || true
  fi
done

printf '\n%s\n' "Under load ($(nproc) processors, load $load):"
printf '  %s\n' "${summary[@]}"
((failed_rounds == 0))
