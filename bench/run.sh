#!/usr/bin/env bash
# Generates basins of 100, 1,000 and 10,000 HRUs over 10 years (generated weather, monthly
# output) and times their whole run on the release build: HRU-days per second of the
# simulation pass and of the whole run, peak memory, and the share of the start-up.
# Usage: bench/run.sh [work directory] [years]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/vorn-run-bench}
years=${2:-10}
"$root/scripts/build" release >/dev/null
mkdir -p "$work"
for n in 100 1000 10000; do
  dir="$work/basin$n"
  rm -rf "$dir"
  python3 "$root/bench/gen_basin.py" --hrus "$n" --years "$years" --out "$dir" >/dev/null
  "$root/build/release/vorn_run_bench" "$dir" >/dev/null
done
