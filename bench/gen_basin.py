#!/usr/bin/env python3
"""Writes a basin of N HRUs for the vorn2003 river-basin model.

    python3 bench/gen_basin.py --hrus 10000 --out /tmp/b10k
    python3 bench/gen_basin.py --check examples/basin

The basin shares the five databases, the master file, the basin parameter and water-quality
files, and the soil, soil-chemistry and management files of the example basin
(examples/basin); it writes its own subbasin, HRU general, groundwater, weather-generator,
pond, water-use, reach and stream water-quality files and its own watershed configuration.

Subbasins hold about ten HRUs each (drawn from 8 to 12); every sixth subbasin with three or
more HRUs has a pothole HRU in its first special-HRU slot. Each HRU is one of the example's
land-use/soil combinations, drawn with fixed weights from a seeded random stream, with its
slope, slope length and area share varied. Subbasin k drains through reach k into a subbasin
of higher number (a tree whose outlet is the last subbasin); the routed flows of the reaches
that join a subbasin are added to the subbasin's own hydrograph before its reach is routed.

With --all-processes the basin also gets a reservoir at the outlet and the basin switches of
crack flow, channel degradation, subbasin water-quality loadings and in-stream kinetics with
reach temperature; --print monthly|daily|yearly sets the print interval of the master file;
--muskingum routes the channels by the Muskingum method.

After writing, the script reads the basin back by the sizing rules (the line-position rules
the model uses to count units before it allocates its state) and prints the dimension counts
it must find, one "name = value" line each. Standard library only; output is the same for the
same arguments.
"""

import argparse
import math
import os
import random
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_EXAMPLE = os.path.normpath(os.path.join(HERE, "..", "examples", "basin"))

DATABASES = ["plant.dat", "till.dat", "pest.dat", "fert.dat", "urban.dat"]
BASIN_WIDE = ["file.cio", "basin.bsn", "basin.wwq"]

# Land-use/soil combinations of the example basin:
# (management file, soil base name, weight, slope m/m, slope length m, overland n,
#  canopy storage mm, initial residue kg/ha, agricultural, note)
HRU_TYPES = [
    ("cornsoy.mgt", "drummer", 18, 0.012, 91.5, 0.14, 0.0, 1500.0, True, "corn-soybean, tiled"),
    ("soycorn.mgt", "tama", 18, 0.035, 61.0, 0.14, 0.0, 1500.0, True, "soybean-corn"),
    ("cornsoynt.mgt", "nicollet", 12, 0.025, 61.0, 0.30, 0.0, 3500.0, True, "corn-soybean, no-till"),
    ("cornsoyi.mgt", "hubbard", 4, 0.020, 91.5, 0.14, 0.0, 1500.0, True, "irrigated corn-soybean"),
    ("wwht.mgt", "clarion", 6, 0.040, 61.0, 0.14, 0.0, 2000.0, True, "winter wheat"),
    ("wwhtdbl.mgt", "fayette", 4, 0.030, 61.0, 0.14, 0.0, 2000.0, True, "wheat / double-crop soybean"),
    ("alfa.mgt", "lindley", 5, 0.080, 30.5, 0.20, 0.5, 2500.0, True, "alfalfa hay"),
    ("past.mgt", "downs", 10, 0.060, 45.7, 0.15, 0.5, 1500.0, False, "pasture, grazed"),
    ("rnge.mgt", "sogn", 5, 0.140, 24.4, 0.15, 0.5, 1500.0, False, "native range, grazed"),
    ("frsd.mgt", "fayette", 8, 0.090, 30.5, 0.40, 3.0, 8000.0, False, "deciduous forest"),
    ("frse.mgt", "sparta", 4, 0.070, 30.5, 0.40, 4.0, 10000.0, False, "evergreen forest"),
    ("urban.mgt", "dickinson", 6, 0.030, 61.0, 0.10, 0.5, 500.0, False, "residential"),
]
POTHOLE_TYPE = ("pothole.mgt", "webster", 0, 0.005, 121.9, 0.14, 0.0, 1500.0, True, "corn in a pothole")

# Weather-generator station templates (the example's station, shifted per station number)
WGN_TEMPLATE = "s0001.wgn"
POND_TEMPLATES = {"none": "s0001.pnd", "ponds": "s0002.pnd", "wetlands": "s0004.pnd"}
WUS_TEMPLATES = {"none": "s0001.wus", "town": "s0003.wus"}
SWQ_TEMPLATE = "r0001.swq"


def ff(value, comment, width=16):
    return f"{value:>{width}}    | {comment}"


def nm(name, comment=""):
    assert len(name) <= 13, name
    return f"{name:<13s}" + (f"    | {comment}" if comment else "")


def write_lines(path, lines):
    with open(path, "w") as f:
        for ln in lines:
            f.write(ln.rstrip() + "\n")


def read_lines(path):
    with open(path) as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


# ------------------------------------------------------------------ file writers

def hru_general(path, title, frac, slope, slen, ovn, canmx, rsd, pot_frac, pothole):
    lines = [
        title,
        ff(f"{frac:.4f}", "fraction of the subbasin area in the HRU"),
        ff(f"{slen:.3f}", "average slope length (m)"),
        ff(f"{slope:.4f}", "average slope steepness (m/m)"),
        ff(f"{ovn:.3f}", "Manning's n of overland flow"),
        ff("0.000", "lateral flow travel time (days; 0 = estimated)"),
        ff("0.000", "sediment concentration in lateral and groundwater flow (mg/l)"),
        ff(f"{slen:.3f}", "slope length for lateral subsurface flow (m)"),
        ff(f"{canmx:.3f}", "maximum canopy storage (mm)"),
        ff("0.950", "soil evaporation compensation factor"),
        ff("1.000", "plant uptake compensation factor"),
        ff(f"{rsd:.1f}", "initial residue cover (kg/ha)"),
        ff("0.000", "organic N enrichment ratio (0 = computed)"),
        ff("0.000", "organic P enrichment ratio (0 = computed)"),
        ff(f"{pot_frac:.3f}", "fraction of HRU surface runoff draining to the pothole"),
        ff("0.000", "(not used)"),
        ff("0.000", "(not used)"),
        " Pothole parameters (used for the pothole HRU of the subbasin only):",
        ff("5.000" if pothole else "0.000", "pothole: maximum daily tile outflow (mm)"),
        ff("150.000" if pothole else "0.000", "pothole: maximum pothole volume (mm)"),
        ff("50.000" if pothole else "0.000", "pothole: initial pothole volume (mm)"),
        ff("150.000" if pothole else "0.000", "pothole: normal sediment concentration (mg/l)"),
        ff("0.050" if pothole else "0.000", "pothole: nitrate loss rate (1/day)"),
        ff("0.000", "depth to impervious layer (mm; 0 = basin value)"),
        ff("0.000", "tile drain time (h; the management file sets it)"),
        ff("0.000", "tile drain lag (h; the management file sets it)"),
        ff("0.000", "tile drain depth (mm; the management file sets it)"),
    ]
    write_lines(path, lines)


def groundwater(path, title, soil, ag, rng):
    sandy = soil in ("hubbard", "sparta", "dickinson")
    lines = [
        title,
        ff(f"{rng.uniform(600.0, 1000.0):.1f}", "initial shallow aquifer storage (mm)"),
        ff("1000.0", "initial deep aquifer storage (mm)"),
        ff("12.0" if sandy else "31.0", "groundwater delay (days)"),
        ff("0.048", "baseflow recession constant (1/day)"),
        ff("500.0", "threshold depth in the shallow aquifer for return flow (mm)"),
        ff("0.020" if ag else "0.100", "revap coefficient"),
        ff("750.0", "threshold depth in the shallow aquifer for revap (mm)"),
        ff("0.050", "deep aquifer percolation fraction"),
        ff("1.000", "initial water table height above the aquifer bottom (m)"),
        ff("0.150", "specific yield of the shallow aquifer (m3/m3)"),
        ff("5.000" if ag else "1.000", "initial nitrate concentration in the shallow aquifer (mg N/l)"),
        ff("0.020", "soluble P concentration in groundwater flow (mg P/l)"),
        ff("365.0", "half-life of nitrate in the shallow aquifer (days)"),
    ]
    write_lines(path, lines)


def subbasin_file(path, k, sname, area, lat, elev, trib, hrus, pothole_names):
    """hrus: list of five-name tuples of the ordinary HRU lines."""
    tlen, tslp, twid = trib
    zero10 = "".join(f"{0.0:8.3f}" for _ in range(10))
    zero6 = "".join(f"{0.0:8.3f}" for _ in range(6))
    count = len(hrus) + (1 if pothole_names else 0)
    lines = [
        f" Subbasin file {sname}.sub: subbasin {k}, {count} HRUs",
        ff(f"{area:.3f}", "drainage area of the subbasin (km2)"),
        f"{0.0023:8.4f}    | Hargreaves PET coefficient (columns 1-8)",
        " Subbasin location and weather gauges:",
        ff(f"{lat:.3f}", "latitude (degrees)"),
        ff(f"{elev:.2f}", "mean elevation (m)"),
        ff(1, "precipitation gauge number"),
        ff(1, "temperature gauge number"),
        ff(1, "solar radiation gauge number"),
        ff(1, "relative humidity gauge number"),
        ff(1, "wind speed gauge number"),
        nm(sname + ".wgn", "weather generator file"),
        ff(1, "forecast region"),
        " Elevation bands (none in this subbasin):",
        " Elevation at the centre of bands 1-10 (m):",
        zero10,
        " Fraction of subbasin area in bands 1-10:",
        zero10,
        " Initial snow water in bands 1-10 (mm):",
        zero10,
        ff("0.000", "precipitation lapse rate (mm/km)"),
        ff("0.000", "temperature lapse rate (deg C/km)"),
        ff("0.000", "initial snow water content (mm)"),
        " Tributary channels:",
        ff(f"{tlen:.3f}", "longest tributary channel length (km)"),
        ff(f"{tslp:.5f}", "average slope of tributary channels (m/m)"),
        ff(f"{twid:.3f}", "average width of tributary channels (m)"),
        ff("0.500", "effective hydraulic conductivity of tributary channels (mm/h)"),
        ff("0.050", "Manning's n of tributary channels"),
        " Impoundments:",
        nm(sname + ".pnd", "pond and wetland file"),
        " Consumptive water use:",
        nm(sname + ".wus", "water use file"),
        " Climate change:",
        ff("330.00", "CO2 concentration (ppmv)"),
    ]
    for what in ("Rainfall adjustment", "Temperature adjustment", "Radiation adjustment",
                 "Humidity adjustment"):
        lines += [f" {what}, months 1-6:", zero6, f" {what}, months 7-12:", zero6]
    lines += [
        " HRU data:",
        ff(count, "number of HRUs in the subbasin, special HRUs included"),
        " Special HRUs (blank name line = slot not used):",
        " Pothole HRU:",
    ]
    assert len(lines) == 55

    def hline(t):
        assert all(len(x) <= 13 for x in t)
        return "".join(f"{x:<13s}" for x in t)
    lines.append(hline(pothole_names) if pothole_names else "")
    lines += [" Second special HRU:", "", " Third special HRU:", "",
              " HRU files: general     management   soil         soil chem    groundwater"]
    assert len(lines) == 61
    lines += [hline(t) for t in hrus]
    write_lines(path, lines)
    return count


def reach_file(path, title, area, slope, length):
    wid = 1.29 * area ** 0.6
    dep = 0.13 * area ** 0.4
    write_lines(path, [
        title,
        ff(f"{wid:.3f}", "bankfull width of the main channel (m)"),
        ff(f"{dep:.3f}", "bankfull depth of the main channel (m)"),
        ff(f"{slope:.5f}", "main channel slope (m/m)"),
        ff(f"{length:.3f}", "main channel length (km)"),
        ff("0.040", "Manning's n of the main channel"),
        ff("1.000", "effective hydraulic conductivity of the channel bed (mm/h)"),
        ff("0.050", "channel erodibility factor"),
        ff("0.500", "channel cover factor"),
        ff(f"{wid / dep:.3f}", "bankfull width/depth ratio"),
        ff("0.048", "bank storage recession constant (1/day)"),
        ff(0, "no-outflow switch (1 = reach keeps all its outflow)"),
    ])


def wgn_file(path, template, title, dt, pfac):
    """Weather-generator file from the template station: temperatures shifted by dt deg C
    (dew point too), monthly precipitation and its standard deviation scaled by pfac."""
    t = read_lines(template)
    rows = [[float(r[6 * i:6 * i + 6]) for i in range(12)] for r in t[4:18]]
    rows[0] = [v + dt for v in rows[0]]        # mean max temperature
    rows[1] = [v + dt for v in rows[1]]        # mean min temperature
    rows[4] = [v * pfac for v in rows[4]]      # mean monthly precipitation
    rows[5] = [v * pfac for v in rows[5]]      # standard deviation of daily precipitation
    rows[12] = [v + dt for v in rows[12]]      # dew point
    out = [title] + t[1:4]
    for r in rows:
        d = 1 if max(abs(v) for v in r) >= 99.95 else 2
        s = "".join(f"{v:6.{d}f}" for v in r)
        assert len(s) == 72
        out.append(s)
    write_lines(path, out)


def from_template(path, template, title):
    t = read_lines(template)
    write_lines(path, [title] + t[1:])


def figure_lines(nsub, down, gis, reservoir=False):
    """Command lines of the watershed configuration: all subbasins, then, for each subbasin
    in number order, the additions of its routed tributaries and the route of its reach;
    with `reservoir`, the outlet reach flows into reservoir 1 (res1.res, res1.lwq)."""
    def cmd(name, code, hyd=0, a1=0, a2=0, a4=0, real=None):
        i6 = lambda v: f"{v:6d}" if v else " " * 6
        return (f"{name:<10s}{code:6d}" + i6(hyd) + i6(a1) + i6(a2) + " " * 6
                + (f"{real:6.3f}" if real is not None else " " * 6) + (f"{a4:9d}" if a4 else ""))

    def names(a, b=""):
        return " " * 10 + f"{a:<13s}{b:<13s}"
    ups = {k: [] for k in range(1, nsub + 1)}
    for j, d in down.items():
        ups[d].append(j)
    lines = [f"* Watershed configuration: generated basin of {nsub} subbasins",
             "* every subbasin k drains through reach k; the last subbasin is the outlet"]
    w = sub_width(nsub)
    for k in range(1, nsub + 1):
        lines.append(cmd("subbasin", 1, k, k, a4=gis[k]))
        lines.append(names(f"s{k:0{w}d}.sub"))
    loc = nsub
    routed = {}
    nadd = 0
    for k in range(1, nsub + 1):
        inflow = k
        for j in sorted(ups[k]):
            loc += 1
            nadd += 1
            lines.append(cmd("add", 5, loc, inflow, routed[j]))
            inflow = loc
        loc += 1
        lines.append(cmd("route", 2, loc, k, inflow, real=0.0))
        lines.append(names(f"r{k:0{w}d}.rte", f"r{k:0{w}d}.swq"))
        routed[k] = loc
    if reservoir:
        loc += 1
        lines.append(cmd("routres", 3, loc, 1, routed[nsub]))
        lines.append(names("res1.res", "res1.lwq"))
    lines.append(cmd("finish", 0))
    return lines, loc


def sub_width(nsub):
    return max(4, len(str(nsub)))


# ------------------------------------------------------------------ sizing rules

class Lines:
    """Sequential line reader with the two kinds of read of the sizing rules."""

    def __init__(self, path, must_exist=True):
        self.path = path
        if os.path.exists(path):
            with open(path) as f:
                self.lines = f.read().split("\n")
            if self.lines and self.lines[-1] == "":
                self.lines.pop()
        elif must_exist:
            raise SystemExit(f"sizing: missing file {path}")
        else:
            self.lines = []
        self.i = 0

    def eof(self):
        return self.i >= len(self.lines)

    def line(self):
        if self.eof():
            raise EOFError(self.path)
        self.i += 1
        return self.lines[self.i - 1]

    def skip(self, n):
        for _ in range(n):
            self.line()

    def first_value(self):
        """First item of a free-format read; lines without an item are passed over."""
        while True:
            toks = self.line().replace(",", " ").split()
            if toks:
                return toks[0].split("/")[0]


def to_int(text):
    try:
        return int(text)
    except ValueError:
        return int(float(text))


def fixed_int(field):
    s = field.replace(" ", "")
    if not s:
        return 0
    try:
        return int(s)
    except ValueError:
        return 0


def fixed_real(field, decimals):
    s = field.strip()
    if not s:
        return 0.0
    if "." in s or "e" in s.lower():
        return float(s)
    return int(s.replace(" ", "")) / 10 ** decimals


def sizing_counts(d):
    """Dimension counts of the basin in directory d, by the sizing rules."""
    p = lambda n: os.path.join(d, n.strip().lower())
    c = Lines(p("file.cio"))
    c.skip(6)
    fig = c.line()[:13]
    years = to_int(c.first_value())
    c.skip(6)
    step = to_int(c.first_value())
    c.skip(2)
    gauges = []
    for grp in ((3, 1), (3, 1), (1, 1), (1, 1), (1, 0)):
        vals = [to_int(c.first_value()) for _ in range(grp[0])]
        gauges.append(vals[1] if grp[0] == 3 else vals[0])
        c.skip(grp[1])
    c.skip(18)
    dbs = [c.line()[:13] for _ in range(5)]
    r = {}
    r["max_years"] = years + 2
    r["max_steps_per_day"] = (1440 // step if step > 0 else 1) + 1

    def db_scan(name, per_record, col):
        f = Lines(p(name), must_exist=False)
        best = 0
        while True:
            try:
                if col is None:
                    try:
                        n = to_int(f.first_value())
                    except ValueError:
                        n = 0
                else:
                    n = fixed_int(f.line()[:col])
                f.skip(per_record - 1)
            except EOFError:
                break
            best = max(best, n)
        return best if best > 0 else 1
    r["max_crop_db"] = db_scan(dbs[0], 5, None)
    r["max_urban_db"] = db_scan(dbs[4], 2, 3)
    r["max_fertilizer_db"] = db_scan(dbs[3], 1, 4)
    r["max_pesticide_db"] = db_scan(dbs[2], 1, 3)
    r["max_tillage_db"] = db_scan(dbs[1], 1, 4)
    flags = set()
    cnt = dict(sub=1, hru=0, rch=1, res=0, rechour=0, recmon=0, recyear=0, recday=0,
               reccnst=0, autocal=0, save=0, hyd=1, layers=0, rot=0, crops=0, ops=0,
               graze=0, harv=0)
    seen = {}

    def scan_hru(names):
        key = tuple(names[1:4])
        if key not in seen:
            s = Lines(p(names[2]))
            s.skip(7)
            ln = s.line()
            depths = [fixed_real(ln[27 + 12 * k: 39 + 12 * k], 2) for k in range(25)]
            nl = next((k for k, v in enumerate(depths) if v <= 0.001), 25)
            m = Lines(p(names[1]))
            m.skip(28)
            nrot = to_int(m.first_value())
            m.skip(1)
            res = dict(layers=nl, rot=nrot, crops=0, ops=0, graze=0, harv=0, pest=set())
            for _ in range(max(nrot, 0)):
                ctr = [0] * 17
                ctr[1] = 1
                while True:
                    ln = m.line()
                    code = fixed_int(ln[16:18])
                    if code == 0:
                        break
                    if 1 <= code <= 16:
                        ctr[code] += 1
                        if code == 4 and fixed_int(ln[19:23]) > 0:
                            res["pest"].add(fixed_int(ln[19:23]))
                res["crops"] = max(res["crops"], ctr[1], ctr[5], ctr[8])
                res["ops"] = max(res["ops"], *(ctr[i] for i in (2, 3, 4, 6, 10, 11, 12, 13, 14, 15, 16, 1)))
                res["graze"] = max(res["graze"], ctr[9])
                res["harv"] = max(res["harv"], ctr[7], ctr[15])
            h = Lines(p(names[3]), must_exist=False)
            try:
                h.skip(11)
                while True:
                    try:
                        v = float(h.first_value())
                    except ValueError:
                        continue
                    if v > 0:
                        res["pest"].add(int(v))
            except EOFError:
                pass
            seen[key] = res
        res = seen[key]
        for k in ("layers", "rot", "crops", "ops", "graze", "harv"):
            cnt[k] = max(cnt[k], res[k])
        flags.update(res["pest"])

    f = Lines(p(fig))
    while True:
        ln = f.line()
        if ln[:1] == "*":
            continue
        code = fixed_int(ln[10:16])
        second = fixed_int(ln[16:22])
        if code == 1:
            cnt["sub"] += 1
            sname = f.line()[10:23]
            s = Lines(p(sname))
            s.skip(52)
            nh = to_int(s.first_value())
            cnt["hru"] += nh
            s.skip(1)
            used = 0
            for _ in range(3):
                s.skip(1)
                t = s.line()
                names = [t[13 * i:13 * i + 13].strip().lower() for i in range(4)]
                if names[0]:
                    used += 1
                    scan_hru(names)
            s.skip(1)
            for _ in range(max(nh - used, 0)):
                t = s.line()
                scan_hru([t[13 * i:13 * i + 13].strip().lower() for i in range(4)])
        elif code in (2, 3, 6, 7, 8, 9, 10, 11, 14, 16):
            key = {2: "rch", 3: "res", 6: "rechour", 7: "recmon", 8: "recyear", 9: "save",
                   10: "recday", 11: "reccnst", 14: "save", 16: "autocal"}[code]
            cnt[key] += 1
            f.line()
        cnt["hyd"] = max(cnt["hyd"], second)
        if code <= 0:
            break
    r["max_subbasins"] = cnt["sub"]
    r["max_hrus"] = max(cnt["hru"], 1)
    r["max_reaches"] = cnt["rch"]
    r["max_reservoirs"] = max(cnt["res"], 1)
    for k in ("rechour", "recmon", "recyear", "recday", "reccnst"):
        r[f"max_{k}_inputs"] = max(cnt[k], 1)
    r["max_autocal_inputs"] = cnt["autocal"]
    r["max_hyd_storage"] = cnt["save"] + cnt["hyd"] + cnt["autocal"] + 1
    in_db = sorted(x for x in flags if 1 <= x <= r["max_pesticide_db"])
    r["max_pesticides_used"] = 1 + len(in_db)
    r["pest_in_use"] = in_db
    r["max_soil_layers"] = cnt["layers"] + 2
    r["max_rotation_years"] = cnt["rot"] + 1
    r["max_crops_per_year"] = cnt["crops"] + 1
    r["max_ops_per_year"] = cnt["ops"] + 1
    r["max_grazings_per_year"] = cnt["graze"] + 1
    r["max_harvests_per_year"] = cnt["harv"] + 1
    g = max(gauges)
    r["max_climate_gauges"] = g if g > 0 else 1
    return r


ORDER = ["max_subbasins", "max_hrus", "max_reaches", "max_reservoirs", "max_rechour_inputs",
         "max_recmon_inputs", "max_recyear_inputs", "max_recday_inputs", "max_reccnst_inputs",
         "max_autocal_inputs", "max_hyd_storage", "max_crop_db", "max_tillage_db",
         "max_pesticide_db", "max_fertilizer_db", "max_urban_db", "max_pesticides_used",
         "max_soil_layers", "max_rotation_years", "max_crops_per_year", "max_ops_per_year",
         "max_grazings_per_year", "max_harvests_per_year", "max_years", "max_steps_per_day",
         "max_climate_gauges"]


def print_counts(r):
    for k in ORDER:
        print(f"{k} = {r[k]}")
    print("pest_in_use = " + " ".join(str(x) for x in r["pest_in_use"]))


# ------------------------------------------------------------------ generation

def split_hrus(n, per_sub, rng):
    lo, hi = max(1, per_sub - 2), per_sub + 2
    sizes = []
    left = n
    while left > 0:
        s = min(rng.randint(lo, hi), left)
        sizes.append(s)
        left -= s
    if len(sizes) > 1 and sizes[-1] < lo:
        tail = sizes.pop()
        i = len(sizes) - 1
        while tail > 0:           # spread the short tail over the last subbasins
            sizes[i] += 1
            tail -= 1
            i = i - 1 if i > 0 else len(sizes) - 1
    return sizes


def fractions(k, rng):
    wts = [rng.uniform(0.5, 2.0) for _ in range(k)]
    tot = sum(wts)
    fr = [round(x / tot, 4) for x in wts]
    fr[-1] = round(1.0 - sum(fr[:-1]), 4)
    return fr


def reservoir_file(path, template, nsub, area_km2):
    """The example's reservoir moved to the outlet subbasin, its spillway volumes and areas
    scaled with the drainage area (the example's 80 km2), and released by the average
    principal-spillway rule (the measured outflow file covers the example's years only)."""
    t = read_lines(template)
    scale = max(area_km2 / 80.0, 1.0)
    t[0] = f" Reservoir file res1.res: reservoir at the outlet of subbasin {nsub}"
    t[1] = ff(nsub, "subbasin in which the reservoir lies")
    for i in (4, 5, 6, 7, 8):             # areas (ha) and volumes (10^4 m3)
        value, comment = t[i].split("|", 1)
        t[i] = ff(f"{float(value) * scale:.3f}", comment.strip())
    t[13] = ff(0, "outflow method: 0 = average principal-spillway release")
    assert t[22].rstrip().endswith("outflow method 0"), t[22]
    t[22] = ff(f"{0.3 * scale:.3f}", "average principal-spillway release (m3/s), outflow method 0")
    write_lines(path, t)


# Switches of basin.bsn (line number, value, comment) that "all processes" turns on beyond the
# example's: crack flow, subbasin water-quality loadings (algae, CBOD, oxygen), channel
# degradation and in-stream kinetics with the reach temperature.
ALL_PROCESS_SWITCHES = [
    (19, 1, "crack flow (1 = simulated)"),
    (38, 1, "subbasin water quality loadings (1 = computed)"),
    (62, 1, "channel degradation (1 = simulated)"),
    (63, 2, "in-stream water quality: 0 none, 1 kinetics, 2 kinetics with reach temperature"),
]
PRINT_CODES = {"monthly": 0, "daily": 1, "yearly": 2}
MUSKINGUM_SWITCH = (58, 1, "channel routing: 0 variable storage, 1 Muskingum")


def set_switches(path, switches):
    lines = read_lines(path)
    for number, value, comment in switches:
        old = lines[number - 1]
        assert old.split("|", 1)[1].strip().split()[0] == comment.split()[0], (number, old)
        lines[number - 1] = ff(value, comment)
    write_lines(path, lines)


def generate(n_hrus, out, example, seed, per_sub, years, all_processes=False, printing=None,
             muskingum=False):
    rng = random.Random(seed)
    os.makedirs(out, exist_ok=True)
    ex = lambda name: os.path.join(example, name)
    o = lambda name: os.path.join(out, name)
    for name in DATABASES + BASIN_WIDE:
        shutil.copyfile(ex(name), o(name))
    if years is not None:
        cio = read_lines(o("file.cio"))
        cio[7] = ff(years, "number of years simulated")
        write_lines(o("file.cio"), cio)
    if printing is not None:
        set_switches(o("file.cio"), [(59, PRINT_CODES[printing],
                                      "print interval: 0 monthly, 1 daily, 2 yearly")])
    if all_processes:
        set_switches(o("basin.bsn"), ALL_PROCESS_SWITCHES)
    if muskingum:
        set_switches(o("basin.bsn"), [MUSKINGUM_SWITCH])
    used = set()
    for t in HRU_TYPES + [POTHOLE_TYPE]:
        for name in (t[0], t[1] + ".sol", t[1] + ".chm"):
            if name not in used:
                shutil.copyfile(ex(name), o(name))
                used.add(name)

    sizes = split_hrus(n_hrus, per_sub, rng)
    nsub = len(sizes)
    w = sub_width(nsub)
    if w + 8 > 13:
        raise SystemExit("too many subbasins for 13-character file names")
    if max(sizes) > 99:
        raise SystemExit("at most 99 HRUs per subbasin")
    weights = [t[2] for t in HRU_TYPES]

    # network: subbasin k drains to a subbasin of higher number, the last is the outlet
    down = {k: min(nsub, k + 1 + rng.choice((0, 0, 1, 2))) for k in range(1, nsub)}
    areas = {k: round(rng.uniform(6.0, 30.0), 3) for k in range(1, nsub + 1)}
    cum = {}
    for k in range(1, nsub + 1):
        cum[k] = areas[k] + sum(cum[j] for j, dd in down.items() if dd == k)

    hru_total = 0
    for k in range(1, nsub + 1):
        sname = f"s{k:0{w}d}"
        size = sizes[k - 1]
        has_pot = (k % 6 == 0 and size >= 3)
        types = []
        if has_pot:
            types.append(POTHOLE_TYPE)
        while len(types) < size:
            types.append(rng.choices(HRU_TYPES, weights=weights)[0])
        fr = fractions(size, rng)
        if has_pot:                       # a pothole covers a small share of its subbasin
            fr = [round(0.08 + 0.06 * rng.random(), 4)] + fr[1:]
            rest = sum(fr[1:])
            fr = [fr[0]] + [round(x * (1.0 - fr[0]) / rest, 4) for x in fr[1:]]
            fr[-1] = round(1.0 - sum(fr[:-1]), 4)
        lines = []
        pot_names = None
        for h, (t, frac) in enumerate(zip(types, fr), start=1):
            mgt, soil, _, slope, slen, ovn, canmx, rsd, ag, note = t
            hname = f"{sname}h{h:02d}"
            pothole = has_pot and h == 1
            slope_h = round(slope * rng.uniform(0.7, 1.3), 4)
            title = (f" HRU general file {hname}.hru: subbasin {k}, HRU {h} "
                     f"(basin HRU {hru_total + h}), {note}")
            hru_general(o(hname + ".hru"), title, frac, slope_h, slen, ovn, canmx, rsd,
                        0.10 if (has_pot and not pothole) else 0.0, pothole)
            groundwater(o(hname + ".gw"), f" Groundwater file {hname}.gw: subbasin {k}, HRU {h}, {note}",
                        soil, ag, rng)
            names = (hname + ".hru", mgt, soil + ".sol", soil + ".chm", hname + ".gw")
            if pothole:
                pot_names = names
            else:
                lines.append(names)
        lat = round(42.06 - 0.3 * (k - 1) / max(nsub - 1, 1), 3)
        elev = round(340.0 - 60.0 * (k - 1) / max(nsub - 1, 1), 2)
        trib = (round(math.sqrt(areas[k]) * rng.uniform(0.9, 1.4), 3),
                round(rng.uniform(0.003, 0.012), 5), round(rng.uniform(2.5, 4.5), 3))
        hru_total += subbasin_file(o(sname + ".sub"), k, sname, areas[k], lat, elev, trib,
                                   lines, pot_names)
        station = (k - 1) // 25
        wgn_file(o(sname + ".wgn"), ex(WGN_TEMPLATE),
                 f" Weather generator file {sname}.wgn: station {station + 1} (central Iowa normals, adjusted)",
                 -0.2 * (station % 5), 1.0 + 0.02 * (station % 4))
        pkind = "ponds" if k % 5 == 2 else ("wetlands" if k % 6 == 0 else "none")
        from_template(o(sname + ".pnd"), ex(POND_TEMPLATES[pkind]),
                      f" Pond and wetland file {sname}.pnd: subbasin {k}")
        wkind = "town" if k % 10 == 3 else "none"
        from_template(o(sname + ".wus"), ex(WUS_TEMPLATES[wkind]),
                      f" Water use file {sname}.wus: subbasin {k} (daily withdrawals, 10^4 m3/day)")
        rname = f"r{k:0{w}d}"
        reach_file(o(rname + ".rte"),
                   f" Reach file {rname}.rte: main channel of subbasin {k}, drainage area {cum[k]:.2f} km2",
                   cum[k], round(max(0.0004, 0.004 / (1.0 + cum[k] / 100.0)), 5),
                   round(rng.uniform(4.0, 10.0), 3))
        from_template(o(rname + ".swq"), ex(SWQ_TEMPLATE), f" Stream water quality file {rname}.swq: reach {k}")

    if all_processes:
        reservoir_file(o("res1.res"), ex("res1.res"), nsub, cum[nsub])
        shutil.copyfile(ex("res1.lwq"), o("res1.lwq"))
    gis = {k: k for k in range(1, nsub + 1)}
    fig, last_loc = figure_lines(nsub, down, gis, reservoir=all_processes)
    write_lines(o("basin.fig"), fig)
    assert hru_total == n_hrus
    return nsub, last_loc


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--hrus", type=int, help="number of HRUs of the basin")
    ap.add_argument("--out", help="directory to write the basin into")
    ap.add_argument("--seed", type=int, default=2003, help="seed of the random draws (2003)")
    ap.add_argument("--hrus-per-sub", type=int, default=10, help="mean HRUs per subbasin (10)")
    ap.add_argument("--years", type=int, default=None, help="simulated years (example: 3)")
    ap.add_argument("--all-processes", action="store_true",
                    help="a reservoir at the outlet, crack flow, subbasin water-quality loadings, "
                         "channel degradation and in-stream kinetics with reach temperature")
    ap.add_argument("--print", dest="printing", choices=sorted(PRINT_CODES),
                    help="print interval (example: monthly); daily prints every HRU every day")
    ap.add_argument("--muskingum", action="store_true",
                    help="channel routing by the Muskingum method (example: variable storage)")
    ap.add_argument("--example", default=DEFAULT_EXAMPLE, help="example basin with the templates")
    ap.add_argument("--check", metavar="DIR", help="only print the counts of an existing basin")
    a = ap.parse_args()
    if a.check:
        print_counts(sizing_counts(a.check))
        return
    if not a.hrus or a.hrus < 1 or not a.out:
        ap.error("--hrus N (N >= 1) and --out DIR are required")
    nsub, last_loc = generate(a.hrus, a.out, a.example, a.seed, a.hrus_per_sub, a.years,
                              a.all_processes, a.printing, a.muskingum)
    r = sizing_counts(a.out)
    # the counts that follow from the generation itself must agree with the read-back
    assert r["max_subbasins"] == nsub + 1, r
    assert r["max_reaches"] == nsub + 1, r
    assert r["max_hrus"] == a.hrus, r
    assert r["max_hyd_storage"] == last_loc + 1, r
    print(f"# basin of {a.hrus} HRUs in {nsub} subbasins written to {a.out}")
    print_counts(r)


if __name__ == "__main__":
    main()
