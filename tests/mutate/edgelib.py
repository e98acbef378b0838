"""The edge sweep of mutate_values.py (--edges): which files of a basin it sweeps, how it reads
the accepted range of a field from the stop message of an out-of-range value, and the edge
values it then runs. Standard library only.

For each value field: +3.4e38 (or the widest such value the field holds) is run; a stop gives
the upper bound in its message, a run that goes on means there is none. The same with -3.4e38
for the lower bound. A field that refuses 3.4e38 as no whole number is probed with
2147483647. Then each bound itself is run and 0.999 of it toward the inside (the least
positive float 1e-45 above a lower bound of 0; 0.999 x 3.4e38 where there is no upper bound,
2145336163 for a whole number).
"""

import math
import re
import struct

# Per-unit files: a basin has many of each, all of one layout; the sweep takes one of a kind.
UNIT_KINDS = [
    (re.compile(r"^s\d+h\d+\.hru$"), "hru"),
    (re.compile(r"^s\d+h\d+\.gw$"), "gw"),
    (re.compile(r"^s\d+\.sub$"), "sub"),
    (re.compile(r"^s\d+\.wgn$"), "wgn"),
    (re.compile(r"^s\d+\.pnd$"), "pnd"),
    (re.compile(r"^s\d+\.wus$"), "wus"),
    (re.compile(r"^r\d+\.rte$"), "rte"),
    (re.compile(r"^r\d+\.swq$"), "swq"),
    (re.compile(r"\.sol$"), "sol"),
    (re.compile(r"\.chm$"), "chm"),
    (re.compile(r"\.mgt$"), "mgt"),
]


def kind_of(name):
    for pattern, kind in UNIT_KINDS:
        if pattern.search(name):
            return kind
    return None


def pick_files(names, prefer=(), only=None, skip=()):
    """The files of a basin the edge sweep takes: of each per-unit kind the one named in
    prefer (else the first by name), every other file whole. only, when given, is the whole
    list; skip leaves files or kinds out."""
    if only is not None:
        return [n for n in names if n in only]
    chosen, seen = [], {}
    for name in sorted(names):
        kind = kind_of(name)
        if name in skip or kind in skip:
            continue
        if kind is None:
            chosen.append(name)
        else:
            seen.setdefault(kind, []).append(name)
    for kind, group in seen.items():
        preferred = [n for n in prefer if n in group]
        chosen += preferred or group[:1]
    return sorted(chosen)


# Databases: one record a line (plant.dat five), each record of one layout; the first
# records hold every kind of line.
DATABASE_LINES = {"plant.dat": 10, "urban.dat": 4, "fert.dat": 3, "pest.dat": 2, "till.dat": 2}
# Lines that are tables of one quantity (by month, layer, gauge or printed variable): the
# first, the middle and the last column stand for the others.
TABLE_KINDS = {"wgn", "sub", "wus", "pnd", "sol", "chm"}
TABLE_FILES = re.compile(r"^file\.cio$|\.res$|out\.mon$|\.(pcp|tmp|slr|hmd|wnd|fcst)$")
# Files of fixed lines without a comment column that are no records: each line is its own
# quantity (the forecast file: a line a statistic, by month), so every line is swept.
FIXED_LINE_FILES = re.compile(r"\.fcst$")


def swept_fields(name, text_lines, fields, record_lines):
    """The fields of one file the sweep takes: those before a '|' (the comment column) on
    every line, with these exceptions: a file of records (no comment column: weather and
    record files, one record a line) is taken over its first record_lines records and the
    lines before them, a database over the lines of DATABASE_LINES, and a line
    of six or more values of one quantity (a table by month or layer) at its first, middle
    and last value."""
    def value_part(line, b):
        bar = text_lines[line - 1].find("|")
        return bar < 0 or b <= bar
    kept = [fl for fl in fields if value_part(fl[0], fl[2])]
    lines = sorted({fl[0] for fl in kept})
    if name in DATABASE_LINES:
        first = set(lines[:DATABASE_LINES[name]])
        kept = [fl for fl in kept if fl[0] in first]
    elif (kind_of(name) is None and not name.endswith(".fig") and not FIXED_LINE_FILES.search(name)
          and len(lines) > record_lines
          and not any("|" in t for t in text_lines)):
        # Records: the longest run of consecutive numeric lines; the numeric lines before it
        # (titles, gauge elevations) and its first record_lines lines.
        best, start = (0, 0), 0
        for i, ln in enumerate(lines):
            if i == 0 or ln != lines[i - 1] + 1:
                start = i
            best = max(best, (i - start + 1, -start))
        first_record = lines[-best[1]]
        first = {ln for ln in lines if ln < first_record}
        first |= {ln for ln in lines if ln >= first_record}.intersection(
            range(first_record, first_record + record_lines))
        kept = [fl for fl in kept if fl[0] in first]
    if kind_of(name) in TABLE_KINDS or TABLE_FILES.search(name):
        by_line = {}
        for fl in kept:
            by_line.setdefault(fl[0], []).append(fl)
        kept = []
        for line in sorted(by_line):
            row = by_line[line]
            if len(row) >= 6:
                row = [row[0], row[len(row) // 2], row[-1]]
            kept += row
    return kept


# ------------------------------------------------------------------------------------------
# The range of a field from a stop message

NUM = r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?"
# The place a message starts with: "<file> line <n>[, columns <a>-<b>][, named on ...]: ".
PLACE = re.compile(r"^.*?\bline \d+[^:]*: ")
# A note in parentheses of what a value out of the range becomes, or a unit.
PAREN = re.compile(r"\([^()]*\)")


def f32(x):
    """x rounded to the nearest float (as the program reads it)."""
    try:
        return struct.unpack("f", struct.pack("f", x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


class Bounds:
    """What a stop message says of a field's range: lo and hi (None: not said), each with
    the text it was written in, and whether the field takes whole numbers only."""

    def __init__(self):
        self.lo = self.hi = None
        self.lo_text = self.hi_text = None
        self.integer = False

    def set_lo(self, text):
        if self.lo is None:
            self.lo, self.lo_text = float(text), text

    def set_hi(self, text):
        if self.hi is None:
            self.hi, self.hi_text = float(text), text

    def __repr__(self):
        return f"Bounds(lo={self.lo_text}, hi={self.hi_text}, integer={self.integer})"


def message_line(text, file):
    """The line of the error stream that stops the run: the last one naming file, else the
    last line."""
    lines = [ln for ln in text.strip().splitlines() if ln.strip()]
    for ln in reversed(lines):
        if re.search(r"(?<![A-Za-z0-9_.])" + re.escape(file) + r"(?![A-Za-z0-9_])", ln):
            return ln
    return lines[-1] if lines else ""


INTEGER_WORDS = re.compile(r"\b(?:an integer|a whole number|whole numbers?|integers?)\b", re.I)


UNIT = r"(?:\s+[^\s\d,;:()][^\s,;:()]*){0,2}"  # up to two unit words after a bound


def parse_bounds(message):
    """Bounds of the range a stop message states (see input/messages.hpp for the wordings:
    "is <v>, outside A to B", "above B", "below A", "<v> is negative", and the read errors'
    "expected <what>, found ..." with "A to B", "between A and B", "A or B", "A or more",
    "at least A", "A or less", "at most B", "up to B", "greater than A", "above A",
    "below B"). A message may give one side only, or none."""
    b = Bounds()
    body = PLACE.sub("", message, count=1)
    # check_range and the fraction refusal: the value, then the range it lies outside.
    m = re.search(r"\bis (?:\S+, )?outside (" + NUM + r") to (" + NUM + r")", body)
    if m:
        b.set_lo(m.group(1))
        b.set_hi(m.group(2))
        return b
    m = re.search(r"\bis \S+, above (" + NUM + r")", body)
    if m:
        b.set_hi(m.group(1))
        return b
    m = re.search(r"\bis \S+, below (" + NUM + r")", body)
    if m:
        b.set_lo(m.group(1))
        return b
    if re.search(r"\bis negative\b", body):
        b.set_lo("0")
        return b
    m = re.search(r"\bexpected (.*?)(?:, found\b|$)", body)
    what = m.group(1) if m else body
    if INTEGER_WORDS.search(what):
        b.integer = True
    m = re.search(r"\(numbers? (?:up to|1 to) (" + NUM + r")\)", body)
    if m:
        b.set_hi(m.group(1))
    what = PAREN.sub("", what)
    what = re.sub(r"\b\d+\^\S+", "", what)  # units such as 10^4 m3
    m = re.search(r"between (" + NUM + r")" + UNIT + r" and (" + NUM + r")", what)
    if not m:
        m = re.search(r"(?<![\w.])(" + NUM + r")" + UNIT + r" to (" + NUM + r")(?![\w.])", what)
    if not m:
        m = re.search(r"(?<![\w.^])(" + NUM + r")\s+or\s+(" + NUM + r")(?![\w.])", what)
    if m:
        b.set_lo(m.group(1))
        b.set_hi(m.group(2))
        return b
    for pattern, side in ((r"(?<![\w.^])(" + NUM + r")" + UNIT + r" or more\b", "lo"),
                          (r"\bat least (" + NUM + r")", "lo"),
                          (r"\b(?:greater|more) than (" + NUM + r")", "lo"),
                          (r"\babove (" + NUM + r")", "lo"),
                          (r"(?<![\w.^])(" + NUM + r") or later\b", "lo"),
                          (r"(?<![\w.^])(" + NUM + r")" + UNIT + r" or less\b", "hi"),
                          (r"\bat most (" + NUM + r")", "hi"),
                          (r"\bup to (" + NUM + r")", "hi"),
                          (r"\b(?:less|smaller|fewer) than (" + NUM + r")", "hi"),
                          (r"\bbelow (" + NUM + r")", "hi"),
                          (r"(?<![\w.^])(" + NUM + r") or earlier\b", "hi")):
        m = re.search(pattern, what)
        if m:
            (b.set_lo if side == "lo" else b.set_hi)(m.group(1))
    return b


# ------------------------------------------------------------------------------------------
# The bound between a value that runs and one that stops, where no message states it

def ordered(x):
    """The float x as an integer in the floats' order (-0 and 0 alike)."""
    bits = struct.unpack("<I", struct.pack("<f", x))[0]
    return bits if bits < 0x80000000 else -(bits & 0x7FFFFFFF)


def from_ordered(n):
    bits = n if n >= 0 else (-n) | 0x80000000
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def midpoint(accepted, refused, integer):
    """The value halfway (in the floats' order, or as whole numbers) between a value that
    runs and one that stops, or None when they are next to each other."""
    if integer:
        a, r = int(accepted), int(refused)
        return None if abs(r - a) <= 1 else (a + r) // 2
    a, r = ordered(f32(accepted)), ordered(f32(refused))
    if abs(r - a) <= 1:
        return None
    return from_ordered((a + r) // 2)


def close_enough(accepted, refused):
    """A bisection may end once the two differ by 1e-4 of them (0.999 of the bound, the
    value run inside it, lies well within)."""
    return abs(refused - accepted) <= 1e-4 * max(abs(refused), abs(accepted))


def message_key(message):
    """A stop message without its place and numbers: fields whose stops read alike (the
    twelve monthly values of one line, a flow that must fit a real in m3/day) share the
    bound a bisection found for one of them."""
    return re.sub(NUM, "#", PLACE.sub("", message, count=1))


# ------------------------------------------------------------------------------------------
# Values written into a field

REAL_PROBES = ["3.4e38", "1e38", "1e30", "1e20", "1e10", "1e9", "1e8", "1e7", "1e6", "1e5",
               "1e4", "999.", "99.", "9."]
INT_PROBES = ["2147483647", "999999999", "99999999", "9999999", "999999", "99999", "9999", "999",
              "99", "9"]
LEAST = "1e-45"  # the least positive float (1.4e-45 as read)
NO_UPPER_REAL = 3.4e38
NO_UPPER_INT = 2147483647


def probe_value(side, integer, width):
    """The widest value of the side (+1 up, -1 down) that fits width columns."""
    for text in INT_PROBES if integer else REAL_PROBES:
        if side < 0:
            text = "-" + text
        if len(text) <= width:
            return text
    return None


def spell(r, p):
    s = f"{r:.{p}g}".replace("e+0", "e").replace("e-0", "e-").replace("e+", "e")
    if "e" not in s and "." not in s and "n" not in s:
        s += "."
    forms = [s]
    if s.startswith("0.") and len(s) > 2:
        forms.append(s[1:])
    elif s.startswith("-0.") and len(s) > 3:
        forms.append("-" + s[2:])
    return forms


def real_forms(v, inward=0):
    """Spellings of v, most precise first, each with a point or an exponent (a fixed-column
    field reads digits alone with its implied decimals): rounded to nearest, and (inward +1
    or -1) rounded toward that side."""
    forms = []
    for p in range(9, 0, -1):
        forms += spell(v, p)
        if inward and v != 0:
            scale = 10.0 ** (math.floor(math.log10(abs(v))) - p + 1)
            r = (math.ceil if inward > 0 else math.floor)(v / scale) * scale
            forms += spell(r, p)
    return forms


def edge_text(v, width, inward, integer, exact=False):
    """v written to fit width columns, or None. A shortened spelling may only move v inward
    (inward +1: the inside is above v, -1: below), by at most 1e-2 of v where a spelling
    does and else by at most a fifth; with exact, it must read as the same float."""
    if integer:
        text = str(int(v))
        return text if len(text) <= width else None
    target = f32(v)
    forms = [s for s in real_forms(v, inward) if len(s) <= width]
    for s in forms:
        if f32(float(s)) == target:
            return s
    if exact:
        return None
    for tolerance in (1e-2, 0.2):
        for s in forms:
            w = f32(float(s))
            if (w - target) * inward >= 0 and abs(w - target) <= tolerance * abs(target):
                return s
    return None


def inside(bound, inward, integer):
    """0.999 of a bound toward the inside (inward +1: up, -1: down): the least positive float
    beside 0, a whole number at least one inside."""
    if integer:
        step = max(1, int(abs(bound) * 1e-3))
        return bound + inward * step
    if bound == 0:
        return inward * 1.401298464324817e-45
    return bound + inward * 1e-3 * abs(bound)


def inside_text(bound, inward, integer, width):
    if bound == 0 and not integer:
        # The least positive float, or the least positive value the field holds.
        for text in (LEAST, "1e-9", ".01", "1."):
            text = text if inward > 0 else "-" + text
            if len(text) <= width:
                return text
        return None
    return edge_text(inside(bound, inward, integer), width, inward, integer)


def outside_text(bound, outward, integer, width):
    """A value just beyond a bound (outward +1: above, -1: below): the next whole number, or
    1e-6 of the bound beyond it (the least positive float beyond 0)."""
    if integer:
        text = str(int(bound) + outward)
        return text if len(text) <= width else None
    if bound == 0:
        # The run flushes floats below the least normal one (1.18e-38) to 0: beyond 0 is
        # beyond those.
        for text in ("1.2e-38", "1e-9", ".01", "1."):
            text = text if outward > 0 else "-" + text
            if len(text) <= width:
                return text
        return None
    v = bound + outward * 1e-6 * abs(bound)
    for s in real_forms(v, outward):
        if len(s) <= width and (f32(float(s)) - f32(bound)) * outward > 0:
            return s
    return None


def edge_values(hi, lo, hi_open, lo_open, integer, width):
    """The (role, text) edge runs of a field. hi, lo: the bounds' text as the message wrote
    it (None: not known); hi_open, lo_open: the probe of that side that ran (no bound there),
    whose inside value is then run. Values that do not fit are left out."""
    out = []
    for role, bound, probe, inward, rounding in (("hi", hi, hi_open, -1, math.floor),
                                                 ("lo", lo, lo_open, +1, math.ceil)):
        if probe is not None:
            out.append((role + "-in", inside_text(float(probe), inward, integer, width)))
        elif bound is not None:
            b = float(bound)
            if integer and b != int(b):
                b = rounding(b)
            out.append((role, edge_text(b, width, inward, integer, exact=True)))
            out.append((role + "-in", inside_text(b, inward, integer, width)))
    return [(role, text) for role, text in out if text is not None]
