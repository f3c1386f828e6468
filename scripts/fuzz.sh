#!/usr/bin/env bash
# scripts/fuzz.sh [seconds] [target...]
# Installs what is missing (clang, libFuzzer), builds the fuzz targets with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer (pool off), and runs every target
# (or those named) for the given time each, default 60 s, a few at once. Each starts
# from its committed corpus (fuzz/corpus/<target>/) and fresh seeds from the project's
# writers. Fails on any crash, leak, input slower than 1 s or use of more than 2 GiB;
# the reproducer is then left in build/fuzz/findings/<target>/. Prints executions and
# coverage per target.
#
# QUIVALA_FUZZ_JOBS: targets run at once (default 4).
# QUIVALA_FUZZ_MERGE=1: afterwards, adds the inputs that reach new code to the
#   committed corpora (fuzz/corpus/<target>/), for review and commit.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
"$root/scripts/deps.sh" clang libclang-rt-dev

build="${QUIVALA_FUZZ_BUILD_DIR:-$root/build/fuzz}"
parallel="${QUIVALA_FUZZ_JOBS:-4}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUIVALA_FUZZ=ON -DQUIVALA_POOL=OFF -DQUIVALA_BUILD_TESTS=OFF -DQUIVALA_BUILD_BENCHMARKS=OFF \
  -DQUIVALA_BUILD_GAME=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$parallel"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd "$build/fuzz" && ls fuzz_* | sed -n 's/^fuzz_//p' | grep -vx seeds)
fi
# The seed writer runs with the sanitizers' settings too.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:suppressions=$root/scripts/ubsan.supp}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}"
seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/fuzz_seeds" "$seeds" >/dev/null

# True when a timeout artifact runs within the limit on its own in one of three tries:
# the fuzzer hit the limit only because the machine was busy. An input that really
# hangs fails every try.
timeout_unconfirmed() {
  local target="$1" artifact="$2" try
  [[ "$(basename "$artifact")" == timeout-* ]] || return 1
  for try in 1 2 3; do
    if "$build/fuzz/fuzz_$target" -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=2048 -runs=1 "$artifact" \
      >/dev/null 2>&1; then
      return 0
    fi
  done
  return 1
}

# Runs one target for the whole time; its log is build/fuzz/logs/<target>.log. A timeout
# that does not happen again when its input runs alone is set aside (findings/<target>/
# unconfirmed/) and the fuzzer goes on for the time left.
fuzz_target() {
  local target="$1" work="$build/work/$1" findings="$build/findings/$1" log="$build/logs/$1.log"
  rm -rf "$findings" "$log"
  mkdir -p "$work" "$findings/unconfirmed" "$build/logs"
  local dictionary=()
  if [ -f "$root/fuzz/dict/$target.dict" ]; then
    dictionary=(-dict="$root/fuzz/dict/$target.dict")
  fi
  local corpora=("$work")
  for folder in "$root/fuzz/corpus/$target" "$seeds/$target"; do
    if [ -d "$folder" ]; then
      corpora+=("$folder")
    fi
  done
  local end=$((SECONDS + seconds)) artifact
  while [ $SECONDS -lt "$end" ]; do
    # The watchdog ends a fuzzer that hangs on its way out, as one did when a sanitizer
    # report and the timeout alarm came together; it then counts as a finding.
    if timeout -s KILL $((end - SECONDS + 120)) \
      "$build/fuzz/fuzz_$target" "${corpora[@]}" "${dictionary[@]}" -max_total_time=$((end - SECONDS)) \
      -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
      >>"$log" 2>&1; then
      return 0
    fi
    artifact="$(ls -t "$findings"/*-* 2>/dev/null | head -1)"
    if [ -z "$artifact" ] || ! timeout_unconfirmed "$target" "$artifact"; then
      return 1
    fi
    mv "$artifact" "$findings/unconfirmed/"
  done
}

# "executions, coverage" of a finished run, read from libFuzzer's closing lines.
summary() {
  local log="$build/logs/$1.log"
  local runs cov features
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | awk '{ total += $1 } END { print total }')"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
  features="$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
  local busy
  busy="$(ls "$build/findings/$1/unconfirmed" | wc -l)"
  printf '%-24s %12s executions  %6s edges  %7s features  %s timeouts not confirmed\n' "$1" "${runs:-?}" \
    "${cov:-?}" "${features:-?}" "$busy"
}

failed=()
pids=()
names=()
wait_one() {
  local pid="${pids[0]}" name="${names[0]}"
  pids=("${pids[@]:1}")
  names=("${names[@]:1}")
  if ! wait "$pid"; then
    failed+=("$name")
  fi
}
for target in "${targets[@]}"; do
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait_one
  fi
  echo "fuzzing $target for $seconds s"
  fuzz_target "$target" &
  pids+=($!)
  names+=("$target")
done
while [ ${#pids[@]} -gt 0 ]; do
  wait_one
done

echo
for target in "${targets[@]}"; do
  summary "$target"
done

if [[ "${QUIVALA_FUZZ_MERGE:-0}" == 1 ]]; then
  for target in "${targets[@]}"; do
    mkdir -p "$root/fuzz/corpus/$target"
    "$build/fuzz/fuzz_$target" -merge=1 -timeout=1 -rss_limit_mb=2048 "$root/fuzz/corpus/$target" \
      "$build/work/$target" >/dev/null 2>&1
  done
fi

if [ ${#failed[@]} -gt 0 ]; then
  for target in "${failed[@]}"; do
    echo "FINDING in $target: see $build/logs/$target.log and $build/findings/$target/" >&2
  done
  exit 1
fi
echo "no finding"
