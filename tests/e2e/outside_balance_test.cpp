// Water balance of whole runs, read from the output files alone: the basin's land phase
// (soil, snow, aquifers, ponds, wetlands, potholes), the reservoir and the reach network of
// the example basin, as shipped (monthly printing) and as two variants printed daily: one as
// it is (reservoir, ponds, wetlands, pothole, irrigation from the shallow aquifer, water use)
// and one with sub-daily rain, Green-Ampt infiltration and hourly routing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/output_tables.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::OutputTable;

// Files a run of the example basin writes.
const std::vector<std::string> kOutputFiles = {
    "input.std",  "output.std", "output.hru", "output.sub", "output.rch", "output.rsv",
    "output.pst", "output.wtr", "hyd.out",    "chan.deg",   "hru.dat",    "sub.dat",
    "rch.dat",    "rsv.dat",    "temp",       "tempvel",    "vorn.qst",   "watqual.out"};

void replace_line(const std::string& file, int number, const std::string& text) {
  std::vector<std::string> lines = testing::read_lines(file);
  ASSERT_GE(static_cast<int>(lines.size()), number) << file;
  lines[static_cast<std::size_t>(number - 1)] = text;
  std::ofstream out(file);
  for (const std::string& l : lines) out << l << '\n';
}

// Rounding of a printed value: half a unit of its last digit. Fw.3 fields: 0.0005; Ew.4
// fields: at most 0.0005 of the value (four mantissa digits, mantissa at least 0.1).
constexpr double kHalfF3 = 0.0005;
double half_e4(double v) { return 0.0005 * std::fabs(v); }

// Independent roundings add up like a random walk: six standard deviations of a sum of
// uniform roundings of half-widths h_i is 6 sqrt(sum h_i^2 / 3).
struct Rounding {
  double squares = 0.0;
  void add(double half) { squares += half * half; }
  double bound() const { return 6.0 * std::sqrt(squares / 3.0); }
};

bool leap(int year) { return year % 4 == 0; }
int month_days(int year, int month) {
  static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : d[month - 1];
}

// One printed period (a day or a month) after the warm-up year: its calendar year and month
// and its length in days.
struct Period {
  int year = 0, month = 0, days = 0;
};

// The period lines of a table have a whole number below 1000 in the time field (day of year
// or month); yearly lines carry the year, average annual lines a decimal point.
bool period_line(const std::string& time_field) {
  if (time_field.find('.') != std::string::npos) return false;
  const double t = testing::field_number(time_field);
  return !std::isnan(t) && t < 1000.0;
}

// The calendar of the period lines of one unit, given its time fields in order: a day of
// year or a month that does not grow starts a new year.
std::vector<Period> calendar(const std::vector<int>& times, bool daily, int first_year) {
  std::vector<Period> out;
  int year = first_year;
  int prev = 0;
  for (int t : times) {
    if (t <= prev) ++year;
    prev = t;
    Period p;
    p.year = year;
    if (daily) {
      int doy = t, m = 1;
      while (doy > month_days(year, m)) doy -= month_days(year, m++);
      p.month = m;
      p.days = 1;
    } else {
      p.month = t;
      p.days = month_days(year, t);
    }
    out.push_back(p);
  }
  return out;
}

// Water use of the example's subbasins (input files s000k.wus, 10^4 m3 a day by month):
// rows 1-2 ponds, 3-4 reach, 5-6 shallow aquifer, 7-8 deep aquifer, months 1-6 and 7-12.
struct WaterUse {
  double pond[13] = {}, reach[13] = {}, shallow[13] = {}, deep[13] = {};  // m3 a day
};
WaterUse read_water_use(int sub) {
  char name[32];
  std::snprintf(name, sizeof name, "s%04d.wus", sub);
  WaterUse w;
  const std::vector<std::string> lines = testing::read_lines(name);
  EXPECT_GE(lines.size(), 11u) << name;
  if (lines.size() < 11) return w;
  double* rows[4] = {w.pond, w.reach, w.shallow, w.deep};
  for (int r = 0; r < 4; ++r) {
    for (int half = 0; half < 2; ++half) {
      std::istringstream in(lines[static_cast<std::size_t>(3 + 2 * r + half)]);
      for (int m = 1; m <= 6; ++m) {
        double v = 0.0;
        in >> v;
        EXPECT_FALSE(in.fail()) << name;
        rows[r][half * 6 + m] = v * 10000.0;
      }
    }
  }
  return w;
}

// Ponds and wetlands take the drained share of their HRU's water yield, but only the part
// falling on land beyond their water surface becomes their inflow; the part on the water
// surface goes to no store. With S the water surface and D the drained area, that loss is
// inflow x S / (D - S), at most inflow x r for r = Smax / (D - Smax). Every HRU holds its
// share of the subbasin's pond and wetland, so r is the subbasin's: Smax is the upper
// (emergency or maximum) surface, which the area law reaches at the upper volume, never
// exceeded at the start of a day once both points rise and the storage starts below it.
struct SurfaceShare {
  double pond = 0.0, wetland = 0.0;  // r of the pond and of the wetland
};
SurfaceShare read_surface_share(int sub) {
  char name[32];
  std::snprintf(name, sizeof name, "s%04d.sub", sub);
  const double sub_ha =
      testing::leading_value(testing::read_lines(name), "drainage area of the subbasin (km2)") *
      100.0;
  std::snprintf(name, sizeof name, "s%04d.pnd", sub);
  const std::vector<std::string> pnd = testing::read_lines(name);
  const auto share = [&](const char* what, const char* drain, const char* a1, const char* v1,
                         const char* a2, const char* v2, const char* v0) {
    const double d = testing::leading_value(pnd, drain) * sub_ha;
    if (!(d > 0.0)) return 0.0;
    const double lower_area = testing::leading_value(pnd, a1);
    const double lower_volume = testing::leading_value(pnd, v1);
    const double upper_area = testing::leading_value(pnd, a2);
    const double upper_volume = testing::leading_value(pnd, v2);
    EXPECT_TRUE(upper_area > lower_area && upper_volume > lower_volume &&
                testing::leading_value(pnd, v0) <= upper_volume)
        << name << ": the " << what << "'s surface bound needs rising sizes";
    EXPECT_LT(upper_area, d) << name << ": the " << what << " covers its drained area";
    return upper_area / (d - upper_area);
  };
  SurfaceShare r;
  r.pond =
      share("pond", "fraction of subbasin area draining into ponds",
            "surface area of ponds at principal spillway (ha)",
            "volume of ponds at principal spillway (10^4 m3)",
            "surface area of ponds at emergency spillway (ha)",
            "volume of ponds at emergency spillway (10^4 m3)", "initial pond volume (10^4 m3)");
  r.wetland =
      share("wetland", "fraction of subbasin area draining into wetlands",
            "wetland surface area at normal water level (ha)",
            "wetland volume at normal water level (10^4 m3)",
            "wetland surface area at maximum water level (ha)",
            "wetland volume at maximum water level (10^4 m3)", "initial wetland volume (10^4 m3)");
  return r;
}

// The town's treated wastewater added above reach 3 (town3.mon, m3 a day by year and month).
std::map<std::pair<int, int>, double> read_town_flow() {
  std::map<std::pair<int, int>, double> flow;
  for (const std::string& line : testing::read_lines("town3.mon")) {
    std::istringstream in(line);
    int month = 0, year = 0;
    double water = 0.0;
    if (in >> month >> year >> water) flow[{year, month}] = water;
  }
  return flow;
}

const std::vector<std::string> kHruHeadings = {
    "LULC",       "HRU",       "GIS",       "SUB",       "MGT",       "MON",
    "AREAkm2",    "PRECIPmm",  "SNOFALLmm", "SNOMELTmm", "IRRmm",     "PETmm",
    "ETmm",       "SW_INITmm", "SW_ENDmm",  "PERCmm",    "GW_RCHGmm", "DA_RCHGmm",
    "REVAPmm",    "SA_IRRmm",  "DA_IRRmm",  "SA_STmm",   "DA_STmm",   "SURQ_GENmm",
    "SURQ_CNTmm", "TLOSSmm",   "LATQmm",    "GW_Qmm",    "WYLDmm"};
const std::vector<std::string> kWtrHeadings = {
    "LULC",      "HRU",        "GIS",        "SUB",        "MGT",        "MON",        "AREAkm2",
    "PNDPCPmm",  "PND_INmm",   "PSED_It/ha", "PNDEVPmm",   "PNDSEPmm",   "PND_OUTmm",  "PSED_Ot/ha",
    "PNDVOLm^3", "PNDORGNppm", "PNDNO3ppm",  "PNDORGPppm", "PNDMINPppm", "PNDCHLAppm", "PNDSECIm",
    "WETPCPmm",  "WET_INmm",   "WSED_It/ha", "WETEVPmm",   "WETSEPmm",   "WET_OUTmm",  "WSED_Ot/ha",
    "WETVOLm^3", "WETORGNppm", "WETNO3ppm",  "WETORGPppm", "WETMINPppm", "WETCHLAppm", "WETSECIm",
    "POTPCPmm",  "POT_INmm",   "OSED_It/ha", "POTEVPmm",   "POTSEPmm",   "POT_OUTmm",  "OSED_Ot/ha",
    "POTVOLm^3"};
const std::vector<std::string> kRchHeadings = {"RCH",        "GIS",         "MON",     "AREAkm2",
                                               "FLOW_INcms", "FLOW_OUTcms", "EVAPcms", "TLOSScms"};
const std::vector<std::string> kSubHeadings = {
    "SUB",  "GIS",  "MON",    "AREAkm2", "PRECIPmm", "SNOMELTmm", "PETmm",
    "ETmm", "SWmm", "PERCmm", "SURQmm",  "GW_Qmm",   "WYLDmm"};
const std::vector<std::string> kRsvHeadings = {"RES",         "MON",      "VOLUMEm3", "FLOW_INcms",
                                               "FLOW_OUTcms", "PRECIPm3", "EVAPm3",   "SEEPAGEm3"};

// The period rows of a table grouped by unit number (column `unit`), in file order.
std::map<int, std::vector<std::size_t>> period_rows(const OutputTable& t, const std::string& unit,
                                                    const std::string& time) {
  std::map<int, std::vector<std::size_t>> rows;
  for (std::size_t r = 0; r < t.rows(); ++r) {
    if (!period_line(t.text(r, time))) continue;
    rows[static_cast<int>(t.value(r, unit))].push_back(r);
  }
  return rows;
}

std::vector<int> times_of(const OutputTable& t, const std::vector<std::size_t>& rows,
                          const std::string& time) {
  std::vector<int> out;
  for (std::size_t r : rows) out.push_back(static_cast<int>(t.value(r, time)));
  return out;
}

// A residual with the bound it is checked against, in mm over the basin (or the reach's
// drainage area) for the whole window, and the window's precipitation.
struct Closure {
  double residual = 0.0, bound = 0.0, precip = 0.0, years = 0.0;
  double surface_loss = 0.0;  // bound on the water-surface runoff of ponds and wetlands
};

class OutsideBalance : public ::testing::Test {
 protected:
  // Runs the example basin with the given print interval (0 monthly, 1 daily) and rainfall,
  // runoff and routing option (0 daily; 3 sub-daily rain, Green-Ampt, hourly routing).
  void run(int print_code, int route_option, int years) {
    testing::copy_example_basin(dir_);
    daily_ = print_code == 1;
    if (years != 3) {
      replace_line("file.cio", 8,
                   "               " + std::to_string(years) + "    | number of years simulated");
      // The reservoir's measured outflow of the added years: that of the last year given.
      std::vector<std::string> flows = testing::read_lines("res1out.mon");
      ASSERT_EQ(flows.size(), 4u);
      std::ofstream out("res1out.mon", std::ios::app);
      for (int y = 2004; y < 2001 + years; ++y)
        out << flows.back().substr(0, flows.back().find('|')) << "| " << y << "\n";
    }
    replace_line("file.cio", 59,
                 "               " + std::to_string(print_code) +
                     "    | print interval: 0 monthly, 1 daily, 2 yearly");
    replace_line(
        "basin.bsn", 18,
        "               " + std::to_string(route_option) + "    | rainfall/runoff/routing option");
    const std::string cmd =
        std::string("'") + VORN_BINARY + "' < /dev/null > console.txt 2> errors.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_EQ(status, 0) << "vorn2003 failed";
    for (const std::string& name : kOutputFiles)
      ASSERT_TRUE(fs::is_regular_file(name)) << name << " was not written";
  }

  void no_nonfinite_values() {
    const std::vector<std::string> found = testing::nonfinite_tokens(dir_.path(), kOutputFiles);
    for (const std::string& f : found) ADD_FAILURE() << "not a finite number: " << f;
  }

  // The land phase of the basin between two summer days (or ends of summer months), when no
  // snow lies (checked: no snowfall and no snowmelt on either boundary period), so that the
  // snow pack, which no file prints, is empty at both ends:
  //   P + irrigation - irrigation taken from the aquifers + rain on ponds and wetlands
  //   + reservoir seepage (into the aquifers of the reservoir's subbasin)
  //   - ET (sublimation included) - water yield - revap
  //   - evaporation from ponds, wetlands and potholes - water use from ponds and aquifers
  //   - runoff from the water surface of ponds and wetlands (printed nowhere: bounded)
  //   = change of soil water, aquifers, water on its way from the soil bottom to the
  //   aquifers (percolation - recharge) and impounded water.
  // Tributary transmission losses feed the HRU's shallow aquifer, so its storage change
  // holds them already; the pothole's rain falls on its own HRU and is in that HRU's
  // precipitation.
  Closure land_closure() {
    Closure c;
    const OutputTable hru("output.hru", kHruHeadings);
    const OutputTable wtr("output.wtr", kWtrHeadings);
    const OutputTable rsv("output.rsv", kRsvHeadings);
    const auto hrus = period_rows(hru, "HRU", "MON");
    const auto ponds = period_rows(wtr, "HRU", "MON");
    EXPECT_FALSE(hrus.empty());
    if (hrus.empty()) return c;

    double area = 0.0;
    for (const auto& [h, rows] : hrus) area += hru.value(rows.front(), "AREAkm2");
    const std::vector<Period> cal =
        calendar(times_of(hru, hrus.begin()->second, "MON"), daily_, 2002);
    const std::size_t n = cal.size();
    // Water on its way to the channel waits in the HRUs' surface-runoff and lateral-flow lag
    // stores, which no file prints. They release a share of what they hold every day (at
    // least 1/20: surface lag coefficient 4, lateral travel times below 20 days), so a store
    // holds at most 20 times its day's release. The window runs between the days of the
    // first and the last summer (June to September) with the smallest release (the monthly
    // lines give no day: there the month's runoff and lateral flow bound the store).
    std::vector<double> release(n, 0.0);
    for (const auto& [h, rows] : hrus) {
      if (rows.size() != n) continue;
      const double f = hru.value(rows.front(), "AREAkm2") / area;
      for (std::size_t k = 0; k < n; ++k)
        release[k] +=
            f * (daily_ ? hru.value(rows[k], "SURQ_CNTmm") + hru.value(rows[k], "LATQmm")
                        : hru.value(rows[k], "SURQ_GENmm") + hru.value(rows[k], "LATQmm"));
    }
    const int first_year = cal.front().year, last_year = cal.back().year;
    const auto edge = [&](int year) {
      std::size_t best = n;
      for (std::size_t k = 0; k < n; ++k) {
        if (cal[k].year != year || cal[k].month < 6 || cal[k].month > 9) continue;
        if (best == n || release[k] < release[best]) best = k;
      }
      return best;
    };
    const std::size_t k0 = edge(first_year);
    const std::size_t k1 = edge(cal.back().month >= 6 ? last_year : last_year - 1);
    EXPECT_TRUE(k0 < n && k1 < n && k0 < k1) << "the run prints fewer than two summers";
    if (!(k0 < n && k1 < n && k0 < k1)) return c;
    const double lag_bound = (daily_ ? 20.0 : 1.0) * (release[k0] + release[k1]);
    for (std::size_t k = k0 + 1; k <= k1; ++k) c.years += cal[k].days / 365.25;

    // Canopy storage, which no file prints either: at most each HRU's largest canopy
    // storage (HRU files, line 9, in HRU order).
    std::vector<std::string> hru_files;
    for (const auto& e : fs::directory_iterator("."))
      if (e.path().extension() == ".hru" && e.path().filename().string().rfind("s0", 0) == 0)
        hru_files.push_back(e.path().filename().string());
    std::sort(hru_files.begin(), hru_files.end());
    EXPECT_EQ(hru_files.size(), hrus.size());

    Rounding round;
    double in = 0.0, out = 0.0, storage = 0.0, canopy = 0.0;
    std::size_t index = 0;
    for (const auto& [h, rows] : hrus) {
      EXPECT_EQ(rows.size(), n) << "HRU " << h;
      if (rows.size() != n) return c;
      const double f = hru.value(rows.front(), "AREAkm2") / area;
      const auto v = [&](std::size_t k, const char* name) { return hru.value(rows[k], name); };
      for (std::size_t k : {k0, k1}) {
        EXPECT_EQ(v(k, "SNOFALLmm"), 0.0) << "HRU " << h << ": snow in summer";
        EXPECT_EQ(v(k, "SNOMELTmm"), 0.0) << "HRU " << h << ": snow in summer";
      }
      for (std::size_t k = k0 + 1; k <= k1; ++k) {
        c.precip += f * v(k, "PRECIPmm");
        in += f * (v(k, "PRECIPmm") + v(k, "IRRmm") - v(k, "SA_IRRmm") - v(k, "DA_IRRmm"));
        out += f * (v(k, "ETmm") + v(k, "WYLDmm") + v(k, "REVAPmm"));
        storage += f * (v(k, "PERCmm") - v(k, "GW_RCHGmm"));
        for (int i = 0; i < 9; ++i) round.add(f * kHalfF3);
      }
      storage += f * (v(k1, "SW_ENDmm") - v(k0, "SW_ENDmm") + v(k1, "SA_STmm") - v(k0, "SA_STmm") +
                      v(k1, "DA_STmm") - v(k0, "DA_STmm"));
      for (int i = 0; i < 6; ++i) round.add(f * kHalfF3);
      if (index < hru_files.size()) {
        const std::vector<std::string> lines = testing::read_lines(hru_files[index]);
        if (lines.size() >= 9) canopy += f * testing::labelled_value({lines[8]}, "");
      }
      ++index;
    }

    std::map<int, SurfaceShare> shares;
    for (const auto& [h, rows] : ponds) {
      EXPECT_EQ(rows.size(), n) << "impoundment HRU " << h;
      if (rows.size() != n) return c;
      const double f = wtr.value(rows.front(), "AREAkm2") / area;
      const auto v = [&](std::size_t k, const char* name) { return wtr.value(rows[k], name); };
      const int sub = static_cast<int>(v(0, "SUB"));
      if (!shares.count(sub)) shares[sub] = read_surface_share(sub);
      const SurfaceShare r = shares.at(sub);
      for (std::size_t k = k0 + 1; k <= k1; ++k) {
        in += f * (v(k, "PNDPCPmm") + v(k, "WETPCPmm"));
        out += f * (v(k, "PNDEVPmm") + v(k, "WETEVPmm") + v(k, "POTEVPmm"));
        for (int i = 0; i < 5; ++i) round.add(f * kHalfF3);
        c.surface_loss +=
            f * (r.pond * (v(k, "PND_INmm") + kHalfF3) + r.wetland * (v(k, "WET_INmm") + kHalfF3));
      }
      // Volumes in m3; 1000 m3 make 1 mm on 1 km2.
      for (const char* vol : {"PNDVOLm^3", "WETVOLm^3", "POTVOLm^3"}) {
        const double after = v(k1, vol), before = v(k0, vol);
        storage += (after - before) / (area * 1000.0);
        round.add(half_e4(after) / (area * 1000.0));
        round.add(half_e4(before) / (area * 1000.0));
      }
    }

    // Reservoir seepage over the same periods, m3.
    const auto res = period_rows(rsv, "RES", "MON");
    for (const auto& [r, rows] : res) {
      EXPECT_EQ(rows.size(), n) << "reservoir " << r;
      if (rows.size() != n) return c;
      for (std::size_t k = k0 + 1; k <= k1; ++k) {
        const double seep = rsv.value(rows[k], "SEEPAGEm3");
        in += seep / (area * 1000.0);
        round.add(half_e4(seep) / (area * 1000.0));
      }
    }

    // Water use from ponds and aquifers (subbasin water-use files), taken in full: the
    // stores hold far more than the withdrawals.
    double use_m3 = 0.0;
    for (int sub = 1; sub <= 4; ++sub) {
      const WaterUse w = read_water_use(sub);
      for (std::size_t k = k0 + 1; k <= k1; ++k) {
        const int m = cal[k].month;
        use_m3 += (w.pond[m] + w.shallow[m] + w.deep[m]) * cal[k].days;
      }
    }
    out += use_m3 / (area * 1000.0);

    // The snow pack is empty at both ends, and ET carries the sublimation, so snow needs no
    // term.
    c.residual = in - out - storage;
    c.bound = round.bound() + lag_bound + canopy;
    std::printf(
        "  window of %.2f years: in %.2f mm, out %.2f mm, storage change %.2f mm; "
        "bounds: rounding %.3f, lag stores %.3f, canopy %.3f, water-surface runoff "
        "%.3f mm\n",
        c.years, in, out, storage, round.bound(), lag_bound, canopy, c.surface_loss);
    return c;
  }

  // The reservoir, period by period: volume change = (inflow - outflow) x seconds + rain -
  // evaporation - seepage (m3). Returns the largest residual as a share of the volume.
  double reservoir_closure() {
    const OutputTable rsv("output.rsv", kRsvHeadings);
    const auto res = period_rows(rsv, "RES", "MON");
    EXPECT_EQ(res.size(), 1u);
    // The reservoir's daily withdrawal by month (res1.res lines 34 and 36, 10^4 m3) and the
    // share of it returned to the outflow (line 37): the rest leaves unprinted.
    double withdrawal[13] = {};
    const std::vector<std::string> res_file = testing::read_lines("res1.res");
    EXPECT_GE(res_file.size(), 37u);
    if (res_file.size() < 37) return 0.0;
    for (int half = 0; half < 2; ++half) {
      std::istringstream line(res_file[static_cast<std::size_t>(33 + 2 * half)]);
      for (int m = 1; m <= 6; ++m) {
        line >> withdrawal[half * 6 + m];
        withdrawal[half * 6 + m] *= 10000.0;
      }
      EXPECT_FALSE(line.fail()) << "res1.res, line " << 34 + 2 * half;
    }
    const double returned = testing::labelled_value({res_file[36]}, "");
    double worst = 0.0;
    for (const auto& [r, rows] : res) {
      const std::vector<Period> cal = calendar(times_of(rsv, rows, "MON"), daily_, 2002);
      for (std::size_t k = 1; k < rows.size(); ++k) {
        const auto v = [&](const char* name) { return rsv.value(rows[k], name); };
        const double seconds = 86400.0 * cal[k].days;
        const double before = rsv.value(rows[k - 1], "VOLUMEm3");
        const double change = v("VOLUMEm3") - before;
        const double net = (v("FLOW_INcms") - v("FLOW_OUTcms")) * seconds + v("PRECIPm3") -
                           v("EVAPm3") - v("SEEPAGEm3");
        // The withdrawal is taken in full while water remains; a reservoir that runs dry
        // gives what it holds (at most the full withdrawal).
        const double drawn = withdrawal[cal[k].month] * (1.0 - returned) * cal[k].days;
        const double bound = half_e4(v("VOLUMEm3")) + half_e4(before) +
                             (half_e4(v("FLOW_INcms")) + half_e4(v("FLOW_OUTcms"))) * seconds +
                             half_e4(v("PRECIPm3")) + half_e4(v("EVAPm3")) +
                             half_e4(v("SEEPAGEm3"));
        const double residual = change - (net - drawn);
        const bool dry = v("VOLUMEm3") == 0.0;
        const double low = -bound, high = dry ? drawn + bound : bound;
        EXPECT_TRUE(residual >= low && residual <= high)
            << "reservoir " << r << ", period " << k + 1 << " (" << cal[k].year << "-"
            << cal[k].month << "): volume change " << change << " m3, net inflow " << net
            << " m3, withdrawal " << drawn << " m3, rounding " << bound << " m3";
        if (!dry) worst = std::max(worst, std::fabs(residual) / v("VOLUMEm3"));
      }
    }
    return worst;
  }

  // Along the network (basin.fig of the example): reach 1 takes subbasin 1, reach 2
  // subbasin 2, reach 3 reaches 1 and 2, subbasin 3 and the town's wastewater, reach 4
  // reach 3 and subbasin 4, and the reservoir reach 4. Each inflow must be the sum of its
  // sources, period by period. Then each reach over the window: inflow - outflow -
  // evaporation - withdrawals = change of the water in the channel and its banks; the
  // transmission losses go to the banks, whose water returns to the channel. Returns the
  // largest of these reach residuals in mm a year over the reach's drainage area.
  double network_closure() {
    const OutputTable rch("output.rch", kRchHeadings);
    const OutputTable sub("output.sub", kSubHeadings);
    const OutputTable rsv("output.rsv", kRsvHeadings);
    const auto reaches = period_rows(rch, "RCH", "MON");
    const auto subs = period_rows(sub, "SUB", "MON");
    const auto res = period_rows(rsv, "RES", "MON");
    EXPECT_EQ(reaches.size(), 4u);
    EXPECT_EQ(subs.size(), 4u);
    EXPECT_EQ(res.size(), 1u);
    if (reaches.size() != 4 || subs.size() != 4 || res.size() != 1) return 0.0;
    const std::vector<Period> cal = calendar(times_of(rch, reaches.at(1), "MON"), daily_, 2002);
    const std::size_t n = cal.size();
    const auto town = read_town_flow();
    const std::map<int, std::vector<int>> upstream = {{1, {}}, {2, {}}, {3, {1, 2}}, {4, {3}}};

    const auto q = [&](int reach, std::size_t k, const char* name) {
      return rch.value(reaches.at(reach)[k], name);
    };
    double worst = 0.0;
    for (int j = 1; j <= 5; ++j) {
      for (std::size_t k = 0; k < n; ++k) {
        // m3/s means over the period.
        double sources = 0.0, bound = 0.0;
        const double seconds = 86400.0 * cal[k].days;
        if (j <= 4) {
          const std::size_t sr = subs.at(j)[k];
          const double sub_area = sub.value(sr, "AREAkm2");
          sources += sub.value(sr, "WYLDmm") * sub_area * 1000.0 / seconds;
          bound += kHalfF3 * sub_area * 1000.0 / seconds +
                   half_e4(sub_area) * sub.value(sr, "WYLDmm") * 1000.0 / seconds;
          for (int u : upstream.at(j)) {
            sources += q(u, k, "FLOW_OUTcms");
            bound += half_e4(q(u, k, "FLOW_OUTcms"));
          }
          if (j == 3) sources += town.at({cal[k].year, cal[k].month}) / 86400.0;
        } else {
          sources = q(4, k, "FLOW_OUTcms");
          bound = half_e4(sources);
        }
        const double inflow =
            j <= 4 ? q(j, k, "FLOW_INcms") : rsv.value(res.begin()->second[k], "FLOW_INcms");
        bound += half_e4(inflow);
        EXPECT_LE(std::fabs(inflow - sources), bound)
            << (j <= 4 ? "reach " : "reservoir ") << (j <= 4 ? j : 1) << ", period " << k + 1
            << " (" << cal[k].year << "-" << cal[k].month << "): inflow " << inflow
            << " m3/s, its sources " << sources;
      }
    }

    // The reaches' own budgets. Storage the files do not print: the channel (at most its
    // bankfull volume, from the reach file) and the banks (which return 95 % of their water
    // a day: at most the losses of the period at either end of the window).
    for (int j = 1; j <= 4; ++j) {
      char name[32];
      std::snprintf(name, sizeof name, "r%04d.rte", j);
      const std::vector<std::string> rte = testing::read_lines(name);
      const double width = testing::labelled_value({rte.at(1)}, "");
      const double depth = testing::labelled_value({rte.at(2)}, "");
      const double length_km = testing::labelled_value({rte.at(4)}, "");
      const double bankfull_m3 = width * depth * length_km * 1000.0;
      const WaterUse w = read_water_use(j);
      double net = 0.0, withdrawn = 0.0, edge_losses = 0.0;
      Rounding round;
      for (std::size_t k = 1; k < n; ++k) {
        const double seconds = 86400.0 * cal[k].days;
        net += (q(j, k, "FLOW_INcms") - q(j, k, "FLOW_OUTcms") - q(j, k, "EVAPcms")) * seconds;
        for (const char* c : {"FLOW_INcms", "FLOW_OUTcms", "EVAPcms"})
          round.add(half_e4(q(j, k, c)) * seconds);
        withdrawn += w.reach[cal[k].month] * cal[k].days;
      }
      edge_losses = (q(j, 0, "TLOSScms") * 86400.0 * cal[0].days +
                     q(j, n - 1, "TLOSScms") * 86400.0 * cal[n - 1].days);
      const double residual = net - withdrawn;
      const double bound = round.bound() + 2.0 * bankfull_m3 + edge_losses;
      const double drainage_km2 = rch.value(reaches.at(j)[0], "AREAkm2");
      double years = 0.0;
      for (std::size_t k = 1; k < n; ++k) years += cal[k].days / 365.25;
      const double mm_year = residual / (drainage_km2 * 1000.0) / years;
      std::printf(
          "  reach %d: inflow - outflow - evaporation - withdrawals = %.0f m3 "
          "(%.3f mm/yr over %.1f km2), bound %.0f m3\n",
          j, residual, mm_year, drainage_km2, bound);
      EXPECT_LE(std::fabs(residual), bound) << "reach " << j;
      worst = std::max(worst, std::fabs(mm_year));
    }
    return worst;
  }

  void check_basin(const char* label) {
    no_nonfinite_values();
    const Closure land = land_closure();
    const double per_year = land.residual / land.years;
    std::printf(
        "%s: land residual %.3f mm over %.2f years (%.3f mm/yr, %.4f %% of %.1f mm "
        "precipitation), bound %.3f mm, water-surface runoff up to %.3f mm/yr\n",
        label, land.residual, land.years, per_year, 100.0 * land.residual / land.precip,
        land.precip, land.bound, land.surface_loss / land.years);
    // The water-surface runoff leaves unprinted: it can only make the residual positive.
    EXPECT_GE(land.residual, -land.bound) << label << ": the land water balance";
    EXPECT_LE(land.residual, land.bound + land.surface_loss) << label << ": the land water balance";
    const double res = reservoir_closure();
    std::printf("%s: largest reservoir residual %.2e of the volume\n", label, res);
    const double reach = network_closure();
    std::printf("%s: largest reach residual %.3f mm/yr\n", label, reach);
  }

  testing::TempBasinDir dir_;
  bool daily_ = false;
};

// The reading code on a small file of its own: headings written without a blank between
// them, a label before a number, a field of asterisks, and the spellings of NaN and infinity
// next to words that merely contain the letters.
TEST(OutsideBalanceReader, ReadsColumnsByHeadingAndFindsNonFiniteValues) {
  testing::TempBasinDir dir;
  dir.write("table.txt",
            " title line INFLOW FINAL\n"
            "       RCH   SA_STmmSURQ_GENmm\n"
            "REACH    1    12.500    -0.250\n"
            "REACH    2  ********       nan\n");
  const OutputTable t("table.txt", {"RCH", "SA_STmm", "SURQ_GENmm"});
  ASSERT_EQ(t.rows(), 2u);
  EXPECT_EQ(t.value(0, "RCH"), 1.0);
  EXPECT_EQ(t.value(0, "SA_STmm"), 12.5);
  EXPECT_EQ(t.value(0, "SURQ_GENmm"), -0.25);
  EXPECT_TRUE(std::isnan(testing::field_number(t.text(1, "SA_STmm"))));

  dir.write("values.txt",
            "INFLOW = 1.0 INFINITE CONFINED\n"
            "  -NaN\n"
            " x = inf\n"
            " 0.1E+01  Infinity\n"
            " NANOS 1.5\n");
  const std::vector<std::string> found = testing::nonfinite_tokens(dir.path(), {"values.txt"});
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].rfind("values.txt:2:", 0), 0u) << found[0];
  EXPECT_EQ(found[1].rfind("values.txt:3:", 0), 0u) << found[1];
  EXPECT_EQ(found[2].rfind("values.txt:4:", 0), 0u) << found[2];
}

TEST_F(OutsideBalance, ExampleBasinMonthly) {
  ASSERT_NO_FATAL_FAILURE(run(0, 0, 3));
  check_basin("example basin, monthly lines");
}

TEST_F(OutsideBalance, ReservoirPondsIrrigationDaily) {
  ASSERT_NO_FATAL_FAILURE(run(1, 0, 4));
  check_basin("example basin, daily lines");
}

TEST_F(OutsideBalance, SubDailyRainHourlyRoutingDaily) {
  ASSERT_NO_FATAL_FAILURE(run(1, 3, 4));
  check_basin("sub-daily rain and hourly routing, daily lines");
}

}  // namespace
}  // namespace vorn
