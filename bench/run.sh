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
# The first year is the example's warm-up, without printed output; the daily 10,000-HRU run
# writes about 3.5 GB a printed year, so it runs 2 years (one printed) unless told.
# Settings by environment:
#   BENCH_SIZES="100 1000 10000 50000"  the sizes to run (default 100 1000 10000);
#   BENCH_KINDS=monthly                 the monthly runs only (default "monthly daily");
#   BENCH_BIG_YEARS=3                   years of the runs of 50,000 HRUs and more (default 3);
#   BENCH_BIN=path                      time this run-benchmark program (an older build, for
#                                       before/after figures) instead of building this tree's;
#   BENCH_REUSE=1                       keep a basin the work directory holds from an earlier
#                                       run with the same settings (alternating programs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/vorn-run-bench}
years=${2:-10}
big_daily_years=${3:-2}
big_years=${BENCH_BIG_YEARS:-3}
kinds=${BENCH_KINDS:-monthly daily}
if [ -n "${BENCH_BIN:-}" ]; then
  bench=$BENCH_BIN
else
  bench="$root/build/release/vorn_run_bench"
  cmake --build "$root/build/release" -j3 --target vorn_run_bench >/dev/null
fi
mkdir -p "$work"

# Generates basin $1 (HRUs $2, years $3, print $4) unless BENCH_REUSE keeps an equal one.
generate() {
  local dir=$1 stamp="hrus=$2 years=$3 print=$4"
  if [ -n "${BENCH_REUSE:-}" ] && [ "$(cat "$dir/.bench-stamp" 2>/dev/null)" = "$stamp" ]; then
    return
  fi
  rm -rf "$dir"
  python3 "$root/bench/gen_basin.py" --hrus "$2" --years "$3" --all-processes --print "$4" \
    --out "$dir" >/dev/null
  echo "$stamp" >"$dir/.bench-stamp"
}

# Runs the basin in $1 and prints the driver's key=value figures.
run_one() {
  "$bench" "$1" 2>&1 >/dev/null | sed -n 's/^figures //p'
}

for n in ${BENCH_SIZES:-100 1000 10000}; do
  y=$years
  dy=$years
  [ "$n" -ge 10000 ] && dy=$big_daily_years
  [ "$n" -ge 50000 ] && y=$big_years && dy=$big_years
  generate "$work/basin$n-monthly" "$n" "$y" monthly
  m=$(run_one "$work/basin$n-monthly")
  rm -f "$work/basin$n-monthly"/output.* 2>/dev/null || true
  d=
  mref=$m
  case " $kinds " in *" daily "*)
    generate "$work/basin$n-daily" "$n" "$dy" daily
    if [ "$dy" != "$y" ]; then       # a monthly reference of the daily run's length
      generate "$work/basin$n-monthly-ref" "$n" "$dy" monthly
      mref=$(run_one "$work/basin$n-monthly-ref")
    fi
    d=$(run_one "$work/basin$n-daily")
    rm -rf "$work/basin$n-daily"/output.* 2>/dev/null || true
  esac
  awk -v n="$n" -v m="$m" -v r="$mref" -v d="$d" '
    function get(line, key,   a, i, kv) {
      split(line, a, " ")
      for (i in a) { split(a[i], kv, "="); if (kv[1] == key) return kv[2] + 0 }
      return 0
    }
    function report(kind, line, output) {
      hd = get(line, "hrus") * get(line, "days")
      total = get(line, "startup") + get(line, "pass") + get(line, "end")
      printf "%6d HRUs %-7s %4d days  HRU-days/s %9.0f pass %9.0f whole %9.0f per CPU s  " \
             "(%5.2f us per HRU-day of the pass)  start-up %5.1f %%  output %5.1f %%  " \
             "peak %7.1f MiB (%5.1f KiB per HRU)", n, kind, get(line, "days"),
             hd / get(line, "pass"), hd / total, hd / get(line, "pass_cpu"),
             1e6 * get(line, "pass") / hd, 100 * get(line, "startup") / total,
             100 * output / total, get(line, "peak_kib") / 1024, get(line, "peak_kib") / n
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
      if (d != "") report("daily", d, get(d, "writers") + get(d, "end") + extra)
    }'
done
