#!/usr/bin/env python3
"""Writes the input directories of the reference basins from examples/basin.

Each basin takes a few subbasins of the example with their files, its own basin.fig and
the changed lines listed below; the measured weather of "measured" is written by
weather.py. Run from anywhere; it rewrites tests/reference/<name>/input/ (the expected
outputs are then rebuilt by update.sh).
"""
import pathlib
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLE = ROOT / "examples" / "basin"
HERE = pathlib.Path(__file__).resolve().parent

SHARED = ["basin.bsn", "basin.wwq", "plant.dat", "till.dat", "pest.dat", "fert.dat", "urban.dat",
          "file.cio"]


def sub_files(sub):
    """The files a subbasin file names: its own and those of its HRUs."""
    names = [sub]
    lines = (EXAMPLE / sub).read_text().splitlines()
    for line in lines:
        for suffix in (".wgn", ".pnd", ".wus"):
            word = line[:13].strip()
            if word.endswith(suffix):
                names.append(word)
    # HRU lines: five names of 13 columns each.
    for line in lines:
        if line[:13].strip().endswith(".hru"):
            names.extend(line[13 * k:13 * k + 13].strip() for k in range(5))
    return names


def set_value(path, number, value):
    """Sets the value of line `number` (right-aligned in its 16 columns), keeping the rest."""
    lines = path.read_text().splitlines()
    line = lines[number - 1]
    bar = line.index("|")
    lines[number - 1] = value.rjust(bar - 4) + line[bar - 4:]
    path.write_text("\n".join(lines) + "\n")


def set_line(path, number, text):
    lines = path.read_text().splitlines()
    lines[number - 1] = text
    path.write_text("\n".join(lines) + "\n")


def basin(name, subs, extra, fig):
    out = HERE / name / "input"
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    names = set(SHARED) | set(extra)
    for sub in subs:
        names |= set(sub_files(sub))
    for n in sorted(names):
        shutil.copyfile(EXAMPLE / n, out / n)
    (out / "basin.fig").write_text(fig)
    return out


def cio_common(cio, title, years, skip, interval):
    set_line(cio, 3, title)
    set_line(cio, 4, "Reference basin of the output comparison test")
    set_value(cio, 8, str(years))
    set_value(cio, 59, str(interval))
    set_value(cio, 60, str(skip))


# 1. Generated weather: ponds and withdrawals (subbasin 1), a pothole and an HRU irrigated
#    from the reservoir (subbasin 2), the reservoir at the outlet releasing its average rate.
out = basin("ponds", ["s0002.sub", "s0004.sub"], ["r0002.rte", "r0002.swq", "r0004.rte",
            "r0004.swq", "res1.res", "res1.lwq", "res1out.mon"],
            "* Reference basin ponds: two subbasins above a reservoir\n"
            "subbasin       1     1     1                          1\n"
            "          s0002.sub\n"
            "subbasin       1     2     2                          2\n"
            "          s0004.sub\n"
            "route          2     3     1     1       0.000\n"
            "          r0002.rte    r0002.swq\n"
            "add            5     4     2     3\n"
            "route          2     5     2     4       0.000\n"
            "          r0004.rte    r0004.swq\n"
            "routres        3     6     1     5\n"
            "          res1.res     res1.lwq\n"
            "finish         0\n")
cio_common(out / "file.cio", "Ponds, pothole, irrigation from the reservoir; generated weather", 2, 0, 0)
set_value(out / "res1.res", 2, "2")
set_value(out / "res1.res", 14, "0")
set_value(out / "cornsoyi.mgt", 19, "2")
set_value(out / "cornsoyi.mgt", 20, "1")

# 2. Measured weather: hourly rain at two gauges, daily temperature, radiation, humidity and
#    wind; sub-daily rain with hourly routing; daily printing of a few columns.
out = basin("measured", ["s0001.sub", "s0003.sub"], ["r0001.rte", "r0001.swq", "r0003.rte",
            "r0003.swq"],
            "* Reference basin measured: a headwater above a town\n"
            "subbasin       1     1     1                          1\n"
            "          s0001.sub\n"
            "subbasin       1     2     2                          2\n"
            "          s0003.sub\n"
            "route          2     3     1     1       0.000\n"
            "          r0001.rte    r0001.swq\n"
            "add            5     4     2     3\n"
            "route          2     5     2     4       0.000\n"
            "          r0003.rte    r0003.swq\n"
            "finish         0\n")
cio = out / "file.cio"
cio_common(cio, "Measured hourly rain and daily weather; hourly routing", 2, 1, 1)
for number, value in [(14, "1"), (15, "60"), (18, "1"), (19, "2"), (20, "2"), (21, "1"),
                      (22, "1"), (23, "2"), (24, "2"), (25, "1"), (26, "2"), (27, "1"),
                      (28, "2"), (29, "1"), (30, "2")]:
    set_value(cio, number, value)
set_line(cio, 35, "hourly.pcp")
set_line(cio, 39, "daily.tmp")
set_line(cio, 42, "daily.slr")
set_line(cio, 43, "daily.hmd")
set_line(cio, 44, "daily.wnd")
# A few columns of one HRU, of the subbasins and of the reaches.
set_line(cio, 65, "   2   6  13  39  40   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0")
set_line(cio, 67, "   1   3   4   5  10   0   0   0   0   0   0   0   0   0   0")
set_line(cio, 69, "   1   2   3   5   6  21  22  30   0   0   0   0   0   0   0   0   0   0   0   0")
set_line(cio, 71, "   2   5" + "   0" * 18)
set_value(out / "basin.bsn", 18, "3")
for number in range(7, 12):
    set_value(out / "s0003.sub", number, "2")
subprocess.run([sys.executable, str(HERE / "measured" / "weather.py"), str(out)], check=True)

# 3. In-stream water quality: grazing manure (bacteria) and atrazine, subbasin loadings
#    computed, a second output pass; yearly printing.
out = basin("quality", ["s0001.sub", "s0002.sub"], ["r0001.rte", "r0001.swq", "r0002.rte",
            "r0002.swq"],
            "* Reference basin quality: pasture and range above corn and soybean\n"
            "subbasin       1     1     1                          1\n"
            "          s0001.sub\n"
            "subbasin       1     2     2                          2\n"
            "          s0002.sub\n"
            "route          2     3     1     1       0.000\n"
            "          r0001.rte    r0001.swq\n"
            "add            5     4     2     3\n"
            "route          2     5     2     4       0.000\n"
            "          r0002.rte    r0002.swq\n"
            "finish         0\n")
cio = out / "file.cio"
cio_common(cio, "In-stream quality: bacteria and atrazine; second output pass", 2, 0, 2)
set_value(cio, 55, "1")
set_value(out / "basin.bsn", 38, "1")
