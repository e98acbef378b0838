#!/usr/bin/env python3
"""Writes the measured weather of the reference basin "measured" for 2001-2002 into the
directory given: hourly rain at two gauges (a whole-day record on dry days), daily maximum
and minimum temperature, solar radiation, relative humidity and wind speed. The values are
drawn from fixed seeds with a central-Iowa seasonal cycle; a few gauge-days are missing
(-99) so that the generator fills them."""
import math
import random
import sys

out = sys.argv[1]
rng = random.Random(2003)
days = [(year, day) for year in (2001, 2002) for day in range(1, 366)]
missing = {(2001, 45), (2001, 200), (2002, 130)}  # gauge 2 reports nothing on these days


def season(day):
    """-1 in mid-January to 1 in mid-July."""
    return -math.cos(2.0 * math.pi * (day - 15) / 365.0)


pcp = ["Measured precipitation by hour, two gauges (reference basin measured)",
       "year day hh:mm, mm; a blank column 10 marks a whole-day record",
       "year dayhh:mm  g1   g2",
       " " * 12 + "%5d%5d" % (335, 305)]
tmp = ["Measured air temperature, two gauges (reference basin measured)",
       "maximum and minimum, deg C",
       "year day  g1 max  min  g2 max  min",
       " " * 7 + "%10d%10d" % (335, 305)]
slr = ["Measured solar radiation, MJ/m2, two gauges"]
hmd = ["Measured relative humidity, fraction, two gauges"]
wnd = ["Measured wind speed, m/s, two gauges"]

for year, day in days:
    date = "%4d%3d" % (year, day)
    s = season(day)
    wet = rng.random() < 0.28 + 0.08 * s
    hours = [[0.0] * 24, [0.0] * 24]
    if wet:
        total = rng.expovariate(1.0 / (8.0 + 6.0 * s))
        if s > 0.3 and rng.random() < 0.25:
            total *= 4.0  # a summer thunderstorm
        start = rng.randrange(0, 20)
        length = rng.randrange(1, 5)
        for g in range(2):
            share = total * (0.7 + 0.6 * rng.random())
            for h in range(start, min(24, start + length)):
                hours[g][h] = round(share / length, 1)
    if (year, day) in missing:
        pcp.append(date + " " * 5 + "%5.1f%5.1f" % (sum(hours[0]), -99.0))
    elif wet:
        for h in range(24):
            pcp.append(date + "%2d:00" % h + "%5.1f%5.1f" % (hours[0][h], hours[1][h]))
    else:
        pcp.append(date + " " * 5 + "%5.1f%5.1f" % (0.0, 0.0))
    line = date
    for g in range(2):
        tmax = 14.0 + 16.0 * s + rng.gauss(0.0, 3.0) - (3.0 if wet else 0.0) - g * 0.5
        tmin = tmax - 8.0 - 4.0 * rng.random()
        if (year, day) in missing and g == 1:
            tmax = tmin = -99.0
        line += "%5.1f%5.1f" % (tmax, tmin)
    tmp.append(line)
    line_s, line_h, line_w = date, date, date
    for g in range(2):
        gone = (year, day) in missing and g == 1
        rad = (15.0 + 10.0 * s) * (0.45 if wet else 0.8 + 0.2 * rng.random())
        line_s += "%8.3f" % (-99.0 if gone else rad)
        line_h += "%8.3f" % (-99.0 if gone else min(0.98, (0.82 if wet else 0.62) + 0.1 * rng.random()))
        line_w += "%8.3f" % (-99.0 if gone else 2.0 + 4.0 * rng.random())
    slr.append(line_s)
    hmd.append(line_h)
    wnd.append(line_w)

for name, lines in [("hourly.pcp", pcp), ("daily.tmp", tmp), ("daily.slr", slr),
                    ("daily.hmd", hmd), ("daily.wnd", wnd)]:
    with open(out + "/" + name, "w") as f:
        f.write("\n".join(lines) + "\n")
