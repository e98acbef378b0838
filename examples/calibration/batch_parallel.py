#!/usr/bin/env python3
"""Runs a batch (method 5) over several cores: batch_parallel.py <basin dir> <copies> [program]

The basin directory holds a method-5 set-up (file.cio with method 5, the control files and
goodpar.out). Its goodpar.out is split into <copies> shares, in order; each share runs in a
copy of the directory (<basin dir>.part1, ...), all copies at once. Their files are then
joined into the basin directory as one run over the whole goodpar.out writes them:
batchobjf.out and batchrespons.out are the copies' records one after another, numbered
again from 1; minval.out and maxval.out hold per date the smallest and the largest value of
the copies' files. The program defaults to vorn2003 on the PATH.
"""
import os
import shutil
import subprocess
import sys

RUN_FILES = ("batchobjf.out", "batchrespons.out")
EXTREMES = (("minval.out", min), ("maxval.out", max))
DATE_COLUMNS = 13  # 1X,I4,2X,I3,1X,I2
VALUE_WIDTH = 11  # E11.3


def lines_of(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


def split_sets(sets, copies):
    """Consecutive shares of the sets, as even as they go, none empty."""
    copies = max(1, min(copies, len(sets)))
    share, extra = divmod(len(sets), copies)
    parts, start = [], 0
    for k in range(copies):
        end = start + share + (1 if k < extra else 0)
        parts.append(sets[start:end])
        start = end
    return parts


def renumber(records, first):
    """Run records (I5, then the values) numbered from `first` on."""
    return ["%5d" % (first + k) + line[5:] for k, line in enumerate(records)]


def join_extremes(files, pick):
    """Per date the field of the smallest (min) or largest (max) value over the files; the
    files hold the same dates in the same order (the batch keeps the simulated period)."""
    joined = []
    for rows in zip(*files):
        date = rows[0][:DATE_COLUMNS]
        if any(row[:DATE_COLUMNS] != date for row in rows):
            sys.exit("batch_parallel: the copies' extremes files hold different dates: " + date)
        width = max(len(row) for row in rows)
        line = date
        for col in range(DATE_COLUMNS, width, VALUE_WIDTH):
            fields = [row[col:col + VALUE_WIDTH] for row in rows]
            line += pick(fields, key=lambda field: float(field))
        joined.append(line)
    return joined


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit(__doc__.splitlines()[0])
    basin = os.path.abspath(argv[1])
    copies = int(argv[2])
    program = argv[3] if len(argv) == 4 else "vorn2003"
    if shutil.which(program) is None and not os.access(program, os.X_OK):
        sys.exit("batch_parallel: no program " + program)
    program = os.path.abspath(program) if os.path.exists(program) else program
    sets = lines_of(os.path.join(basin, "goodpar.out"))
    sets = [line for line in sets if line.strip()]
    if not sets:
        sys.exit("batch_parallel: " + os.path.join(basin, "goodpar.out") + " holds no set")

    parts = split_sets(sets, copies)
    dirs = []
    for k, part in enumerate(parts, 1):
        copy = "%s.part%d" % (basin, k)
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(basin, copy)
        with open(os.path.join(copy, "goodpar.out"), "w") as f:
            f.write("\n".join(part) + "\n")
        dirs.append(copy)

    runs = []
    for copy in dirs:
        log = open(os.path.join(copy, "console.txt"), "w")
        runs.append((copy, log, subprocess.Popen([program], cwd=copy, stdout=log,
                                                 stderr=subprocess.STDOUT)))
    failed = False
    for copy, log, proc in runs:
        if proc.wait() != 0:
            failed = True
            print("batch_parallel: the run in %s ended with status %d (see its console.txt)"
                  % (copy, proc.returncode), file=sys.stderr)
        log.close()
    if failed:
        sys.exit(1)

    for name in RUN_FILES:
        joined, first = [], 1
        for copy in dirs:
            records = [line for line in lines_of(os.path.join(copy, name)) if line.strip()]
            joined += renumber(records, first)
            first += len(records)
        with open(os.path.join(basin, name), "w") as f:
            f.write("".join(line + "\n" for line in joined))
    for name, pick in EXTREMES:
        joined = join_extremes([lines_of(os.path.join(copy, name)) for copy in dirs], pick)
        with open(os.path.join(basin, name), "w") as f:
            f.write("".join(line + "\n" for line in joined))
    print("batch_parallel: %d sets in %d copies joined into %s" % (len(sets), len(dirs), basin))


if __name__ == "__main__":
    main(sys.argv)
