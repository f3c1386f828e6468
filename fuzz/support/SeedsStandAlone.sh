#!/bin/bash
# SeedsStandAlone.sh <fuzz_seeds> <work folder>: every target's seeds come out the same
# whether the program makes all targets or that target alone; the seeds of a target must
# not hang on the targets made before it, nor on their order.
set -euo pipefail
seeds="$1"
work="$2"
rm -rf "$work"
"$seeds" "$work/all" >/dev/null
status=0
for folder in "$work/all"/*; do
  target="$(basename "$folder")"
  "$seeds" "$work/alone" "$target" >/dev/null
  diff -r "$folder" "$work/alone/$target" || status=1
done
rm -rf "$work"
exit "$status"
