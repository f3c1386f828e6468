# Sourced by the drawing benchmarks' run.sh scripts: strict mode, the repository root, the
# build folder (the script's first argument, default build/test), the seconds per
# benchmark (QUIVALA_BENCH_MIN_TIME, default 2) and a results folder removed on exit.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/test}"
min_time="${QUIVALA_BENCH_MIN_TIME:-2}"
results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
