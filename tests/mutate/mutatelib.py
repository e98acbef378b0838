"""Shared pieces of the value-mutation script and its replay: basins, the edit of one field,
one run of the program and the classification of its outcome. Standard library only."""

import contextlib
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
from collections import namedtuple

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GEN_BASIN = os.path.join(ROOT, "bench", "gen_basin.py")

# A number token: optional sign, digits with an optional point (or a point and digits), an
# optional exponent. Fixed-width fields may touch ("1.000-2.000"), so a sign starts a token.
NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eEdD][-+]?\d+)?")
# A NaN or infinity as written by the C library or the formatted writer.
NONFINITE = re.compile(rb"(?<![A-Za-z0-9_])[-+]?(?:nan|inf|infinity)(?![A-Za-z0-9_])", re.I)
ASTERISKS = re.compile(rb"\*\*\*")
SANITIZER = re.compile(r"AddressSanitizer|UndefinedBehaviorSanitizer|LeakSanitizer|runtime error:"
                       r"|index .*out of|_GLIBCXX_ASSERTIONS|Assertion .* failed")

SKIP_FILES = {"README.md", "EXPECTED_COUNTS.md"}
OVERLAY_SCRIPT = "overlay.py"


def prepare_basin(spec, into):
    """Writes or copies the basin named by spec (a directory of the repository or
    `gen:<options of gen_basin.py>`) into the new directory into. A directory spec may name
    further directories after a '+' whose files are laid over the first in turn (a stored
    basin with a few files of its own: another configuration, a reservoir, point sources)."""
    if spec.startswith("gen:"):
        args = shlex.split(spec[4:])
        subprocess.run([sys.executable, GEN_BASIN, *args, "--out", into], check=True,
                       stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    else:
        first, *overlays = spec.split("+")
        shutil.copytree(os.path.join(ROOT, first), into)
        for extra in overlays:
            shutil.copytree(os.path.join(ROOT, extra), into, dirs_exist_ok=True)
            # An overlay's overlay.py writes files too long to keep (a year of hourly
            # records) into the basin, and is then no file of the basin.
            script = os.path.join(into, OVERLAY_SCRIPT)
            if os.path.exists(script):
                subprocess.run([sys.executable, script, into], check=True,
                               stdin=subprocess.DEVNULL)
                os.remove(script)


def number_fields(line):
    """The numeric fields of one line: (start, end) 0-based half-open column spans. A token
    glued to a letter or an underscore (a file name such as s0001h01.hru) is not a field.
    The span takes in the blanks before the token, keeping one blank after the previous
    token, so that a longer value still fits a right-aligned field."""
    fields = []
    for m in NUMBER.finditer(line):
        a, b = m.span()
        if a > 0 and (line[a - 1].isalpha() or line[a - 1] in "_."):
            continue
        if b < len(line) and (line[b].isalpha() or line[b] in "_"):
            continue
        if not any(c.isdigit() for c in m.group()):
            continue
        start = a
        while start > 0 and line[start - 1] == " ":
            start -= 1
        if start > 0 and start < a:
            start += 1
        fields.append((start, b))
    return fields


def apply_edit(path, line_no, cols, value):
    """Replaces columns cols = (a, b) (1-based, inclusive) of line line_no of path by value,
    right-aligned and blank-padded. Raises ValueError when the value does not fit."""
    a, b = cols
    width = b - a + 1
    if len(value) > width:
        raise ValueError(f"value {value!r} longer than columns {a}-{b}")
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    line = lines[line_no - 1]
    cr = line.endswith(b"\r")
    if cr:
        line = line[:-1]
    if len(line) < b:
        line = line + b" " * (b - len(line))
    line = line[:a - 1] + value.rjust(width).encode("latin-1") + line[b:]
    lines[line_no - 1] = line + (b"\r" if cr else b"")
    with open(path, "wb") as f:
        f.write(b"\n".join(lines))


def snapshot(directory):
    """Name -> (size, mtime_ns) of the files of a directory."""
    out = {}
    for name in os.listdir(directory):
        p = os.path.join(directory, name)
        if os.path.isfile(p):
            st = os.stat(p)
            out[name] = (st.st_size, st.st_mtime_ns)
    return out


def run_program(binary, workdir, timeout):
    """Runs the program in workdir. Returns (status, text of the error stream, timed_out,
    outputs) where outputs lists the files written or changed by the run. The console (the
    banner names file.cio) is left out: the error stream carries the message of a stop, a
    trap or a sanitizer."""
    before = snapshot(workdir)
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    p = subprocess.Popen([binary], cwd=workdir, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, env=env, start_new_session=True)
    timed_out = False
    try:
        out, err = p.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        timed_out = True
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        out, err = p.communicate()
    after = snapshot(workdir)
    outputs = sorted(n for n, s in after.items() if before.get(n) != s)
    return p.returncode, err.decode("latin-1", "replace"), timed_out, outputs


def stack(binary, workdir, timeout=60):
    """The innermost frames at a trap or a crash of the program in workdir (gdb), or ''."""
    gdb = shutil.which("gdb")
    if not gdb:
        return ""
    try:
        p = subprocess.run([gdb, "-q", "-batch", "-ex", "handle SIGFPE stop", "-ex", "run",
                            "-ex", "bt 8", binary], cwd=workdir, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return ""
    frames = []
    for line in p.stdout.decode("latin-1").splitlines():
        m = re.match(r"#\d+\s+(?:0x[0-9a-f]+ in )?(.*?)(?: \(.*)?$", line)
        if m:
            name = re.sub(r"\(.*", "", m.group(1).replace("(anonymous namespace)::", ""))
            if "vorn::" in name or name == "main":
                frames.append(name.replace("vorn::", ""))
            elif not frames:
                frames.append(f"[{name}]")  # a library routine (expf, powf) that raised
    if frames and frames[0].startswith("[") and len(frames) > 1:
        frames = frames[1:] + [frames[0]]
    return " < ".join(frames[:6])


def scan_outputs(workdir, outputs):
    """(files with a NaN/infinity token, files with asterisks) among the outputs."""
    nonfinite, stars = [], []
    for name in outputs:
        try:
            with open(os.path.join(workdir, name), "rb") as f:
                data = f.read()
        except OSError:
            continue
        if NONFINITE.search(data):
            nonfinite.append(name)
        if ASTERISKS.search(data):
            stars.append(name)
    return nonfinite, stars


# A negative number in an output line: a minus that is no exponent's sign nor a hyphen.
NEGATIVE = re.compile(rb"(?<![0-9A-Za-z.+\-])-(?:\d+\.?\d*|\.\d+)(?:[EeDd][-+]?\d+)?")
HEADING_WORD = re.compile(rb"[A-Za-z][^\s]*")
# Outputs that echo the input (a negative parameter read is no negative mass) or summarise
# what the tables hold.
NEGATIVE_SKIP = {"input.std", "output.std"}
# Columns whose values may be below 0: temperatures and the transfers between soil pools.
SIGNED_COLUMN = re.compile(r"dgC|TMP|TEMP|\(C\)|A-SN|A-SP|L-AP")
# A save file with the date heading has no heading line: its records are comma-separated,
# the loads of the titled save file's heading in its order, the temperature last.
DATED_SAVE = b"Point Discharge File created with Save Comand"
DATED_SAVE_FIELDS = ["WATER", "SED", "ORGN", "ORGP", "NO3-N", "NH3-N", "NO2-N", "MINP", "CBOD",
                     "DISOX", "CHLA", "SOLPST", "SORPST", "BACTP", "BACTLP", "CMETAL#1",
                     "CMETAL#2", "CMETAL#3", "TEMP"]


def negative_columns(workdir, outputs):
    """'<file>:<heading>' of each output column holding a value below 0 (the heading the
    word of the heading line above it that ends nearest after the value's end; 'col<n>'
    without a heading line)."""
    found = set()
    for name in outputs:
        if name in NEGATIVE_SKIP:
            continue
        try:
            with open(os.path.join(workdir, name), "rb") as f:
                data = f.read()
        except OSError:
            continue
        if b"-" not in data:
            continue
        heading = None
        dated_save = data.split(b"\n", 1)[0].endswith(DATED_SAVE)
        for line in data.split(b"\n"):
            words = HEADING_WORD.findall(line)
            if len(words) >= 3 and len(words) * 2 > len(line.split()):
                heading = line
                continue
            for m in NEGATIVE.finditer(line):
                try:
                    if float(m.group().replace(b"D", b"E").replace(b"d", b"e")) >= 0.0:
                        continue
                except ValueError:
                    continue
                end = m.end()
                label = f"col{end}"
                if dated_save and b"," in line:
                    field = line[:m.start()].count(b",")
                    if field < len(DATED_SAVE_FIELDS):
                        label = DATED_SAVE_FIELDS[field]
                        if SIGNED_COLUMN.search(label):
                            continue
                elif heading is not None:
                    best = None
                    for w in HEADING_WORD.finditer(heading):
                        if w.end() >= end - 1 and (best is None or w.end() < best.end()):
                            best = w
                    if best is not None:
                        label = best.group().decode("latin-1")
                        if SIGNED_COLUMN.search(label):
                            continue
                found.add(f"{name}:{label}")
    return found


def named_file(text, inputs):
    """The first input file (by position in the message) that the message names, or None."""
    best = None
    for name in inputs:
        for m in re.finditer(r"(?<![A-Za-z0-9_.])" + re.escape(name) + r"(?![A-Za-z0-9_])", text):
            if best is None or m.start() < best[0]:
                best = (m.start(), name)
            break
    return best[1] if best else None


def classify(status, text, timed_out, nonfinite, inputs):
    """The outcome of one run: `ok`, `stop:<file>` or a finding (`timeout`, `sanitizer`,
    `signal:<n>`, `exit:<n>`, `exit1-unnamed`, `nonfinite`)."""
    if timed_out:
        return "timeout"
    if SANITIZER.search(text):
        return "sanitizer"
    if status < 0:
        return f"signal:{-status}"
    if status == 0:
        return "nonfinite" if nonfinite else "ok"
    if status == 1:
        name = named_file(text, inputs)
        return f"stop:{name}" if name else "exit1-unnamed"
    return f"exit:{status}"


def is_finding(outcome):
    return not (outcome == "ok" or outcome.startswith("stop:"))


Run = namedtuple("Run", "dir status text outputs nonfinite stars outcome")


def copy_basin(basin_dir, into):
    """A copy of a basin whose files are hard links to the basin's where the file system
    allows (the program only reads its input files and writes new ones)."""
    try:
        shutil.copytree(basin_dir, into, copy_function=os.link)
    except OSError:
        shutil.rmtree(into, ignore_errors=True)
        shutil.copytree(basin_dir, into)


@contextlib.contextmanager
def basin_run(binary, basin_dir, inputs, timeout, edit=None, tmp_root=None):
    """Runs the program in a private copy of the basin, with edit = (file, line, (a, b), value)
    applied first; yields the Run (the copy's directory, its output files, the outcome), then
    removes the copy."""
    work = tempfile.mkdtemp(prefix="vorn-mut-", dir=tmp_root)
    try:
        d = os.path.join(work, "b")
        copy_basin(basin_dir, d)
        if edit is not None:
            file, line_no, cols, value = edit
            target = os.path.join(d, file)
            if os.path.exists(target):  # a link to the basin's own file: edit a copy
                os.unlink(target)
                shutil.copyfile(os.path.join(basin_dir, file), target)
            apply_edit(target, line_no, cols, value)
        status, text, timed_out, outputs = run_program(binary, d, timeout)
        outputs = [o for o in outputs if o not in inputs]
        nonfinite, stars = scan_outputs(d, outputs)
        outcome = classify(status, text, timed_out, nonfinite, inputs)
        yield Run(d, status, text, outputs, nonfinite, stars, outcome)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run_case(binary, basin_dir, inputs, file, line_no, cols, value, timeout, tmp_root=None):
    """Copies the basin, applies the edit, runs the program. Returns a dict with the outcome,
    the tail of the console text and the output files with asterisks."""
    with basin_run(binary, basin_dir, inputs, timeout, (file, line_no, cols, value),
                   tmp_root) as r:
        return {"outcome": r.outcome, "status": r.status, "tail": tail(r.text), "text": r.text,
                "stars": r.stars, "nonfinite": r.nonfinite}


def tail(text):
    """The last twelve lines of a run's console text."""
    return "\n".join(text.strip().splitlines()[-12:])


def expect_matches(expect, result_outcome, text):
    """Whether an outcome meets the expect column of a regression row."""
    if expect == "ok":
        return result_outcome == "ok"
    if expect.startswith("stop:"):
        parts = expect.split(":")
        if not result_outcome.startswith("stop:"):
            return False
        name = parts[1]
        if not re.search(r"(?<![A-Za-z0-9_.])" + re.escape(name) + r"(?![A-Za-z0-9_])", text):
            return False
        if len(parts) > 2 and not re.search(r"(?<!\d)" + re.escape(parts[2]) + r"(?!\d)", text):
            return False
        return True
    return False
