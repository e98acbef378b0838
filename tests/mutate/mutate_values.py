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
        self.cut_years = False
        if not spec.startswith("gen:"):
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
    naming the number of years). Returns whether it did."""
    with open(cio, "rb") as f:
        lines = f.read().decode("latin-1").split("\n")
    for i, line in enumerate(lines):
        if "number of years simulated" in line:
            fields = ml.number_fields(line)
            if not fields:
                return False
            a, b = fields[0]
            ml.apply_edit(cio, i + 1, (a + 1, b), "1")
            return True
    return False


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
    ap.add_argument("--sweep", help="comma-separated values put into every field in turn "
                    "(e.g. 1e30,-1e30,1e20,1e-30) instead of the random draws")
    ap.add_argument("--max-lines", type=int, default=40,
                    help="with --sweep: numeric lines swept per file (record files: the first)")
    args = ap.parse_args()

    os.makedirs(args.out, exist_ok=True)
    rng = random.Random(args.seed)
    root = tempfile.mkdtemp(prefix="vorn-mut-basins-")
    try:
        basins = []
        for spec in args.basin or DEFAULT_BASINS:
            b = Basin(spec, root)
            if args.file:
                b.fields = {k: v for k, v in b.fields.items() if k in args.file}
            basins.append(b)
            print(f"basin {spec}: {len(b.inputs)} inputs, {sum(len(v) for v in b.fields.values())}"
                  f" fields{' (years cut to 1)' if b.cut_years else ''}", flush=True)
        run(args, rng, basins)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def programs(args):
    """(kind, program, time-out) of each build a basin runs with."""
    yield "release", args.release, args.release_timeout
    if not args.no_checked:
        yield "checked", args.checked, args.checked_timeout


def baseline(args, basin):
    """Runs the unmutated basin with both programs; the outputs whose bytes differ between
    them there are left out of the comparison of the mutants."""
    res = {}
    for kind, binary, timeout in programs(args):
        t = time.time()
        with ml.basin_run(binary, basin.dir, basin.inputs, timeout) as r:
            res[kind] = (r.outcome, time.time() - t, output_digest(r.dir, r.outputs))
    unstable = set()
    if "checked" in res:
        r, c = res["release"][2], res["checked"][2]
        unstable = {n for n in set(r) | set(c) if r.get(n) != c.get(n)}
    return res, unstable


def run_one(args, basin, unstable, file, line, a, b, value):
    out = {"basin": basin.spec, "file": file, "line": line, "cols": f"{a}-{b}", "value": value}
    t0 = time.time()
    digests = {}
    for kind, binary, timeout in programs(args):
        with ml.basin_run(binary, basin.dir, basin.inputs, timeout,
                          (file, line, (a, b), value)) as r:
            digests[kind] = {k: v for k, v in output_digest(r.dir, r.outputs).items()
                             if k not in unstable}
            out[kind] = {"outcome": r.outcome, "status": r.status,
                         "tail": ml.tail(r.text),
                         "stars": r.stars, "nonfinite": r.nonfinite}
            if kind == "release" and (r.outcome.startswith("exit:") or
                                      r.outcome.startswith("signal:")):
                out[kind]["stack"] = ml.stack(binary, r.dir)
    rel = out["release"]["outcome"]
    chk = out["checked"]["outcome"] if "checked" in out else rel
    if ml.is_finding(rel):
        outcome = rel
    elif ml.is_finding(chk):
        outcome = chk
    elif rel != chk:
        outcome = f"disagree:{rel}/{chk}"
    elif rel == "ok" and "checked" in digests and digests["release"] != digests["checked"]:
        outcome = "disagree:outputs"
    else:
        outcome = rel
    out["outcome"] = outcome
    out["seconds"] = round(time.time() - t0, 2)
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


def run(args, rng, basins):
    unstable = {}
    for b in basins:
        res, uns = baseline(args, b)
        unstable[b.spec] = uns
        desc = ", ".join(f"{k} {v[0]} {v[1]:.1f}s" for k, v in res.items())
        print(f"baseline {b.spec}: {desc}; outputs differing between builds: {sorted(uns)}",
              flush=True)
    results_path = os.path.join(args.out, "results.jsonl")
    lock = threading.Lock()
    results = []
    start = time.time()
    if args.sweep:
        cases = sweep_cases(basins, args.sweep.split(","), args.max_lines)
    else:
        cases = draw_cases(rng, basins)
    with open(results_path, "a") as log, \
            concurrent.futures.ThreadPoolExecutor(max_workers=args.workers) as pool:
        pending = set()
        while True:
            while len(pending) < args.workers * 2 and time.time() - start < args.budget:
                try:
                    b, f, line, a, bb, value = next(cases)
                except StopIteration:
                    break
                pending.add(pool.submit(run_one, args, b, unstable[b.spec], f, line, a, bb, value))
            if not pending:
                break
            done, pending = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for fut in done:
                r = fut.result()
                with lock:
                    results.append(r)
                    log.write(json.dumps(r) + "\n")
                    log.flush()
                    if ml.is_finding(r["outcome"]):
                        print(f"FINDING {r['outcome']}: {r['basin']}\t{r['file']}\t{r['line']}\t"
                              f"{r['cols']}\t{r['value']}\t{r['release'].get('stack', '')}",
                              flush=True)
                    if len(results) % 50 == 0:
                        print(f"{len(results)} mutants, {time.time() - start:.0f}s", flush=True)
    write_summary(args, results, time.time() - start)


def write_summary(args, results, elapsed):
    per_basin = defaultdict(Counter)
    per_file = defaultdict(Counter)
    total = Counter()
    machine = 0.0
    findings = {}
    stars = []
    for r in results:
        o = r["outcome"]
        cls = "stop" if o.startswith("stop:") else o
        total[cls] += 1
        per_basin[r["basin"]][cls] += 1
        per_file[r["file"]][cls] += 1
        machine += r["seconds"]
        if ml.is_finding(o):
            key = (r["file"], r["line"], r["cols"], o)
            findings.setdefault(key, []).append(r)
        if r["release"]["stars"] and r["release"]["outcome"] == "ok":
            stars.append(r)
    lines = [f"# Value mutation: {len(results)} mutants, {elapsed:.0f} s wall, "
             f"{machine:.0f} s machine (summed over the runs of both builds)", "",
             "## Outcomes", "", "| outcome | runs |", "|---|---|"]
    lines += [f"| {k} | {v} |" for k, v in sorted(total.items())]
    lines += ["", "## Per basin", ""]
    for b, c in sorted(per_basin.items()):
        lines.append(f"- {b}: " + ", ".join(f"{k} {v}" for k, v in sorted(c.items())))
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
        for kind in ("release", "checked"):
            if kind in r:
                lines.append(f"  {kind}: {r[kind]['outcome']} (status {r[kind]['status']})")
                lines += ["      " + t for t in r[kind]["tail"].splitlines()]
                if r[kind].get("stack"):
                    lines.append("      at " + r[kind]["stack"])
        lines.append("")
    by_frame = defaultdict(list)
    for (f, line, cols, o), rs in sorted(findings.items()):
        frame = rs[0]["release"].get("stack", "").split(" < ")[0] or o
        by_frame[frame].append(f"{f}:{line}:{cols} {o}")
    lines += ["", "## Findings by innermost frame (or outcome)", ""]
    for frame, items in sorted(by_frame.items()):
        lines.append(f"- {frame}: " + "; ".join(items))
    lines += ["", f"## Asterisks in outputs after exit 0 ({len(stars)} runs)", ""]
    for r in stars:
        lines.append(f"- {r['basin']}\t{r['file']}\t{r['line']}\t{r['cols']}\t{r['value']!r}: "
                     + ", ".join(r["release"]["stars"]))
    path = os.path.join(args.out, "summary.md")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("\n".join(lines[:40]))
    print(f"summary: {path}")


if __name__ == "__main__":
    main()
