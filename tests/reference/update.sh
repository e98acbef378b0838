#!/usr/bin/env bash
# tests/reference/update.sh [program]: rebuilds the expected outputs of every reference basin
# with build/release/vorn2003 (or the program given). Each basin runs in a fresh temporary
# directory; every file the run writes there becomes tests/reference/<name>/expected/<file>.
# The run's date and time on the title lines are replaced by a fixed mark, which the
# comparison test accepts for any date and time, so that rebuilding without a change of the
# model leaves the references unchanged. Use it only for a deliberate change of the outputs,
# and give the reason in the message of the commit that carries the new references.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
program=$(realpath "${1:-$root/build/release/vorn2003}")
[[ -x "$program" ]] || { echo "update.sh: no program at $program (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name and input directory of each basin; the example basin keeps its input in examples/.
basins=("example:$root/examples/basin" "ponds:$here/ponds/input"
        "measured:$here/measured/input" "quality:$here/quality/input")

for entry in "${basins[@]}"; do
  name=${entry%%:*}
  input=${entry#*:}
  run="$work/$name"
  mkdir -p "$run"
  cp -R "$input/." "$run/"
  (cd "$run" && "$program" </dev/null >"$work/$name.console" 2>"$work/$name.errors") || {
    echo "update.sh: the run of $name failed:" >&2
    cat "$work/$name.errors" >&2
    exit 1
  }
  # Notes such as the report of floating-point underflows are shown, not kept.
  if [[ -s "$work/$name.errors" ]]; then sed "s/^/$name: /" "$work/$name.errors" >&2; fi
  # The input files are not outputs.
  (cd "$input" && find . -type f) | (cd "$run" && xargs rm -f)
  expected="$here/$name/expected"
  rm -rf "$expected"
  mkdir -p "$expected"
  # Title lines: the title in columns 5-84, the date in columns 105-114 and the time in
  # columns 120-127.
  for file in $(cd "$run" && find . -type f | sort); do
    sed -E 's#^(.{104})[ 0-9][0-9]/[ 0-9][0-9]/[0-9]{4}     [ 0-9][0-9]:[ 0-9][0-9]:[ 0-9][0-9]$#\1MM/DD/YYYY     hh:mm:ss#' \
      "$run/$file" >"$expected/$file"
  done
  echo "$name: $(ls "$expected" | wc -l) files, $(du -sb "$expected" | cut -f1) bytes"
done
