#!/usr/bin/env bash
# Times the mean calibration rerun against one normal run of the example basin, printing
# monthly (as it comes) and daily, on the release build: per basin the normal run (start-up,
# pass, end-of-run output), the mean and best of the reruns with the input files kept in
# memory over the reruns (as a calibration method keeps them), and the same with every rerun
# reading its files from disk. CPU times, which a shared machine disturbs less than the wall.
# Usage: bench/rerun.sh [work directory] [reruns]
# (BENCH_HRUS="1000" bench/rerun.sh ... adds generated basins of those sizes, 2 years, every
# process on, printing monthly.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/vorn-rerun-bench}
reruns=${2:-50}
bench="$root/build/release/vorn_rerun_bench"
cmake --build "$root/build/release" -j3 --target vorn_rerun_bench >/dev/null
mkdir -p "$work"

basins=()
for kind in monthly daily; do
  dir="$work/example-$kind"
  rm -rf "$dir"
  cp -r "$root/examples/basin" "$dir"
  # Line 59 of the master file: the print interval, 0 monthly, 1 daily.
  [ "$kind" = daily ] && sed -i '59s/^\( *\)0 /\11 /' "$dir/file.cio"
  basins+=("$dir")
done
for n in ${BENCH_HRUS:-}; do
  dir="$work/basin$n-monthly"
  rm -rf "$dir"
  python3 "$root/bench/gen_basin.py" --hrus "$n" --years 2 --all-processes --print monthly \
    --out "$dir" >/dev/null
  basins+=("$dir")
done

get() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }
printf "%-22s %5s %12s %14s %12s %14s %12s\n" basin HRUs "normal ms" "rerun ms kept" "rerun/normal" \
  "rerun ms disk" "rerun/normal"
for dir in "${basins[@]}"; do
  kept=$("$bench" "$dir" "$reruns" 2>&1 >/dev/null | sed -n 's/^figures //p')
  disk=$(KEEP=0 "$bench" "$dir" "$reruns" 2>&1 >/dev/null | sed -n 's/^figures //p')
  awk -v name="$(basename "$dir")" -v h="$(get "$kept" hrus)" -v n1="$(get "$kept" normal_cpu)" \
      -v r1="$(get "$kept" rerun_cpu)" -v n2="$(get "$disk" normal_cpu)" -v r2="$(get "$disk" rerun_cpu)" \
    'BEGIN { printf "%-22s %5d %12.2f %14.2f %12.2f %14.2f %12.2f\n", name, h, 1e3 * n1, 1e3 * r1, r1 / n1, 1e3 * r2, r2 / n2 }'
done
