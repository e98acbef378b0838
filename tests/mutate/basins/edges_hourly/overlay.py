"""Writes the long record files of the edge sweep's hourly basin into the basin directory
given as the argument (run by mutatelib.prepare_basin after the overlay's files are laid):
a mill's daily discharge (mill.day, 2001), a plant's hourly discharge (plant.hr, 2001, 24
records a day) and the measured daily outflow of the mill pond (res1out.flo). Every load
of a record is above 0, so that an edge of any column reaches the routing."""

import math
import os
import sys

DAYS = 365
# Daily loads: water m3, sediment t, organic N, organic P, nitrate, ammonium, nitrite kg,
# mineral P, CBOD, dissolved oxygen, chlorophyll-a kg, soluble and sorbed pesticide mg,
# persistent and less-persistent bacteria, metals 1-3 kg.
MILL = [600.0, 0.08, 0.9, 0.12, 2.4, 0.6, 0.04, 0.15, 6.0, 4.0, 0.01, 2.0, 0.5, 500.0, 800.0,
        0.02, 0.01, 0.005]


def titles(what):
    return [f" {what}", " written by overlay.py of the edge sweep's hourly basin",
            " water m3, sediment t, nutrients, CBOD and oxygen kg, pesticides mg,",
            " bacteria, metals kg", " one year, 2001", " records:"]


def main(d):
    lines = titles("Daily record file mill.day: a mill's discharge into reach 1")
    for day in range(1, DAYS + 1):
        f = 1.0 + 0.3 * math.sin(2 * math.pi * day / DAYS)
        lines.append(f"{day:4d} 2001 " + " ".join(f"{v * f:.4g}" for v in MILL))
    with open(os.path.join(d, "mill.day"), "w") as out:
        out.write("\n".join(lines) + "\n")

    lines = titles("Hourly record file plant.hr: a plant's discharge into reach 1")
    for day in range(1, DAYS + 1):
        for hour in range(24):
            f = (1.0 + 0.5 * math.sin(2 * math.pi * hour / 24)) / 24
            lines.append(f"{day} 2001 {hour} " + " ".join(f"{v * f:.3g}" for v in MILL))
    with open(os.path.join(d, "plant.hr"), "w") as out:
        out.write("\n".join(lines) + "\n")

    lines = [" Measured daily outflow of the mill pond (m3/s), one record a day"]
    for day in range(1, DAYS + 1):
        lines.append(f"{0.08 + 0.05 * math.cos(2 * math.pi * day / DAYS):8.4f}")
    with open(os.path.join(d, "res1out.flo"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
