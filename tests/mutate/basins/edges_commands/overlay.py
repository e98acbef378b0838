"""Writes the long files of the edge sweep's command basin into the basin directory given as
the argument (run by mutatelib.prepare_basin after the overlay's files are laid, over the
hourly edge basin): the observed files of the two calibration points (obs1.dat daily flows
and nitrate, obs2.dat monthly loads, 2001), and the measured records rewritten without
decimal points, each field read with its implied decimals: the temperatures (1 decimal),
solar radiation (3) and the mill pond's daily outflow (2)."""

import math
import os
import sys

DAYS = 365
MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def observed(year, day, values):
    # (1X,I4,2X,I3,1X,I2,22E11.3): a negative value is a missing observation.
    return f" {year:4d}  {day:3d}  0" + "".join(f"{v:11.3E}" for v in values)


def implied(text, first, width, decimals):
    """text with every fixed field of width columns from column first on (1-based) written
    as a whole number of 10^-decimals."""
    head, rest = text[:first - 1], text[first - 1:]
    fields = [rest[k:k + width] for k in range(0, len(rest), width)]
    out = [f"{round(float(f) * 10 ** decimals):{width}d}" if f.strip() else f for f in fields]
    return head + "".join(out)


def rewrite(path, first_record, first, width, decimals):
    with open(path) as f:
        lines = f.read().split("\n")
    for i in range(first_record - 1, len(lines)):
        if lines[i].strip():
            lines[i] = implied(lines[i].rstrip(), first, width, decimals)
    with open(path, "w") as f:
        f.write("\n".join(lines))


def main(d):
    # Point 1, daily: flow (m3/s) and nitrate (mg/L) every day, the other columns missing.
    lines = []
    for day in range(1, DAYS + 1):
        flow = 0.4 + 0.3 * math.sin(2 * math.pi * (day - 80) / DAYS)
        values = [flow] + [-1.0] * 3 + [4.0 + math.cos(day / 20.0)] + [-1.0] * 17
        lines.append(observed(2001, day, values))
    with open(os.path.join(d, "obs1.dat"), "w") as out:
        out.write("\n".join(lines) + "\n")
    # Point 2, monthly: the 16 daily-mean loads of each month (flow, sediment t, nutrients,
    # CBOD, oxygen, chlorophyll-a kg, pesticides mg, Kjeldahl, total N and P kg).
    base = [0.4, 2.0, 30.0, 4.0, 120.0, 3.0, 1.0, 2.0, 60.0, 300.0, 1.0, 500.0, 50.0, 33.0,
            160.0, 6.0]
    lines = []
    for month in range(1, 13):
        f = 1.0 + 0.5 * math.sin(2 * math.pi * (month - 3) / 12)
        lines.append(observed(2001, month, [v * f for v in base] + [-1.0] * 6))
    with open(os.path.join(d, "obs2.dat"), "w") as out:
        out.write("\n".join(lines) + "\n")

    rewrite(os.path.join(d, "daily.tmp"), 5, 8, 5, 1)
    rewrite(os.path.join(d, "daily.slr"), 2, 8, 8, 3)
    rewrite(os.path.join(d, "res1out.flo"), 2, 1, 8, 2)


if __name__ == "__main__":
    main(sys.argv[1])
