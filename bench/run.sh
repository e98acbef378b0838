#!/usr/bin/env bash
# Generates basins of 100, 1,000 and 10,000 HRUs with every process the generator can switch
# on (ponds, wetlands, potholes, irrigation, water use, a reservoir at the outlet, crack flow,
# channel degradation, in-stream kinetics with reach temperature, subbasin water-quality
# loadings, pesticides, manure bacteria) and times their whole run on the release build,
# once printing monthly and once printing daily (every HRU, subbasin and reach every day).
# Per run: HRU-days per second of the pass and of the whole run, peak memory, the share of
# the start-up and of the output. For the daily runs the output time is the clocked writers
# plus the rest of the pass beyond the monthly run's (the daily HRU/subbasin lines written
# inside the command loop), and the bytes/s written is set against a plain buffered write of
# the same bytes.
# Usage: bench/run.sh [work directory] [years] [years of the daily 10,000-HRU run]
# (BENCH_SIZES="1000" bench/run.sh ... runs the sizes given only.) The first year is the
# example's warm-up, without printed output; the daily 10,000-HRU run writes about 3.5 GB a
# printed year, so it runs 2 years (one printed) unless told.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/vorn-run-bench}
years=${2:-10}
big_daily_years=${3:-2}
bench="$root/build/release/vorn_run_bench"
cmake --build "$root/build/release" -j3 --target vorn_run_bench >/dev/null
mkdir -p "$work"

# Runs the basin in $1 and prints the driver's key=value figures.
run_one() {
  "$bench" "$1" 2>&1 >/dev/null | sed -n 's/^figures //p'
}

for n in ${BENCH_SIZES:-100 1000 10000}; do
  y=$years
  dy=$years
  [ "$n" -ge 10000 ] && dy=$big_daily_years
  for kind in monthly daily; do
    dir="$work/basin$n-$kind"
    rm -rf "$dir"
    python3 "$root/bench/gen_basin.py" --hrus "$n" --years "$([ $kind = daily ] && echo "$dy" || echo "$y")" \
      --all-processes --print "$kind" --out "$dir" >/dev/null
  done
  m=$(run_one "$work/basin$n-monthly")
  rm -f "$work/basin$n-monthly"/output.* 2>/dev/null || true
  if [ "$dy" != "$y" ]; then       # a monthly reference of the daily run's length
    python3 "$root/bench/gen_basin.py" --hrus "$n" --years "$dy" --all-processes \
      --print monthly --out "$work/basin$n-monthly-ref" >/dev/null
    mref=$(run_one "$work/basin$n-monthly-ref")
  else
    mref=$m
  fi
  d=$(run_one "$work/basin$n-daily")
  rm -rf "$work/basin$n-daily"/output.* 2>/dev/null || true
  awk -v n="$n" -v m="$m" -v r="$mref" -v d="$d" '
    function get(line, key,   a, i, kv) {
      split(line, a, " ")
      for (i in a) { split(a[i], kv, "="); if (kv[1] == key) return kv[2] + 0 }
      return 0
    }
    function report(kind, line, output) {
      hd = get(line, "hrus") * get(line, "days")
      total = get(line, "startup") + get(line, "pass") + get(line, "end")
      printf "%6d HRUs %-7s %4d days  HRU-days/s %9.0f pass %9.0f whole %9.0f per CPU s  start-up %5.1f %%  " \
             "output %5.1f %%  peak %7.1f MiB", n, kind, get(line, "days"),
             hd / get(line, "pass"), hd / total, hd / get(line, "pass_cpu"), 100 * get(line, "startup") / total,
             100 * output / total, get(line, "peak_kib") / 1024
      if (output > 0 && get(line, "plain") > 0)
        printf "  written %8.1f MB at %6.1f MB/s (plain buffered write %7.1f MB/s)",
               get(line, "bytes") / 1e6, get(line, "bytes") / output / 1e6,
               get(line, "bytes") / get(line, "plain") / 1e6
      printf "\n"
    }
    BEGIN {
      report("monthly", m, get(m, "writers") + get(m, "end"))
      # Daily: clocked writers, plus what the pass spends beyond the monthly pass outside them.
      extra = (get(d, "pass") - get(d, "writers")) - (get(r, "pass") - get(r, "writers"))
      if (extra < 0) extra = 0
      report("daily", d, get(d, "writers") + get(d, "end") + extra)
    }'
done
