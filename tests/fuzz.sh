#!/usr/bin/env bash
# tests/fuzz.sh [seconds per target] [target ...]
# Builds the fuzz tree (build/fuzz: clang, libFuzzer, ASan+UBSan, index checks) of fuzz/ and runs
# every target (or those named) for the given time each, default 60 s. First every saved
# reproducer of fuzz/regressions/<target>/ is run once, so that a mended finding stays
# mended. Fails (status 1) on any finding: a crash, a sanitizer report, an index out of
# range, a floating-point trap, a leak, a time-out or a memory blow-up; what the fuzzer
# found is kept under build/fuzz/findings/<target>/ and the log under build/fuzz/logs/.
#
# Every target mutates with the dictionary fuzz/vorn.dict (awkward numbers, blank runs, the
# labels and separators of the formats).
#
# FUZZ_KEEP_GOING=1 keeps fuzzing after a finding (libFuzzer's fork mode) to collect
# several; FUZZ_JOBS=n runs n targets at once (default 1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
jobs=${FUZZ_JOBS:-1}

# clang and its libFuzzer and sanitizer run-time libraries, which the other builds do without.
"$root/scripts/setup" fuzz
build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DVORN_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target vorn_fuzzers
# Every target, as fuzz/CMakeLists.txt lists them.
[ ${#targets[@]} -eq 0 ] && mapfile -t targets < "$build/fuzz-targets.txt"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Artifacts that are findings: crashes (sanitizer reports, traps, index checks, uncaught
# exceptions), leaks, time-outs and memory blow-ups. libFuzzer also keeps "slow-unit-" inputs
# that took long once; on a loaded machine any input can, so those are left for a look only.
count_findings() {
  find "$1" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l
}

# One target: replay the regressions, then fuzz from the seeds into a corpus of the build
# tree (the seeds in the repository stay as they are). Status 0 when nothing was found.
run_target() {
  local t=$1 bin="$build/fuzz/$1"
  local findings="$build/findings/$t" corpus="$build/corpus/$t" log="$build/logs/$t.log"
  mkdir -p "$findings" "$corpus" "$build/logs"
  local before
  before=$(count_findings "$findings")
  local regressions="$root/fuzz/regressions/$t"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    if ! "$bin" -runs=0 -timeout=10 "$regressions"/* >"$build/logs/$t.regressions.log" 2>&1; then
      echo "$t: a saved reproducer still fails (log: $build/logs/$t.regressions.log)"
      return 1
    fi
  fi
  local extra=()
  [ "${FUZZ_KEEP_GOING:-0}" = 1 ] &&
    extra=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  local status=0 TIMEFORMAT='%0R s, CPU %0U s user + %0S s system'
  { time "$bin" "${extra[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -dict="$root/fuzz/vorn.dict" \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$root/fuzz/corpus/$t" \
      >"$log" 2>&1 || status=$?; } 2>"$log.time"
  # Executions: the final statistics of a plain run, the last progress line in fork mode.
  local execs
  execs=$(grep -ho 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{print $2}' | tail -1 || true)
  [ -z "$execs" ] && execs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#' || true)
  local found=$(( $(count_findings "$findings") - before ))
  echo "$t: $(cat "$log.time"), ${execs:-0} executions, status $status, $found new finding(s)"
  # A line per run in the ledger: date, target, seconds, CPU seconds, executions, findings.
  local cpu
  cpu=$(awk '{print $4 + $8}' "$log.time")
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "$t" "$seconds" "$cpu" "${execs:-0}" \
    "$found" >>"$build/ledger.tsv"
  if [ "$status" -ne 0 ] || [ "$found" -gt 0 ]; then
    grep -E 'ERROR: |runtime error|SUMMARY|index .* out of range|Test unit written' "$log" | head -20 || true
    echo "  log: $log   findings: $findings"
    return 1
  fi
}

failed=0
running=0
for t in "${targets[@]}"; do
  if [ "$jobs" -gt 1 ]; then
    run_target "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then wait -n || failed=1; running=$((running - 1)); fi
  else
    run_target "$t" || failed=1
  fi
done
while [ "$running" -gt 0 ]; do wait -n || failed=1; running=$((running - 1)); done
exit "$failed"
