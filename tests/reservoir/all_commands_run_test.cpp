// Every command code of the watershed configuration in one network on the example basin, with
// hourly routing (sub-daily rain) and with daily routing, for a whole year: the run ends
// without a trapped floating-point flag, and each command leaves its trace.
//
// Network added to the example's (locations 1 to 14 as there):
//   rechour -> 15, recday -> 16, recyear -> 17, reccnst -> 18, recmon -> 12 (the town),
//   add 19 = 15 + 16, add 20 = 17 + 18, add 21 = 19 + 20, structure 22 <- 21 (ratio 3),
//   add 23 = 13 + 22 joins the point sources to reach 3; structure 24 <- 9 (ratio 2) aerates
//   reach 3's outflow before it joins subbasin 4; structure 14 <- 14 aerates the outlet in place.
//   Transfers: reservoir 1 -> reach 4 (2000 m3, before route 4), reach 1 -> reach 2 (a fifth,
//   between their routes), reach 3 -> out of the basin (1000 m3), reach 4 -> reservoir 1 (5 %).
//   Saves: the outlet daily (record layout), location 15 hour by hour, location 19 comma
//   separated; concentration saves of 22 (daily) and 15 (hourly); an autocal point at the outlet
//   and the two codes that do nothing (13, 15).
// Each command runs between two looks at the state: add gives the sum of its inputs, a record
// command the loads of its file (worked out below), a transfer moves the water the source
// loses to the destination, a structure moves oxygen toward saturation keeping all else, and a
// save file holds the values the location had that day.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "climate/climate.hpp"
#include "output/output.hpp"
#include "sim/command.hpp"
#include "sim/simulate.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/input_std.hpp"

namespace vorn {
namespace {

// ---- The input files ------------------------------------------------------------------------

// One command line in the fixed columns of the configuration file.
std::string line(const std::string& name, int code, int out, int a1 = 0, int a2 = 0, int a3 = 0,
                 const std::string& real = "", int a4 = 0) {
  using testing::pad;
  using testing::right;
  std::string l = pad(name, 10) + right(std::to_string(code), 6) + right(std::to_string(out), 6) +
                  right(std::to_string(a1), 6) + right(std::to_string(a2), 6) +
                  right(std::to_string(a3), 6) + right(real, 6);
  if (a4 != 0) l += right(std::to_string(a4), 9);
  return l + "\n";
}
std::string names(const std::string& first, const std::string& second = "") {
  return std::string(10, ' ') + testing::pad(first, 13) + second + "\n";
}

std::string configuration() {
  return "* every command code of the configuration file\n" +
         line("subbasin", 1, 1, 1, 0, 0, "", 1) + names("s0001.sub") +
         line("subbasin", 1, 2, 2, 0, 0, "", 2) + names("s0002.sub") +
         line("subbasin", 1, 3, 3, 0, 0, "", 3) + names("s0003.sub") +
         line("subbasin", 1, 4, 4, 0, 0, "", 4) + names("s0004.sub") +
         line("transfer", 4, 2, 1, 1, 4, "2000.", 3) +  // reservoir 1 -> reach 4, 2000 m3
         line("route", 2, 5, 1, 1, 0, "0.000") + names("r0001.rte", "r0001.swq") +
         line("transfer", 4, 1, 1, 1, 2, "0.200", 1) +  // reach 1 -> reach 2, a fifth
         line("route", 2, 6, 2, 2, 0, "0.000") + names("r0002.rte", "r0002.swq") +
         line("rechour", 6, 15, 1, 0, 0, "0.0") + names("hour.rec") +
         line("recday", 10, 16, 1, 0, 0, "0.0") + names("day.rec") +
         line("recyear", 8, 17, 1, 0, 0, "0.0") + names("year.rec") +
         line("reccnst", 11, 18, 1, 0, 0, "0.0") + names("cnst.rec") +
         line("recmon", 7, 12, 1, 0, 0, "0.0") + names("mon.rec") +
         line("add", 5, 19, 15, 16) + line("add", 5, 20, 17, 18) + line("add", 5, 21, 19, 20) +
         line("structure", 12, 22, 21, 0, 0, "3.000") +
         line("add", 5, 7, 3, 5) + line("add", 5, 8, 7, 6) + line("add", 5, 13, 8, 12) +
         line("add", 5, 23, 13, 22) +
         line("route", 2, 9, 3, 23, 0, "0.000") + names("r0003.rte", "r0003.swq") +
         line("transfer", 4, 1, 3, 0, 0, "1000.", 3) +  // reach 3 -> out of the basin
         line("structure", 12, 24, 9, 0, 0, "2.000") +
         line("add", 5, 10, 4, 24) +
         line("route", 2, 11, 4, 10, 0, "0.000") + names("r0004.rte", "r0004.swq") +
         line("transfer", 4, 1, 4, 2, 1, "0.050", 1) +  // reach 4 -> reservoir 1, 5 %
         line("routres", 3, 14, 1, 11) + names("res1.res", "res1.lwq") +
         line("structure", 12, 14, 14, 0, 0, "1.500") +
         line("save", 9, 14, 1, 0, 0) + names("outlet.sav") +
         line("save", 9, 15, 2, 1, 0) + names("hours.sav") +
         line("save", 9, 19, 3, 0, 1) + names("comma.sav") +
         line("saveconc", 14, 22, 1, 0) + names("points.con") +
         line("saveconc", 14, 15, 2, 1) + names("hours.con") +
         line("autocal", 16, 14, 1) + names("obs.dat") +
         line("nothing", 13, 14) + line("nothing", 15, 14) + line("finish", 0, 0);
}

// Record values in file order: water, sediment, organic N and P, nitrate, ammonium, nitrite,
// mineral P, CBOD, oxygen, chlorophyll-a, two pesticides, two bacteria, three metals.
std::string values(double water, double nitrate, double oxygen) {
  char t[64];
  std::string v;
  std::snprintf(t, sizeof t, " %.4f 0 0 0 %.4f 0 0 0 0 %.4f", water, nitrate, oxygen);
  v = t;
  for (int k = 11; k <= 18; ++k) v += " 0";
  return v + "\n";
}
const std::string kTitles = "title\n\n\n\n\n DAY YEAR ...\n";

// Hour h (1-24) of the hourly file: 100 h m3 at 1 mg/L nitrate and 8 mg/L oxygen (30 000 m3 a
// day). Day d of the daily file: 5000 + d m3, 5 kg nitrate, 10 kg oxygen. The year: 3000 m3;
// the constant source 400 m3; month m: 200 + m m3.
double hour_water(int h) { return 100.0 * h; }
double day_water(int d) { return 5000.0 + d; }
constexpr double kYearWater = 3000.0, kConstWater = 400.0;
double month_water(int m) { return 200.0 + m; }

void write_records(const testing::TempBasinDir& dir) {
  std::string hours = kTitles, days = kTitles, months = kTitles;
  for (int d = 1; d <= 365; ++d) {
    for (int h = 1; h <= 24; ++h)
      hours += std::to_string(d) + " 2001 " + std::to_string(h - 1) +
               values(hour_water(h), hour_water(h) / 1000.0, hour_water(h) * 0.008);
    days += std::to_string(d) + " 2001" + values(day_water(d), 5.0, 10.0);
  }
  for (int m = 1; m <= 12; ++m) months += std::to_string(m) + " 2001" + values(month_water(m), 0, 0);
  dir.write("hour.rec", hours);
  dir.write("day.rec", days);
  dir.write("mon.rec", months);
  dir.write("year.rec", kTitles + "2001" + values(kYearWater, 1.5, 0.0));
  dir.write("cnst.rec", kTitles + values(kConstWater, 0.0, 2.0));
  dir.write("obs.dat", " observed flow at the outlet\n2001   1      1.500\n");
  dir.write("basin.fig", configuration());
}

// Sets the value that line `number` (from 1) of `file` begins with, keeping the rest.
void set_leading_value(const std::string& file, int number, int value) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  in.close();
  std::string& l = lines.at(static_cast<std::size_t>(number - 1));
  const std::size_t start = l.find_first_not_of(' ');
  const std::size_t end = l.find(' ', start);
  const std::string v = std::to_string(value);
  l = std::string(end - v.size(), ' ') + v + l.substr(end);
  std::ofstream out(file, std::ios::binary);
  for (const std::string& k : lines) out << k << '\n';
}

// ---- The looks around each command ----------------------------------------------------------

// Largest relative residual of a check, and where it was.
struct Worst {
  double relative = 0;
  std::string where;
  void take(double residual, double size, const std::string& what, const ModelState& s) {
    const double r = std::fabs(residual) / std::max(std::fabs(size), 1.0);
    if (r <= relative) return;
    relative = r;
    where = what + " on day " + std::to_string(s.day_of_year);
  }
};

struct RunLog {
  bool hourly = false;
  Worst add, record, transfer, structure_kept, structure_oxygen, saveconc_kept;
  long add_calls = 0, record_calls = 0, aerated = 0, in_place_kept = 0;
  long uneven_rain_days = 0;  // subbasin days whose runoff differs hour by hour
  double moved[5] = {};       // m3 moved by the transfer of each kind (index: source reach)
  double reservoir_given = 0, outlet_water = 0, routed_water = 0;
  // What each save file should hold: the water of each line (file number -> values).
  std::map<integer, std::vector<double>> saved, saveconc_flow;
};
RunLog* run_log = nullptr;

const CommandRoutine& real_routine(integer code) {
  return command_routines()[static_cast<std::size_t>(code)];
}

// A day's hydrograph record, slots 1 to 33.
struct Record {
  std::array<double, 34> v{};
  double operator[](integer k) const { return v[static_cast<std::size_t>(k)]; }
};
Record day_record(const ModelState& s, integer at) {
  Record r;
  for (integer k = 1; k <= 33; ++k) r.v[static_cast<std::size_t>(k)] = s.hyd_day(k, at);
  return r;
}

void look_subbasin(ModelState& s) {
  real_routine(1)(s);
  if (!run_log->hourly) return;
  real low = s.hyd_hour(2, s.cmd_hyd_out, 1), high = low;
  for (integer h = 2; h <= 24; ++h) {
    low = std::min(low, s.hyd_hour(2, s.cmd_hyd_out, h));
    high = std::max(high, s.hyd_hour(2, s.cmd_hyd_out, h));
  }
  if (high > 1.001f * low) ++run_log->uneven_rain_days;
}

void look_route(ModelState& s) {
  real_routine(2)(s);
  run_log->routed_water += s.hyd_day(2, s.cmd_hyd_out);
}

// The sum of the two inputs, the day's record and (hourly routing) every hour.
void look_add(ModelState& s) {
  RunLog& log = *run_log;
  const Record a = day_record(s, s.cmd_arg1), b = day_record(s, s.cmd_arg2);
  std::array<double, 25> hour_sum{};
  for (integer h = 1; h <= 24; ++h)
    hour_sum[static_cast<std::size_t>(h)] =
        double{s.hyd_hour(2, s.cmd_arg1, h)} + s.hyd_hour(2, s.cmd_arg2, h);
  real_routine(5)(s);
  const integer out = s.cmd_hyd_out;
  for (integer k : {2, 3, 6, 17}) {
    const double sum = a[k] + b[k];
    log.add.take(s.hyd_day(k, out) - sum, sum, "add into " + std::to_string(out), s);
  }
  if (log.hourly)
    for (integer h = 1; h <= 24; ++h)
      log.add.take(s.hyd_hour(2, out, h) - hour_sum[static_cast<std::size_t>(h)],
                   hour_sum[static_cast<std::size_t>(h)], "hourly add", s);
  ++log.add_calls;
}

// The record commands: the water of the file, each hour a 24th of the day (rechour: its own
// hours); no temperature.
void look_record(ModelState& s) {
  RunLog& log = *run_log;
  real_routine(s.cmd_code)(s);
  const integer out = s.cmd_hyd_out;
  std::array<double, 25> hours{};
  double day = 0;
  switch (s.cmd_code) {
    case 6:
      for (int h = 1; h <= 24; ++h) day += hours[static_cast<std::size_t>(h)] = hour_water(h);
      break;
    case 10: day = day_water(s.day_of_year); break;
    case 8: day = kYearWater; break;
    case 11: day = kConstWater; break;
    case 7: day = month_water(s.current_month); break;
  }
  if (s.cmd_code != 6) hours.fill(day / 24.0);
  const std::string what = "record command " + std::to_string(s.cmd_code);
  log.record.take(s.hyd_day(2, out) - day, day, what, s);
  EXPECT_EQ(s.hyd_day(1, out), 0.0f) << what;
  if (log.hourly)
    for (integer h = 1; h <= 24; ++h)
      log.record.take(s.hyd_hour(2, out, h) - hours[static_cast<std::size_t>(h)], day, what, s);
  ++log.record_calls;
}

// Water held by a transfer's destination (kind 1 a reach, 2 a reservoir, else none).
double held(const ModelState& s, integer kind, integer n) {
  if (kind == 1) return s.rch_storage(n);
  if (kind == 2) return s.res_volume(n);
  return 0.0;
}

// The source loses what the destination gains; a reach's routed records shrink with its
// outflow.
void look_transfer(ModelState& s) {
  RunLog& log = *run_log;
  const bool reach = s.cmd_hyd_out != 2;
  const integer src = s.cmd_arg1;
  const auto source_water = [&] {
    return reach ? double{s.rch_storage(src)} + double{s.out_rch_day(2, src)} * 86400.0
                 : double{s.res_volume(src)};
  };
  const double before = source_water();
  const double dest_before = held(s, s.cmd_arg2, s.cmd_arg3);
  const double outflow_before = reach ? double{s.out_rch_day(2, src)} : 0.0;
  // The route output location of each source reach in this network.
  const integer route_out = src == 1 ? 5 : src == 3 ? 9 : src == 4 ? 11 : 0;
  const double routed_before = reach && route_out > 0 ? double{s.hyd_day(2, route_out)} : 0.0;

  real_routine(4)(s);

  const double lost = before - source_water();
  const double gained = held(s, s.cmd_arg2, s.cmd_arg3) - dest_before;
  EXPECT_GE(lost, -1e-3 * std::max(before, 1.0));
  // A reach's outflow of 1e-6 m3/s or less counts as none: when part of the amount has to come
  // from it, the whole of it (0.0864 m3 a day at most) goes with the amount.
  const double tiny_outflow = outflow_before <= 1e-6 ? outflow_before * 86400.0 : 0.0;
  if (s.cmd_arg2 == 1 || s.cmd_arg2 == 2)
    log.transfer.take(std::max(0.0, std::fabs(gained - lost) - tiny_outflow), before + dest_before,
                      "transfer from " + std::to_string(src), s);
  if (reach) {
    log.moved[src] += lost;
    if (route_out > 0 && outflow_before > 1e-6) {
      const double factor = s.out_rch_day(2, src) / outflow_before;
      log.transfer.take(s.hyd_day(2, route_out) - factor * routed_before, routed_before,
                        "routed record of reach " + std::to_string(src), s);
      if (log.hourly) {
        double hours = 0;
        for (integer h = 1; h <= 24; ++h) hours += s.hyd_hour(2, route_out, h);
        log.transfer.take(hours - s.hyd_day(2, route_out), routed_before,
                          "routed hours of reach " + std::to_string(src), s);
      }
    }
  } else {
    log.reservoir_given += lost;
  }
}

// Oxygen saturation (mg/L) by Benson and Krause, worked in double.
double saturation(double temp_c) {
  const double tk = temp_c + 273.15;
  return std::exp(157570.1 / tk - 6.642308e7 / (tk * tk) + 1.2438e10 / (tk * tk * tk) -
                  8.621949e11 / (tk * tk * tk * tk) - 139.3441);
}

// Everything passes but the oxygen, whose deficit to saturation shrinks by the ratio; with
// hourly routing hour by hour too.
void look_structure(ModelState& s) {
  RunLog& log = *run_log;
  const Record in = day_record(s, s.cmd_arg1);
  std::array<std::array<double, 3>, 25> hours_in{};  // water, temperature, oxygen by hour
  for (integer h = 1; h <= 24; ++h)
    hours_in[static_cast<std::size_t>(h)] = {s.hyd_hour(2, s.cmd_arg1, h),
                                             s.hyd_hour(1, s.cmd_arg1, h),
                                             s.hyd_hour(17, s.cmd_arg1, h)};
  real_routine(12)(s);
  const Record out = day_record(s, s.cmd_hyd_out);
  const std::string what = "structure into " + std::to_string(s.cmd_hyd_out);
  for (integer k = 1; k <= 33; ++k)
    if (k != 17) log.structure_kept.take(out[k] - in[k], in[k], what, s);
  if (s.cmd_arg1 == s.cmd_hyd_out && in[2] > 0) ++log.in_place_kept;
  // The outflow concentration (mg/L) of water q (m3) with oxygen o (kg) at temperature t.
  const auto aerated = [&s](double t, double q, double o) {
    const double cs = saturation(t);
    return std::max(0.0, cs - (cs - o * 1000.0 / q) / s.cmd_real_arg);
  };
  // The thresholds compare single-precision water: a day of 0.001 m3 or less carries no
  // oxygen on, an hour of 0.0001 m3 or less keeps its own.
  if (static_cast<real>(in[2]) > 0.001f) {
    const double c_out = aerated(in[1], in[2], in[17]);
    log.structure_oxygen.take(out[17] * 1000.0 / in[2] - c_out, saturation(in[1]), what, s);
    if (std::fabs(c_out - in[17] * 1000.0 / in[2]) > 0.01) ++log.aerated;
  } else {
    EXPECT_EQ(out[17], 0.0) << what;
  }
  if (!log.hourly) return;
  for (integer h = 1; h <= 24; ++h) {
    const integer at = s.cmd_hyd_out;
    const double q = hours_in[static_cast<std::size_t>(h)][0];
    const double o = hours_in[static_cast<std::size_t>(h)][2];
    log.structure_kept.take(s.hyd_hour(2, at, h) - q, q, what + ", hourly", s);
    log.structure_kept.take(s.hyd_hour(1, at, h) - hours_in[static_cast<std::size_t>(h)][1],
                            1.0, what + ", hourly", s);
    if (static_cast<real>(q) > 0.0001f) {
      const double t = hours_in[static_cast<std::size_t>(h)][1];
      log.structure_oxygen.take(s.hyd_hour(17, at, h) * 1000.0 / q - aerated(t, q, o),
                                saturation(t), what + ", hourly", s);
    } else {
      EXPECT_EQ(s.hyd_hour(17, at, h), o) << what;
    }
  }
}

void look_save(ModelState& s) {
  RunLog& log = *run_log;
  real_routine(9)(s);
  std::vector<double>& lines = log.saved[s.cmd_arg1];
  if (log.hourly && s.cmd_arg2 == 1) {
    for (integer h = 1; h <= 24; ++h) lines.push_back(s.hyd_hour(2, s.cmd_hyd_out, h));
  } else {
    lines.push_back(s.hyd_day(2, s.cmd_hyd_out));
  }
  if (s.cmd_arg1 == 1) log.outlet_water += s.hyd_day(2, s.cmd_hyd_out);
}

// The concentration save writes the flow and leaves the location as it was.
void look_saveconc(ModelState& s) {
  RunLog& log = *run_log;
  const Record before = day_record(s, s.cmd_hyd_out);
  real_routine(14)(s);
  const Record after = day_record(s, s.cmd_hyd_out);
  for (integer k = 1; k <= 33; ++k)
    log.saveconc_kept.take(after[k] - before[k], before[k], "saveconc", s);
  std::vector<double>& flows = log.saveconc_flow[s.cmd_arg1];
  if (log.hourly && s.cmd_arg2 == 1) {
    for (integer h = 1; h <= 24; ++h) {
      const double q = s.hyd_hour(2, s.cmd_hyd_out, h);
      flows.push_back(q > 0.01 ? q / 3600.0 : 0.0);
    }
  } else {
    double q = s.hyd_day(2, s.cmd_hyd_out);
    if (log.hourly) {  // the daily line of hourly routing: the sum of the hours
      q = 0;
      for (integer h = 1; h <= 24; ++h) q += s.hyd_hour(2, s.cmd_hyd_out, h);
    }
    flows.push_back(q > 0.1 ? q / 86400.0 : 0.0);
  }
}

void looked_commands(ModelState& s) {
  static const CommandRoutines routines = [] {
    CommandRoutines r = command_routines();
    r[1] = look_subbasin;
    r[2] = look_route;
    r[4] = look_transfer;
    r[5] = look_add;
    r[6] = r[7] = r[8] = r[10] = r[11] = look_record;
    r[9] = look_save;
    r[12] = look_structure;
    r[14] = look_saveconc;
    return r;
  }();
  walk_commands(s, routines);
}

// ---- The files written ----------------------------------------------------------------------

// The number in columns [from, from + width) of each line from line `first` (1-based) on.
std::vector<double> column(const std::string& file, std::size_t first, std::size_t from,
                           std::size_t width) {
  std::vector<double> v;
  const auto lines = testing::file_lines(file);
  for (std::size_t k = first - 1; k < lines.size(); ++k)
    v.push_back(std::strtod(lines[k].substr(from, width).c_str(), nullptr));
  return v;
}

// Each written value against the value the location had, to the digits of the field.
void expect_same(const std::vector<double>& written, const std::vector<double>& had,
                 double digits_tolerance, const std::string& what) {
  ASSERT_EQ(written.size(), had.size()) << what;
  std::size_t bad = 0;
  for (std::size_t k = 0; k < had.size(); ++k)
    if (std::fabs(written[k] - had[k]) > digits_tolerance * std::fabs(had[k]) + 1e-30 &&
        bad++ < 3)
      ADD_FAILURE() << what << ", line " << k + 1 << ": written " << written[k] << ", held "
                    << had[k];
}

struct Variant {
  const char* name;
  int route_opt;
};
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class AllCommandsRun : public ::testing::TestWithParam<Variant> {};

TEST_P(AllCommandsRun, EveryCommandCodeRunsAndLeavesItsTrace) {
  const Variant& v = GetParam();
  RunLog log;
  log.hourly = v.route_opt >= 3;
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  write_records(dir);
  set_leading_value("file.cio", 8, 1);            // 2001 only
  set_leading_value("basin.bsn", 18, v.route_opt);  // rainfall/runoff/routing option

  std::string stop;
  const char* trapped = "";
  ::testing::internal::CaptureStdout();
  try {
    auto s = std::make_unique<ModelState>();
    read_input(*s);
    std1(*s);
    std2(*s);
    openwth(*s);
    headout(*s);
    s->run_count = 1;
    s->current_run = 1;
    PassRoutines r = pass_routines();
    r.command = looked_commands;
    run_log = &log;
    testing::TrappedFlags flags;
    run_pass(*s, r);
    finalbal(*s);
    writeaa(*s);
    pestw(*s);
    trapped = testing::TrappedFlags::raised();
    EXPECT_EQ(s->rain_runoff_route_opt, v.route_opt);
  } catch (const std::exception& e) {
    stop = e.what();
  }
  run_log = nullptr;
  (void)::testing::internal::GetCapturedStdout();
  ASSERT_EQ(stop, "");
  EXPECT_STREQ(trapped, "");

  // Hourly routing runs on sub-daily rain: on days of runoff the subbasins' water changes
  // hour by hour.
  if (log.hourly) EXPECT_GT(log.uneven_rain_days, 0);
  EXPECT_GT(log.routed_water, 0.0);
  EXPECT_GT(log.outlet_water, 0.0);

  // Adds and record commands: exact sums in single precision, the file's water.
  EXPECT_EQ(log.add_calls, 8L * 365);
  EXPECT_EQ(log.record_calls, 5L * 365);
  EXPECT_LT(log.add.relative, 1e-6) << log.add.where;
  EXPECT_LT(log.record.relative, 1e-6) << log.record.where;

  // Transfers: what a source loses its destination gains; the reaches gave water.
  EXPECT_LT(log.transfer.relative, 1e-5) << log.transfer.where;
  EXPECT_GT(log.moved[1], 0.0);
  EXPECT_GT(log.moved[3], 0.0);
  EXPECT_GT(log.moved[4], 0.0);
  EXPECT_GT(log.reservoir_given, 0.0);

  // Structures: all but the oxygen passes; the oxygen moves toward saturation by the ratio;
  // the outlet aerated in place keeps its water.
  EXPECT_EQ(log.structure_kept.relative, 0.0) << log.structure_kept.where;
  EXPECT_LT(log.structure_oxygen.relative, 2e-4) << log.structure_oxygen.where;
  EXPECT_GT(log.aerated, 365);
  EXPECT_GT(log.in_place_kept, 0);

  // Saves: the outlet by day, location 15 by hour (hourly routing) or by day, location 19
  // comma separated after its one heading line; E11.5 holds five digits.
  const std::size_t hour_lines = log.hourly ? 24 * 365 : 365;
  ASSERT_EQ(log.saved[1].size(), 365u);
  ASSERT_EQ(log.saved[2].size(), hour_lines);
  expect_same(column("outlet.sav", 7, 13, 11), log.saved[1], 5e-5, "outlet.sav");
  expect_same(column("hours.sav", 7, 13, 11), log.saved[2], 5e-5, "hours.sav");
  expect_same(column("comma.sav", 2, 0, 11), log.saved[3], 5e-5, "comma.sav");
  // Location 15 holds the hourly file's water: 100 h m3 in hour h, 30 000 m3 a day.
  EXPECT_EQ(log.saved[2][0], log.hourly ? 100.0 : 30000.0);
  EXPECT_EQ(log.saved[2].back(), log.hourly ? 2400.0 : 30000.0);
  // Location 19 = rechour + recday: 35 000 + d m3 on day d.
  EXPECT_EQ(log.saved[3][0], 35001.0);
  EXPECT_EQ(log.saved[3][364], 35365.0);

  // Concentration saves: the flow to E10.3's three digits, daily (two columns further right)
  // and hourly.
  expect_same(column("points.con", 7, 16, 10), log.saveconc_flow[1], 5e-3, "points.con");
  expect_same(column("hours.con", 7, log.hourly ? 14 : 16, 10), log.saveconc_flow[2], 5e-3,
              "hours.con");
  EXPECT_EQ(log.saveconc_kept.relative, 0.0) << log.saveconc_kept.where;

  // The autocal point file is opened at start-up.
  EXPECT_TRUE(std::filesystem::exists("autocal1.out"));
  std::printf("%s: add %.2g, records %.2g, transfer %.2g (%s), oxygen %.2g (%s); moved m3: "
              "reach 1 %.4g, reach 3 %.4g, reach 4 %.4g, reservoir %.4g; %ld uneven rain days\n",
              v.name, log.add.relative, log.record.relative, log.transfer.relative,
              log.transfer.where.c_str(), log.structure_oxygen.relative,
              log.structure_oxygen.where.c_str(), log.moved[1], log.moved[3], log.moved[4],
              log.reservoir_given, log.uneven_rain_days);
}

INSTANTIATE_TEST_SUITE_P(ExampleBasin, AllCommandsRun,
                         ::testing::Values(Variant{"HourlyRouting", 3}, Variant{"DailyRouting", 0}),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vorn
