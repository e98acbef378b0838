#!/usr/bin/env python3
"""Value mutation of whole runs: one numeric field of one input file replaced by an extreme or
awkward value, the release and the checked program run over the basin, the outcome sorted.

    python3 tests/mutate/mutate_values.py --budget 1500 --workers 3 --seed 1
    python3 tests/mutate/mutate_values.py --sweep 1e30,-1e30,1e20,1e-30 --no-checked \
        --budget 100000 --basin examples/basin

Basins: a few generated ones (bench/gen_basin.py) and the stored ones (examples/basin and
tests/reference/*/input, their simulated years cut to 1; the measured one also laid over with
tests/mutate/basins/hourly: hourly routing with elevation bands, point sources and a
reservoir). Every numeric token of every input file is a field; (field, value) pairs are drawn at random with the seed, round by round over
the (basin, file) strata so that every file gets runs. Outcomes: `ok` (exit 0, no NaN or
infinity in the outputs), `stop:<file>` (exit 1 naming an input file), and the findings:
any other exit status or signal, exit 1 naming no file, a sanitizer or index-check report, a
time-out, NaN/infinity in the outputs after exit 0, and the two builds disagreeing. Asterisks
in an output (a value too wide for its fixed field) are listed apart.

Writes <out>/results.jsonl (one line per mutant) and <out>/summary.md (counts per outcome per
basin and per file, each finding once per (file, field, outcome) with its regression row and
the tail of its message).
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import random
import re
import shutil
import sys
import tempfile
import threading
import time
from collections import Counter, defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import edgelib  # noqa: E402
import mutatelib as ml  # noqa: E402

DEFAULT_BASINS = [
    "gen:--hrus 12 --years 1 --seed 11",
    "gen:--hrus 12 --years 1 --all-processes --seed 12",
    "gen:--hrus 6 --years 1 --print daily --seed 13",
    "examples/basin",
    "tests/reference/measured/input",
    "tests/reference/ponds/input",
    "tests/reference/quality/input",
    "tests/reference/measured/input+tests/mutate/basins/hourly",
]

# The basins of the edge sweep, with the files each sweeps (edgelib.pick_files): of every
# per-unit kind the file named in prefer, the others whole; only: just these; skip: files or
# kinds left out (swept in another basin in the same form).
EDGE_BASINS = {
    # Daily routing, generated weather, a reservoir and the town's monthly wastewater; the
    # tile-drained, filter-stripped corn-soybean HRU of subbasin 2 with its ponds and wetland.
    "examples/basin": {
        "prefer": ["s0002h01.hru", "s0002h01.gw", "s0002.sub", "s0002.wgn", "s0002.pnd",
                   "s0002.wus", "r0002.rte", "r0002.swq", "cornsoy.mgt", "drummer.sol",
                   "drummer.chm"]},
    # Hourly rain and routing on measured weather, elevation bands, every kind of point source
    # (constant, yearly, monthly, daily and hourly records), a mill pond released by its
    # measured daily outflow, a reservoir on its measured monthly outflow, ponds, a wetland and
    # water use from them.
    "tests/reference/measured/input+tests/mutate/basins/hourly+tests/mutate/basins/edges_hourly": {
        "prefer": ["s0001h01.hru", "s0001h01.gw", "s0001.sub", "s0001.wgn", "s0001.pnd",
                   "s0001.wus", "r0001.rte", "r0001.swq", "cornsoynt.mgt", "nicollet.sol",
                   "nicollet.chm"],
        "skip": ["plant.dat", "till.dat", "pest.dat", "fert.dat", "urban.dat", "town3.mon"]},
    # Every process switch of the generator: crack flow, channel degradation, subbasin
    # water-quality loadings, in-stream kinetics with reach temperature, a reservoir.
    "gen:--hrus 15 --hrus-per-sub 5 --years 1 --all-processes --seed 12": {
        "prefer": ["drummer.sol"],
        "skip": ["file.cio", "plant.dat", "till.dat", "pest.dat", "fert.dat", "urban.dat", "mgt",
                 "chm"]},
    # The measured basin's rain as daily totals split into hours (option 1): the daily form of
    # the precipitation file and the sub-daily rainfall generator; every other file as above.
    "tests/reference/measured/input+tests/mutate/basins/hourly+tests/mutate/basins/edges_hourly"
    "+tests/mutate/basins/edges_daily_rain": {
        "only": ["hourly.pcp", "basin.bsn", "s0001.sub", "s0001.wgn", "s0001h01.hru",
                 "file.cio"]},
    # Sub-daily rain with daily Muskingum routing on the measured basin, every command kind
    # (transfer, structure, save, saveconc, autocal daily and monthly, every record command), a
    # forecast from day 200 over two passes, reservoirs on every outflow method (average
    # release, measured monthly, target storage, measured daily), one with the lake
    # water-quality defaults, and records written with implied decimals.
    "tests/reference/measured/input+tests/mutate/basins/hourly+tests/mutate/basins/edges_hourly"
    "+tests/mutate/basins/edges_commands": {
        "only": ["basin.fig", "basin.bsn", "basin.wwq", "file.cio", "forecast.fcst", "res1.res",
                 "res2.res", "res3.res", "res4.res", "res1.lwq", "res2.lwq", "res1out.flo",
                 "res1out.mon", "obs1.dat", "obs2.dat", "mill.day", "plant.hr", "creek.yr",
                 "dairy.cst", "town3.mon", "daily.tmp", "daily.slr", "hourly.pcp", "r0001.rte",
                 "r0001.swq", "s0001.sub"]},
    # Potholes (the pothole HRU of subbasin 4 and its management), irrigation from reach 4
    # (scheduled and automatic), grazing and atmospheric deposition.
    "examples/basin+tests/mutate/basins/edges_land": {
        "only": ["atmodep.dat", "s0004h01.hru", "s0004h03.hru", "pothole.mgt",
                 "cornsoyi.mgt", "past.mgt", "webster.sol", "s0004.sub", "s0004.pnd"]},
}

DICTIONARY = ["0", "-0", "1", "-1", "1e38", "3.4e38", "-3.4e38", "-1e-30", "1e-45", "99999999",
              "-99", "1e10", "0.0001", "", "x"]
DERIVED = ["*10", "/10", "neg"]


def parse_number(text):
    try:
        return float(text.replace("d", "e").replace("D", "e"))
    except ValueError:
        return None


def short_forms(v):
    """Ever shorter spellings of v, most precise first."""
    forms = []
    for p in range(9, 0, -1):
        for s in (f"{v:.{p}g}",):
            s = s.replace("e+0", "e").replace("e-0", "e-").replace("e+", "e")
            if s.startswith("0."):
                forms.append(s)
                s = s[1:]
            elif s.startswith("-0."):
                forms.append(s)
                s = "-" + s[2:]
            forms.append(s)
    return forms


def fit(text, width):
    """text as it fits a field of width columns, or None."""
    if len(text) <= width:
        return text
    v = parse_number(text)
    if v is None:
        return None
    for s in short_forms(v):
        if len(s) <= width:
            w = parse_number(s)
            if w is None:
                continue
            if v == 0 or abs(w - v) <= 1e-2 * abs(v):
                return s
            return None
    return None


def derived_value(original, how):
    """The original token times 10, divided by 10 or negated, written like the original."""
    v = parse_number(original)
    if v is None:
        return None
    token = original.strip()
    integer = all(c.isdigit() or c in "+-" for c in token)
    decimals = len(token.split(".")[1]) if "." in token and "e" not in token.lower() else None
    if how == "neg":
        if token.startswith("-"):
            return token[1:]
        return "-" + token.lstrip("+")
    w = v * 10 if how == "*10" else v / 10
    if integer:
        return str(int(w))
    if decimals is not None:
        return f"{w:.{decimals}f}"
    return f"{w:.6g}"


def mutant_value(original, entry, width):
    text = derived_value(original, entry) if entry in DERIVED else entry
    if text is None:
        return None
    if text == "":
        return ""
    return fit(text, width)


class Basin:
    def __init__(self, spec, root):
        self.spec = spec
        self.dir = os.path.join(root, f"basin{len(os.listdir(root))}")
        ml.prepare_basin(spec, self.dir)
        self.negatives = set()  # output columns with a negative value in the unmutated run
        self.digests = {}  # build -> the output digests of the unmutated run
        self.cut_years = cut_years(os.path.join(self.dir, "file.cio"))
        self.inputs = sorted(n for n in os.listdir(self.dir)
                             if os.path.isfile(os.path.join(self.dir, n)) and n not in ml.SKIP_FILES)
        self.fields = {}
        for name in self.inputs:
            with open(os.path.join(self.dir, name), "rb") as f:
                text = f.read().decode("latin-1")
            fl = []
            for i, line in enumerate(text.split("\n"), start=1):
                line = line.rstrip("\r")
                for a, b in ml.number_fields(line):
                    fl.append((i, a + 1, b, line[a:b]))
            if fl:
                self.fields[name] = fl


def cut_years(cio):
    """Sets the simulated years of a master file to 1 (the first numeric field of the line
    naming the number of years) and its warm-up years to 0, so that the one year is printed.
    Returns whether it did."""
    with open(cio, "rb") as f:
        lines = f.read().decode("latin-1").split("\n")
    done = False
    for i, line in enumerate(lines):
        for label, value in (("number of years simulated", "1"),
                             ("number of warm-up years", "0")):
            if label in line:
                fields = ml.number_fields(line)
                if not fields:
                    return False
                a, b = fields[0]
                ml.apply_edit(cio, i + 1, (a + 1, b), value)
                done = done or value == "1"
    return done


# The date and time of the run in the heading of the output files.
STAMP = re.compile(rb"[ \d]\d/[ \d]\d/\d{4} +[ \d]\d:[ \d]\d:[ \d]\d")


def output_digest(workdir, outputs):
    h = {}
    for name in outputs:
        with open(os.path.join(workdir, name), "rb") as f:
            h[name] = hashlib.sha1(STAMP.sub(b"", f.read())).hexdigest()
    return h


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--budget", type=float, default=600, help="seconds of wall time for the mutants")
    ap.add_argument("--workers", type=int, default=3)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", default=os.path.join(ml.ROOT, "build", "mutate"))
    ap.add_argument("--basin", action="append", help="basin spec (repeatable; default: a set)")
    ap.add_argument("--file", action="append", help="only these input files (repeatable)")
    ap.add_argument("--release", default=os.path.join(ml.ROOT, "build", "release", "vorn2003"))
    ap.add_argument("--checked", default=os.path.join(ml.ROOT, "build", "checked", "vorn2003"))
    ap.add_argument("--release-timeout", type=float, default=20)
    ap.add_argument("--checked-timeout", type=float, default=120)
    ap.add_argument("--no-checked", action="store_true", help="run the release program only")
    ap.add_argument("--no-release", action="store_true", help="run the checked program only")
    ap.add_argument("--negatives", action="store_true",
                    help="a negative value in an output column that has none in the unmutated "
                    "run is a finding (`negative`); on with --edges")
    ap.add_argument("--edges", action="store_true",
                    help="the edge sweep: every value field of one file of each kind at the "
                    "edges of its accepted range, read from the stop messages of values out of "
                    "it (default basins: the edge basins)")
    ap.add_argument("--record-lines", type=int, default=2,
                    help="with --edges: the records swept of a record or weather file (one "
                    "record a line), after the lines before the first")
    ap.add_argument("--edges-from", metavar="RESULTS",
                    help="runs the edge values of an earlier edge sweep's results.jsonl (taken "
                    "by the reader: the bounds, the values inside them, the probes that ran) "
                    "with the builds of this run, e.g. the checked one after a release sweep "
                    "(--no-release); its outcome is compared with the one recorded")
    ap.add_argument("--edge-roles", default="hi,lo,hi-in,lo-in,probe+,probe-",
                    help="with --edges-from: the roles of the values run")
    ap.add_argument("--sweep", help="comma-separated values put into every field in turn "
                    "(e.g. 1e30,-1e30,1e20,1e-30) instead of the random draws")
    ap.add_argument("--max-lines", type=int, default=40,
                    help="with --sweep: numeric lines swept per file (record files: the first)")
    args = ap.parse_args()
    if args.edges or args.edges_from:
        args.negatives = True
    if args.no_release and args.no_checked:
        ap.error("--no-release and --no-checked leave no program to run")

    os.makedirs(args.out, exist_ok=True)
    if "TMPDIR" not in os.environ and os.access("/dev/shm", os.W_OK):
        tempfile.tempdir = "/dev/shm"  # the copies of the basins and the runs in memory
    rng = random.Random(args.seed)
    root = tempfile.mkdtemp(prefix="vorn-mut-basins-")
    try:
        basins = []
        earlier = read_earlier(args) if args.edges_from else None
        default = (sorted({r["basin"] for r in earlier}) if earlier is not None else
                   list(EDGE_BASINS) if args.edges else DEFAULT_BASINS)
        for spec in args.basin or default:
            b = Basin(spec, root)
            if args.file:
                b.fields = {k: v for k, v in b.fields.items() if k in args.file}
            elif args.edges:
                picks = edgelib.pick_files(b.fields, **EDGE_BASINS.get(spec, {}))
                b.fields = {k: v for k, v in b.fields.items() if k in picks}
            basins.append(b)
            print(f"basin {spec}: {len(b.inputs)} inputs, {sum(len(v) for v in b.fields.values())}"
                  f" fields{' (years cut to 1)' if b.cut_years else ''}", flush=True)
        run(args, rng, basins, earlier)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def programs(args):
    """(kind, program, time-out) of each build a basin runs with."""
    if not args.no_release:
        yield "release", args.release, args.release_timeout
    if not args.no_checked:
        yield "checked", args.checked, args.checked_timeout


def baseline(args, basin):
    """Runs the unmutated basin with both programs; the outputs whose bytes differ between
    them there are left out of the comparison of the mutants."""
    res = {}
    builds = list(programs(args))
    if args.edges_from:  # the outcomes recorded are compared with this run's: both builds
        builds = [("release", args.release, args.release_timeout),
                  ("checked", args.checked, args.checked_timeout)]
    for kind, binary, timeout in builds:
        t = time.time()
        with ml.basin_run(binary, basin.dir, basin.inputs, timeout) as r:
            res[kind] = (r.outcome, time.time() - t, output_digest(r.dir, r.outputs))
            if kind == "release" and args.negatives:
                basin.negatives = set(ml.negative_columns(r.dir, r.outputs))
    unstable = set()
    if "checked" in res and "release" in res:
        r, c = res["release"][2], res["checked"][2]
        unstable = {n for n in set(r) | set(c) if r.get(n) != c.get(n)}
    basin.digests = {k: {n: d for n, d in v[2].items() if n not in unstable}
                     for k, v in res.items()}
    return res, unstable


def run_one(args, basin, unstable, file, line, a, b, value, kinds=None):
    """Runs one mutant with the builds of kinds (default: every build of the run) and sorts
    its outcome."""
    out = {"basin": basin.spec, "file": file, "line": line, "cols": f"{a}-{b}", "value": value,
           "digests": {}}
    t0 = time.time()
    for kind, binary, timeout in programs(args):
        if kinds is None or kind in kinds:
            run_build(args, basin, unstable, out, kind, binary, timeout)
    out["seconds"] = round(time.time() - t0, 2)
    return sort_outcome(out)


def add_builds(args, basin, unstable, out):
    """Runs a mutant run_one ran with some builds only with the others too."""
    t0 = time.time()
    for kind, binary, timeout in programs(args):
        if kind not in out:
            run_build(args, basin, unstable, out, kind, binary, timeout)
    out["seconds"] = round(out["seconds"] + time.time() - t0, 2)
    return sort_outcome(out)


def run_build(args, basin, unstable, out, kind, binary, timeout):
    file, line, value = out["file"], out["line"], out["value"]
    a, b = (int(x) for x in out["cols"].split("-"))
    with ml.basin_run(binary, basin.dir, basin.inputs, timeout,
                      (file, line, (a, b), value)) as r:
        out["digests"][kind] = {k: v for k, v in output_digest(r.dir, r.outputs).items()
                                if k not in unstable}
        out[kind] = {"outcome": r.outcome, "status": r.status,
                     "tail": ml.tail(r.text),
                     "stars": r.stars, "nonfinite": r.nonfinite}
        if r.outcome == "ok" and kind == "release" and args.negatives:
            negative = sorted(set(ml.negative_columns(r.dir, r.outputs)) - basin.negatives)
            if negative:
                out[kind]["outcome"] = "negative"
                out[kind]["negative"] = negative
        if kind == "release" and (r.outcome.startswith("exit:") or
                                  r.outcome.startswith("signal:")):
            out[kind]["stack"] = ml.stack(binary, r.dir)


def sort_outcome(out):
    """The outcome of a mutant from those of its builds: a finding of either build, else
    the builds disagreeing (in outcome, or in the bytes of the outputs), else the outcome."""
    rel = out["release"]["outcome"] if "release" in out else out["checked"]["outcome"]
    chk = out["checked"]["outcome"] if "checked" in out else rel
    digests = out["digests"]
    if ml.is_finding(rel):
        outcome = rel
    elif ml.is_finding(chk):
        outcome = chk
    elif rel != chk:
        outcome = f"disagree:{rel}/{chk}"
    elif rel == "ok" and "checked" in digests and "release" in digests and \
            digests["release"] != digests["checked"]:
        outcome = "disagree:outputs"
    else:
        outcome = rel
    out["outcome"] = outcome
    return out


def draw_cases(rng, basins):
    """Endless stream of (basin, file, line, a, b, value): round by round over the strata."""
    tried = set()
    strata = [(b, f) for b in basins for f in sorted(b.fields)]
    while True:
        rng.shuffle(strata)
        progress = False
        for b, f in strata:
            fields = b.fields[f]
            for _ in range(40):
                line, a, bb, token = rng.choice(fields)
                entry = rng.choice(DICTIONARY + DERIVED)
                value = mutant_value(token, entry, bb - a + 1)
                if value is None:
                    continue
                key = (b.spec, f, line, a, bb, value)
                if key in tried or value.strip() == token.strip():
                    continue
                tried.add(key)
                progress = True
                yield b, f, line, a, bb, value
                break
        if not progress:
            return


def sweep_cases(basins, values, max_lines):
    """Every field of every file of every basin with each of the values, in file order: the
    whole sweep (the random draws leave fields out). A file of more numeric lines than
    max_lines (weather and record files, one record a line) is swept over its first max_lines
    of them only, its other lines being records of the same layout. Fields too narrow for a
    value are passed over."""
    for b in basins:
        for f in sorted(b.fields):
            fields = b.fields[f]
            lines = sorted({line for line, _, _, _ in fields})
            kept = set(lines[:max_lines])
            for line, a, bb, token in fields:
                if line not in kept:
                    continue
                for entry in values:
                    value = mutant_value(token, entry, bb - a + 1)
                    if value is None or value.strip() == token.strip():
                        continue
                    yield b, f, line, a, bb, value


# Bounds found by bisection, by the stop message that did not state them (edgelib.message_key).
LEARNED = {}
LEARNED_LOCK = threading.Lock()


def edge_cases(args, basins):
    """Every value field of the files the edge sweep takes, in file order: (basin, file,
    line, a, b, token)."""
    for b in basins:
        for f in sorted(b.fields):
            with open(os.path.join(b.dir, f), "rb") as fh:
                text = fh.read().decode("latin-1").split("\n")
            for line, a, bb, token in edgelib.swept_fields(f, text, b.fields[f],
                                                           args.record_lines):
                yield b, f, line, a, bb, token


def edge_field(args, basin, unstable, file, line, a, b, token):
    """The edge runs of one field: a probe up and one down with the first build, each stop's
    message read for the bound of its side, then the bounds and the values just inside them
    with every build (a probe that runs on is such a value: no bound on its side). Where no
    message states the bound, or the bound stated stops when run, it is found by bisection
    between a value that runs and one that stops. Returns the results, each with its role
    (probe+, probe-, unread, hi, hi-in, lo, lo-in, bisect+, bisect-) and the bounds read."""
    width = b - a + 1
    results = []
    done = {token.strip()}
    first = next(programs(args))[0]

    def run(value, role, every_build):
        r = run_one(args, basin, unstable, file, line, a, b, value,
                    kinds=None if every_build else (first,))
        r["role"] = role
        results.append(r)
        return r

    def taken(r):
        return not r["outcome"].startswith("stop:") and not r["outcome"].startswith("disagree:stop")

    def finish(described):
        for r in results:
            r["bounds"] = described
        return results

    bounds = {}
    opened = {}
    refused = {}  # side -> a value that stops, where no bound was read
    integer = False
    unparsed = []
    learned = {}  # side -> the key under which a bisection's bound is kept
    unchanged = False
    for side in (+1, -1):
        role = "probe+" if side > 0 else "probe-"
        attempts = [True] if integer else [False, True]
        while attempts:
            as_integer = attempts.pop(0)
            value = edgelib.probe_value(side, as_integer, width)
            if value is None or value in done:
                break
            done.add(value)
            r = run(value, role, False)
            if r["outcome"] == "ok" and r["digests"][first] == basin.digests[first]:
                # Outputs byte for byte those of the unmutated run: up, a field no reader
                # takes (a title, a note) or one this basin does not use; down, a value that
                # takes a default. Nothing nearer the inside would differ.
                if side > 0:
                    r["role"] = "unread"
                    return finish({"hi": None, "lo": None, "integer": False, "unparsed": []})
                unchanged = True
                break
            if taken(r):
                # The reader takes it: no bound on this side; an edge run in every build.
                add_builds(args, basin, unstable, r)
                opened[side] = value
                integer = integer or as_integer
                break
            message = edgelib.message_line(r[first]["tail"], file)
            r["message"] = message
            cols = re.search(rf"\bline {line}, columns (\d+)-(\d+)", message)
            if cols and a <= int(cols.group(1)) <= int(cols.group(2)) <= b and \
                    (int(cols.group(1)), int(cols.group(2))) != (a, b):
                # The reader's own columns, narrower than the field the blanks suggested: the
                # values go there from now on (a wider one would spill into them).
                a, b = int(cols.group(1)), int(cols.group(2))
                width = b - a + 1
                done = {token.strip()}
                attempts.insert(0, as_integer)
                continue
            bnd = edgelib.parse_bounds(message)
            bounds[side] = bnd
            integer = integer or bnd.integer
            if bnd.lo is not None or bnd.hi is not None:
                integer = integer or as_integer
                break
            if not re.search(rf"\bline {line}\b", message):
                # The stop is of another line: the value broke the file's layout (a
                # fixed-column field spilling over, a record read out of turn).
                break
            # Not read as written (a whole number wanted), or a message without a range.
            echoed = re.search(r'found "\s*' + re.escape(value.strip()) + r'\s*"', message)
            if as_integer or not echoed:
                integer = integer or as_integer
                key = (basin.spec, file, edgelib.message_key(message), side)
                with LEARNED_LOCK:
                    known = LEARNED.get(key)
                if known is not None:
                    learned[side] = key
                    (bnd.set_hi if side > 0 else bnd.set_lo)(known)
                else:
                    unparsed.append(message)
                    refused[side] = value
                    learned[side] = key
                break
    up, down = bounds.get(+1), bounds.get(-1)
    hi = (up.hi_text if up and up.hi is not None else
          down.hi_text if down and down.hi is not None else None)
    lo = (down.lo_text if down and down.lo is not None else
          up.lo_text if up and up.lo is not None else None)
    described = {"hi": hi, "lo": lo, "integer": integer, "unparsed": unparsed}
    if unchanged:
        lo = None
    ran = {}
    for role, value in edgelib.edge_values(hi, lo, opened.get(+1), opened.get(-1), integer,
                                           width):
        if value in done:
            continue
        done.add(value)
        ran[role] = (value, run(value, role, True))
    # A bound stated that stops when run (printed rounded, or the bound of a quantity derived
    # from the field), or a side no message bounds: the bound by bisection.
    for side, name in ((+1, "hi"), (-1, "lo")):
        if name in ran and not taken(ran[name][1]):
            refused[side] = ran[name][0]
        elif name in ran and side not in opened:
            # The bound runs; just outside it must stop, else the message stated the bound
            # of something else (a quantity derived from the field).
            bound = float(ran[name][0])
            beyond = edgelib.outside_text(bound, side, integer, width)
            if beyond is not None and beyond not in done:
                done.add(beyond)
                r = run(beyond, "out+" if side > 0 else "out-", False)
                if taken(r):
                    ran[name + "-in"] = (beyond, r)
                    probe = edgelib.probe_value(side, integer, width)
                    if probe is not None:
                        refused[side] = probe
        if side not in refused:
            continue
        inner = ran.get(name + "-in")
        accepted = inner[0] if inner and taken(inner[1]) else token.strip()
        try:
            ok_value, stop_value = float(accepted), float(refused[side])
        except ValueError:
            continue
        last = None
        for _ in range(16):
            if edgelib.close_enough(ok_value, stop_value):
                break
            m = edgelib.midpoint(ok_value, stop_value, integer)
            if m is None:
                break
            text = edgelib.edge_text(m, width, -side, integer)
            if text is None or text in done:
                break
            done.add(text)
            r = run(text, "bisect+" if side > 0 else "bisect-", False)
            if taken(r):
                ok_value, last = float(text), r
            else:
                stop_value = float(text)
        if last is not None:
            last["role"] = name
            add_builds(args, basin, unstable, last)
            if side in learned:
                with LEARNED_LOCK:
                    LEARNED[learned[side]] = last["value"]
            text = edgelib.inside_text(ok_value, -side, integer, width)
            if text is not None and text not in done:
                done.add(text)
                run(text, name + "-in", True)
    return finish(described)


def read_earlier(args):
    """The runs of an earlier edge sweep whose values the reader took, in the roles asked."""
    roles = set(args.edge_roles.split(","))
    out = []
    with open(args.edges_from) as f:
        for line in f:
            r = json.loads(line)
            if r.get("role") in roles and not r["outcome"].startswith("stop:"):
                out.append(r)
    return out


def rerun_edge(args, basin, unstable, earlier):
    """One value of an earlier edge sweep with this run's builds; the builds it had and this
    run has not stand as recorded."""
    a, b = (int(x) for x in earlier["cols"].split("-"))
    r = run_one(args, basin, unstable, earlier["file"], earlier["line"], a, b, earlier["value"])
    for kind in ("release", "checked"):
        if kind not in r and kind in earlier:
            r[kind] = earlier[kind]
            r["digests"][kind] = earlier.get("digests", {}).get(kind, {})
    r["role"] = earlier["role"]
    r["bounds"] = earlier["bounds"]
    return [sort_outcome(r)]


def run(args, rng, basins, earlier=None):
    unstable = {}
    for b in basins:
        res, uns = baseline(args, b)
        unstable[b.spec] = uns
        desc = ", ".join(f"{k} {v[0]} {v[1]:.1f}s" for k, v in res.items())
        print(f"baseline {b.spec}: {desc}; outputs differing between builds: {sorted(uns)}"
              + (f"; negative output columns: {len(b.negatives)}" if args.negatives else ""),
              flush=True)
    results_path = os.path.join(args.out, "results.jsonl")
    lock = threading.Lock()
    results = []
    start = time.time()
    if earlier is not None:
        by_spec = {b.spec: b for b in basins}
        cases = iter([(by_spec[r["basin"]], r, None, None, None, None) for r in earlier
                      if r["basin"] in by_spec])

        def task(args, b, unstable, r, *_):
            return rerun_edge(args, b, unstable, r)
    elif args.edges:
        cases = edge_cases(args, basins)
        task = edge_field
    else:
        cases = (sweep_cases(basins, args.sweep.split(","), args.max_lines) if args.sweep
                 else draw_cases(rng, basins))

        def task(*a):
            return [run_one(*a)]
    with open(results_path, "a") as log, \
            concurrent.futures.ThreadPoolExecutor(max_workers=args.workers) as pool:
        pending = set()
        while True:
            while len(pending) < args.workers * 2 and time.time() - start < args.budget:
                try:
                    b, f, line, a, bb, value = next(cases)
                except StopIteration:
                    break
                pending.add(pool.submit(task, args, b, unstable[b.spec], f, line, a, bb, value))
            if not pending:
                break
            done, pending = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for fut in done:
                for r in fut.result():
                    with lock:
                        results.append(r)
                        log.write(json.dumps(r) + "\n")
                        log.flush()
                        if ml.is_finding(r["outcome"]):
                            first = "release" if "release" in r else "checked"
                            print(f"FINDING {r['outcome']}: {r['basin']}\t{r['file']}\t"
                                  f"{r['line']}\t{r['cols']}\t{r['value']}\t"
                                  f"{r[first].get('stack', '')}{r[first].get('negative', '')}",
                                  flush=True)
                        if len(results) % 100 == 0:
                            print(f"{len(results)} mutants, {time.time() - start:.0f}s",
                                  flush=True)
    write_summary(args, results, time.time() - start)


def write_summary(args, results, elapsed):
    per_basin = defaultdict(Counter)
    per_file = defaultdict(Counter)
    per_build = defaultdict(Counter)  # (basin) -> runs per build
    per_role = Counter()
    total = Counter()
    machine = 0.0
    findings = {}
    stars = []
    unparsed = {}
    bound_stops = []
    for r in results:
        o = r["outcome"]
        cls = "stop" if o.startswith("stop:") else o
        total[cls] += 1
        per_basin[r["basin"]][cls] += 1
        per_file[r["file"]][cls] += 1
        for kind in ("release", "checked"):
            if kind in r:
                per_build[r["basin"]][kind] += 1
        machine += r["seconds"]
        first = "release" if "release" in r else "checked"
        if "role" in r:
            per_role[(r["role"], cls)] += 1
            for m in r["bounds"]["unparsed"]:
                unparsed.setdefault(m, (r["basin"], r["file"], r["line"], r["cols"]))
            if r["role"] in ("hi", "lo") and o.startswith("stop:"):
                bound_stops.append(r)
        if ml.is_finding(o):
            key = (r["file"], r["line"], r["cols"], o)
            findings.setdefault(key, []).append(r)
        if r[first]["stars"] and r[first]["outcome"] == "ok":
            stars.append(r)
    lines = [f"# Value mutation: {len(results)} mutants, {elapsed:.0f} s wall, "
             f"{machine:.0f} s machine (summed over the runs of both builds)", "",
             "## Outcomes", "", "| outcome | runs |", "|---|---|"]
    lines += [f"| {k} | {v} |" for k, v in sorted(total.items())]
    lines += ["", "## Per basin", ""]
    for b, c in sorted(per_basin.items()):
        lines.append(f"- {b}: " + ", ".join(f"{k} {v}" for k, v in sorted(c.items()))
                     + " (program runs: " + ", ".join(f"{k} {v}" for k, v in
                                                      sorted(per_build[b].items())) + ")")
    if per_role:
        lines += ["", "## Edge runs per role and outcome", "",
                  "probe+/probe-: 3.4e38 / -3.4e38 (2147483647 for a whole number) or the widest "
                  "value the field holds; hi, lo: the bound the stop message states; hi-in, "
                  "lo-in: 0.999 of it toward the inside (of 3.4e38 where the probe runs on)", ""]
        lines += [f"- {role} {cls}: {n}" for (role, cls), n in sorted(per_role.items())]
    lines += ["", "## Per file", ""]
    for f, c in sorted(per_file.items()):
        lines.append(f"- {f}: " + ", ".join(f"{k} {v}" for k, v in sorted(c.items())))
    lines += ["", f"## Findings ({len(findings)} distinct by file, field and outcome)", ""]
    for (f, line, cols, o), rs in sorted(findings.items()):
        r = rs[0]
        lines.append(f"### {o}: {f} line {line} cols {cols} ({len(rs)} runs, values "
                     + ", ".join(sorted({repr(x['value']) for x in rs})) + ")")
        lines.append("")
        lines.append(f"    {r['basin']}\t{f}\t{line}\t{cols}\t{r['value']}\t?\t")
        if "bounds" in r:
            lines.append(f"  range read: {r['bounds']['lo']} to {r['bounds']['hi']}"
                         f"{' (whole numbers)' if r['bounds']['integer'] else ''}; role {r['role']}")
        for kind in ("release", "checked"):
            if kind in r:
                lines.append(f"  {kind}: {r[kind]['outcome']} (status {r[kind]['status']})")
                lines += ["      " + t for t in r[kind]["tail"].splitlines()]
                if r[kind].get("stack"):
                    lines.append("      at " + r[kind]["stack"])
                if r[kind].get("negative"):
                    lines.append("      negative: " + ", ".join(r[kind]["negative"]))
        lines.append("")
    by_frame = defaultdict(list)
    for (f, line, cols, o), rs in sorted(findings.items()):
        first = "release" if "release" in rs[0] else "checked"
        frame = rs[0][first].get("stack", "").split(" < ")[0] or o
        by_frame[frame].append(f"{f}:{line}:{cols} {o}")
    lines += ["", "## Findings by innermost frame (or outcome)", ""]
    for frame, items in sorted(by_frame.items()):
        lines.append(f"- {frame}: " + "; ".join(items))
    if per_role:
        lines += ["", f"## Stop messages without a range read ({len(unparsed)})", ""]
        for m, (b, f, line, cols) in sorted(unparsed.items()):
            lines.append(f"- {b} {f}:{line}:{cols}: {m}")
        lines += ["", f"## Bounds that stop when run ({len(bound_stops)}: a bound printed "
                  "rounded, an open bound, or a field checked against another)", ""]
        for r in bound_stops:
            lines.append(f"- {r['basin']}\t{r['file']}\t{r['line']}\t{r['cols']}\t{r['value']!r}: "
                         + edgelib.message_line(r["release" if "release" in r else "checked"]["tail"],
                                                r["file"]))
    lines += ["", f"## Asterisks in outputs after exit 0 ({len(stars)} runs)", ""]
    for r in stars:
        first = "release" if "release" in r else "checked"
        lines.append(f"- {r['basin']}\t{r['file']}\t{r['line']}\t{r['cols']}\t{r['value']!r}: "
                     + ", ".join(r[first]["stars"]))
    path = os.path.join(args.out, "summary.md")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("\n".join(lines[:40]))
    print(f"summary: {path}")


if __name__ == "__main__":
    main()
