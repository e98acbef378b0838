"""Writes the daily precipitation file of the edge sweep's daily-rain basin into the basin
directory given as the argument (run by mutatelib.prepare_basin after the overlay's files are
laid): the measured basin's two gauges as daily totals, 2001 and 2002, under the name the
basin's file.cio gives (hourly.pcp). With daily rain split into hours (basin.bsn option 1) the
daily totals reach the sub-daily rainfall generator."""

import math
import os
import sys


def main(d):
    lines = ["Measured precipitation, daily totals, two gauges (edge sweep's daily-rain basin)",
             "daily totals, mm",
             "year day  g1   g2",
             "         335  305"]
    for year, days in ((2001, 365), (2002, 365)):
        for day in range(1, days + 1):
            # A wet day in three, with a storm of 10 to 30 mm every fortnight.
            wet = day % 3 == 0
            g1 = (2.0 + 1.5 * math.sin(day / 9.0)) if wet else 0.0
            if day % 14 == 0:
                g1 = 10.0 + 20.0 * (0.5 + 0.5 * math.sin(day / 5.0))
            g2 = 0.8 * g1
            lines.append(f"{year:4d}{day:3d}{g1:5.1f}{g2:5.1f}")
    with open(os.path.join(d, "hourly.pcp"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
