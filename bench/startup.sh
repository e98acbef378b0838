#!/usr/bin/env bash
# Generates basins of 100, 1,000 and 10,000 HRUs and times their start-up on the release
# build. Usage: bench/startup.sh [work directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/vorn-bench}
"$root/scripts/build" release >/dev/null
cmake --build "$root/build/release" --target vorn_bench >/dev/null
mkdir -p "$work"
for n in 100 1000 10000; do
  dir="$work/basin$n"
  rm -rf "$dir"
  python3 "$root/bench/gen_basin.py" --hrus "$n" --out "$dir" >/dev/null
  "$root/build/release/vorn_bench" "$dir" 5
  # The whole program on that basin: sizing, reading and set-up of every input file.
  ( cd "$dir" && /usr/bin/env time -f "hrus $n  whole run %e s  peak memory %M KiB" \
      "$root/build/release/vorn2003" >/dev/null )
done
