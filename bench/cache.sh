#!/usr/bin/env bash
# Cache misses per HRU-day of the simulation pass, from valgrind's cache simulation: a
# one-year basin with every process on is run whole, and again stopping after its first day;
# the difference is the pass of 364 days without the start-up. The last level is simulated as
# one 32 MiB, 16-way cache of 64-byte lines (a server core's share of L3; the virtual machines
# this runs on report none usable), so a state of 1,000 HRUs fits it and one of 10,000 does not.
# Usage: bench/cache.sh [work directory] [program]
# (BENCH_SIZES="1000 10000" by default; the program defaults to this tree's release vorn2003.)
# Needs valgrind (apt-get install valgrind); a 10,000-HRU year takes about ten minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/vorn-cache-bench}
program=${2:-$root/build/release/vorn2003}
[ "$#" -ge 2 ] || cmake --build "$root/build/release" -j3 --target vorn2003 >/dev/null
mkdir -p "$work"

# Prints "I-refs I1-misses LLi-misses D-refs D1-misses LLd-misses" of one run in directory $1.
counts() {
  (cd "$1" && valgrind --tool=cachegrind --cache-sim=yes --LL=33554432,16,64 \
     --cachegrind-out-file=/dev/null "$program" 2>&1 >/dev/null) |
    awk '/I   refs:/{ir=$4} /I1  misses:/{i1=$4} /LLi misses:/{lli=$4}
         /D   refs:/{dr=$4} /D1  misses:/{d1=$4} /LLd misses:/{lld=$4}
         END{gsub(",","",ir); gsub(",","",i1); gsub(",","",lli); gsub(",","",dr);
             gsub(",","",d1); gsub(",","",lld); print ir, i1, lli, dr, d1, lld}'
}

for n in ${BENCH_SIZES:-1000 10000}; do
  year="$work/year$n"
  day="$work/day$n"
  rm -rf "$year" "$day"
  python3 "$root/bench/gen_basin.py" --hrus "$n" --years 1 --all-processes --print monthly \
    --out "$year" >/dev/null
  cp -r "$year" "$day"
  sed -i 's/^ *365    | last day/               1    | last day/' "$day/file.cio"
  grep -q '^ *1    | last day' "$day/file.cio" || { echo "cache.sh: no last-day line" >&2; exit 1; }
  whole=$(counts "$year")
  first=$(counts "$day")
  awk -v n="$n" -v w="$whole" -v f="$first" 'BEGIN {
    split(w, a, " "); split(f, b, " "); hd = n * 364
    printf "%6d HRUs, 364 days: per HRU-day %7.0f instructions  %6.1f I1 misses  %6.2f LL instruction misses  " \
           "%7.0f data refs  %6.1f D1 misses  %6.2f LL data misses\n", n,
           (a[1]-b[1])/hd, (a[2]-b[2])/hd, (a[3]-b[3])/hd, (a[4]-b[4])/hd, (a[5]-b[5])/hd, (a[6]-b[6])/hd
  }'
  rm -rf "$year" "$day"
done
