#!/usr/bin/env python3
"""Runs a batch (method 5) over several cores: batch_parallel.py <basin dir> <copies> [program]

The basin directory holds a method-5 set-up (file.cio with method 5 on its line 56, the
control files and goodpar.out). Its goodpar.out is split into <copies> shares, in order; each
share runs in a copy of the directory (<basin dir>.part1, ...), all copies at once. Their
files are then joined into the basin directory as one run over the whole goodpar.out writes
them: batchobjf.out and batchrespons.out are the copies' records one after another, numbered
again from 1; minval.out and maxval.out hold per date the smallest and the largest value of
the copies' files. The program defaults to the release build of this checkout,
build/release/vorn2003.
"""
import os
import shutil
import subprocess
import sys

USAGE = __doc__.splitlines()[0]
RUN_FILES = ("batchobjf.out", "batchrespons.out")
EXTREMES = (("minval.out", min), ("maxval.out", max))
DATE_COLUMNS = 13  # 1X,I4,2X,I3,1X,I2
VALUE_WIDTH = 11  # E11.3
METHOD_LINE = 56  # of file.cio: the calibration or analysis method
BATCH_METHOD = "5"
# The checkout this script belongs to: examples/calibration/ lies two folders below it.
CHECKOUT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_PROGRAM = os.path.join(CHECKOUT, "build", "release", "vorn2003")


def fail(text):
    sys.exit("batch_parallel: " + text)


def lines_of(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


def records_of(path):
    return [line for line in lines_of(path) if line.strip()]


def sets_of(path):
    """The set lines of goodpar.out as the program takes them: blank lines after the last set
    are passed over; a blank line before a set stops the program, so the batch is refused."""
    lines = lines_of(path)
    while lines and not lines[-1].strip():
        lines.pop()
    for number, line in enumerate(lines, 1):
        if not line.strip():
            fail("%s line %d: a blank line before the last set (line %d), expected one set a "
                 "line (blank lines only after the last set): the program stops on it"
                 % (path, number, len(lines)))
    return lines


def method_found(basin):
    """The method code as file.cio gives it: the first item of line 56, read free-format
    (items end at a blank, a comma or a slash); None, with what stands there, when the line
    is missing or holds no integer."""
    cio = os.path.join(basin, "file.cio")
    if not os.path.isfile(cio):
        return cio, None, "no file.cio in the folder"
    lines = lines_of(cio)
    if len(lines) < METHOD_LINE:
        return cio, None, "a file of %d lines" % len(lines)
    line = lines[METHOD_LINE - 1]
    item = line.replace("\t", " ").replace(",", " ").split("/")[0].split()
    if not item:
        return cio, None, 'line %d "%s", which holds no method code' % (METHOD_LINE, line)
    text = item[0]
    digits = text[1:] if text[:1] in "+-" else text
    if not digits.isdigit():
        return cio, None, 'line %d "%s", which holds no integer method code' % (METHOD_LINE,
                                                                               line)
    return cio, str(int(text)), 'method %d on line %d ("%s")' % (int(text), METHOD_LINE, line)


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


def counted(n, noun):
    return "%d %s%s" % (n, noun, "" if n == 1 else "s")


def check_records(dirs, parts):
    """Every copy wrote one objective record per set of its share, and one response record
    per set or, in every copy alike, none (a set-up without response functions)."""
    problems = []
    responses = [len(records_of(os.path.join(copy, "batchrespons.out"))) for copy in dirs]
    no_responses = all(count == 0 for count in responses)
    for copy, part, count in zip(dirs, parts, responses):
        objectives = len(records_of(os.path.join(copy, "batchobjf.out")))
        if objectives != len(part):
            problems.append("%s holds %s where its share is %s"
                            % (os.path.join(copy, "batchobjf.out"), counted(objectives, "record"),
                               counted(len(part), "set")))
        if not no_responses and count != len(part):
            problems.append("%s holds %s where its share is %s"
                            % (os.path.join(copy, "batchrespons.out"), counted(count, "record"),
                               counted(len(part), "set")))
    if problems:
        fail("the copies did not run every set of their shares (see their console.txt):\n  "
             + "\n  ".join(problems) + "\nnothing was joined into the basin directory")


def join_extremes(files, pick, name):
    """Per date the field of the smallest (min) or largest (max) value over the files; the
    files hold the same dates in the same order (the batch keeps the simulated period)."""
    if len(set(len(rows) for rows in files)) > 1:
        fail("the copies' %s files hold different numbers of dates: %s"
             % (name, ", ".join(str(len(rows)) for rows in files)))
    joined = []
    for rows in zip(*files):
        date = rows[0][:DATE_COLUMNS]
        if any(row[:DATE_COLUMNS] != date for row in rows):
            fail("the copies' %s files hold different dates: %s" % (name, date))
        width = max(len(row) for row in rows)
        line = date
        for col in range(DATE_COLUMNS, width, VALUE_WIDTH):
            fields = [row[col:col + VALUE_WIDTH] for row in rows]
            line += pick(fields, key=lambda field: float(field))
        joined.append(line)
    return joined


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit(USAGE)
    basin = os.path.abspath(argv[1])
    try:
        copies = int(argv[2])
    except ValueError:
        copies = 0
    if copies < 1:
        sys.exit("batch_parallel: the copy count must be a whole number of 1 or more, not \"%s\"\n"
                 % argv[2] + USAGE)

    cio, method, found = method_found(basin)
    if method != BATCH_METHOD:
        fail("%s selects no batch: expected method 5 (the calibration or analysis method on "
             "line %d), found %s" % (cio, METHOD_LINE, found))

    if len(argv) == 4:
        program = argv[3]
        if shutil.which(program) is None and not os.access(program, os.X_OK):
            fail("no program " + program)
        program = os.path.abspath(program) if os.path.exists(program) else program
    else:
        program = DEFAULT_PROGRAM
        if not os.access(program, os.X_OK):
            fail("no program %s (the release build of this checkout): build it with "
                 "scripts/build release program, or name the program as the third argument"
                 % program)

    sets = sets_of(os.path.join(basin, "goodpar.out"))
    if not sets:
        fail(os.path.join(basin, "goodpar.out") + " holds no set")

    # A last set without its line end may be cut inside its last value, which the program
    # refuses: the last share keeps it as written, so that its copy stops as one run would.
    with open(os.path.join(basin, "goodpar.out")) as f:
        text = f.read()
    last_set_unended = not text.endswith("\n") and text.splitlines()[-1].strip() != ""
    parts = split_sets(sets, copies)
    dirs = []
    for k, part in enumerate(parts, 1):
        copy = "%s.part%d" % (basin, k)
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(basin, copy)
        end = "" if k == len(parts) and last_set_unended else "\n"
        with open(os.path.join(copy, "goodpar.out"), "w") as f:
            f.write("\n".join(part) + end)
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
    check_records(dirs, parts)

    # Everything is joined before anything is written: a join that fails leaves the basin
    # directory as it was.
    joined = {}
    for name in RUN_FILES:
        lines, first = [], 1
        for copy in dirs:
            records = records_of(os.path.join(copy, name))
            lines += renumber(records, first)
            first += len(records)
        joined[name] = lines
    for name, pick in EXTREMES:
        joined[name] = join_extremes([lines_of(os.path.join(copy, name)) for copy in dirs],
                                     pick, name)
    for name, lines in joined.items():
        with open(os.path.join(basin, name), "w") as f:
            f.write("".join(line + "\n" for line in lines))
    print("batch_parallel: %d sets in %d copies joined into %s" % (len(sets), len(dirs), basin))


if __name__ == "__main__":
    main(sys.argv)
