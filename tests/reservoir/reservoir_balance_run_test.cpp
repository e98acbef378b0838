// The reservoir of the example basin keeps its water over whole runs, day by day, under each
// outflow method, with and without HRUs irrigated from it, and its sediment with them.
//
// Every reservoir day is watched around the reservoir command: the stored water at the start,
// the day's inflow, rain, evaporation, seepage and release as the command leaves them, the
// irrigation the served HRUs received (the soil's uptake and the pothole's gain, both in m3)
// and the stored water at the end. The withdrawal of the month takes its whole amount when
// water is left at the end of the day; on a day that ends empty it took what there was, which
// the balance books within 0 and the month's amount. Every other day closes to the rounding
// of single-precision volumes:
//   V_end = V_start + inflow + rain - evaporation - seepage - release - irrigation - withdrawal
//           x (1 - returned share)
// and the sediment held at the start and brought in, less what the irrigation water took along,
// is released, deposited or held at the end;
// the seepage arrives in the shallow aquifers of the HRUs of the reservoir's subbasin.
// Each nutrient store held at the start and brought in settles by its share of the day and
// is released or kept, and no store ends below 0: where the release rounds to more than the
// store held, the store ends at 0 and the mass that adds is booked as rounding, which the
// balance counts and which stays a few parts in 10^7 of what came in.
//
// The reservoir starts operating in March of the first year: the days before pass the inflow
// through with the store unchanged, and the measured daily outflow file (method 3) holds one
// record per operational day. In a summer spell of 2002, whatever the method, the reservoir
// releases at least 40 m3/s (its monthly minimum raised for those days) and empties, refills
// for two days releasing at most 1 m3 a day (its monthly maximum lowered), and then dries up
// under 10 m of evaporation a day without inflow: its dry days release nothing and deposit
// the sediment held, and under method 3 they read their records all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "climate/climate.hpp"
#include "platform/files.hpp"
#include "reservoir/reservoir.hpp"
#include "reservoir/reservoir_day.hpp"
#include "sim/command.hpp"
#include "sim/simulate.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

constexpr integer kRes = 1;
constexpr integer kStartMonth = 3;  // operating from 1 March 2001
constexpr integer kFirstYear = 2001;
constexpr integer kLastYear = 2003;
// The 2002 spell: days 180-189 release at least 40 m3/s, days 190-191 at most 1 m3 a day,
// and from day 192 to day 200 no inflow arrives and the reservoir's subbasin evaporates 10 m
// a day.
constexpr integer kSpellYear = 2002;
constexpr integer kDrainFrom = 180, kRefillFrom = 190, kDryFrom = 192, kSpellTo = 200;
constexpr real kSpellRelease = 40.0f * 86400.0f;  // m3/day
constexpr real kRefillRelease = 1.0f;             // m3/day
constexpr real kDryPet = 10000.0f;                // mm

// HRUs of the example basin (examples/basin/README.md), all in the reservoir's subbasin 4.
constexpr integer kPotholeHru = 11;
constexpr integer kScheduledHru = 12;
constexpr integer kAutomaticHru = 13;  // irrigated on water stress

struct Variant {
  integer method;
  bool irrigation;
};

// What the watch found over one run.
struct RunLog {
  std::string stop;
  long operational_days = 0, pass_days = 0, dry_days = 0, emptied_days = 0;
  long dry_days_with_sediment = 0;
  long measured_days_checked = 0;
  double largest_residual = 0, largest_share = 0;           // m3, and of the day's largest volume
  double largest_sediment = 0, largest_sediment_share = 0;  // t, and of the day's largest mass
  double deposited = 0;                                     // t
  std::string where;
  double inflow = 0, release = 0, irrigation_soil = 0, irrigation_pothole = 0, withdrawn = 0;
  double seepage = 0;
  double nut_in = 0, nut_booked = 0;  // kg: nutrients brought in, rounding booked
  long nut_rounded = 0;               // store-days on which rounding was booked
  double largest_nut_share = 0;       // largest nutrient residual, of what the store held
  std::string faults;                 // the first of each kind of fault, one line each
  long records_left = -1;
  int records_read = 0;
};

RunLog* log_now = nullptr;
integer method_now = 0;
std::vector<float> measured_now;  // m3/s of each operational day, in order (method 3)

void fault(const std::string& what) {
  if (log_now->faults.find(what.substr(0, 40)) == std::string::npos) log_now->faults += what + "\n";
}

// The six nutrient stores of a reservoir (kg), their inflow and outflow record slot, their
// row of the rounding booked, and whether the phosphorus settling velocity moves them.
struct NutrientStore {
  Array1<real> ModelState::*store;
  integer slot, row;
  bool phosphorus;
};
constexpr std::array<NutrientStore, 6> kNutrientStores = {
    {{&ModelState::res_orgn, 4, res_store::orgn, false},
     {&ModelState::res_orgp, 5, res_store::orgp, true},
     {&ModelState::res_no3, 6, res_store::no3, false},
     {&ModelState::res_solp, 7, res_store::solp, true},
     {&ModelState::res_nh4, 14, res_store::nh4, false},
     {&ModelState::res_no2, 15, res_store::no2, false}}};

// A store with the day's load settles by its share of the day's water (the settling velocity
// of the season over the surface area left at the day's end), and the rest is released or
// kept; setting a store the release left below 0 back to 0 adds the rounding booked that day.
// A store under 0.1 g after settling is dropped whole. Less than 1 m3 of water in the day
// empties the stores.
void check_nutrients(ModelState& s, integer jres, const std::array<double, 6>& before,
                     const std::array<double, 6>& booked_before, const std::array<double, 6>& in,
                     const char* day) {
  RunLog& log = *log_now;
  const integer m = s.current_month;
  const integer period =
      m < s.res_settle_start_month(jres) || m > s.res_settle_end_month(jres) ? 2 : 1;
  const double day_water = static_cast<double>(s.res_outflow) + s.res_volume(jres);
  for (std::size_t k = 0; k < kNutrientStores.size(); ++k) {
    const NutrientStore& n = kNutrientStores[k];
    const double after = (s.*n.store)(jres);
    const double booked = s.res_nut_rounding(n.row, jres) - booked_before[k];
    if (after < 0) fault(std::string("a nutrient store ends below 0: ") + day);
    if (booked < 0) fault(std::string("negative rounding booked: ") + day);
    log.nut_in += in[k];
    log.nut_booked += booked;
    if (booked > 0) ++log.nut_rounded;
    if (day_water < 1.0) {
      if (after != 0) fault(std::string("a day of less than 1 m3 kept nutrients: ") + day);
      continue;
    }
    const double held = before[k] + in[k];
    const double velocity =
        n.phosphorus ? s.res_p_settle_rate(period, jres) : s.res_n_settle_rate(period, jres);
    const double share = std::min(1.0, velocity * s.res_surf_area * 10000.0 / day_water);
    const double left = held * (1.0 - share);
    const double residual = after + s.hyd_day(n.slot, s.cmd_hyd_out) - booked - left;
    const double tolerance = 1e-6 * held + 1e-9 + (left < 1.1e-4 ? left : 0.0);
    if (held > 0)
      log.largest_nut_share = std::max(log.largest_nut_share, std::fabs(residual) / held);
    if (std::fabs(residual) > tolerance) {
      char what[200];
      std::snprintf(what, sizeof what,
                    "%s: store %zu held %.9g kg, settled share %.6g, residual %.3g kg", day, k + 1,
                    held, share, residual);
      fault(std::string("a nutrient store does not close: ") + what);
    }
  }
}

bool operational(const ModelState& s) {
  return s.calendar_year > kFirstYear || s.current_month >= kStartMonth;
}

bool in_spell(const ModelState& s, integer from, integer to = kSpellTo) {
  return s.calendar_year == kSpellYear && s.day_of_year >= from && s.day_of_year <= to;
}

void routres_observed(ModelState& s) {
  RunLog& log = *log_now;
  const integer jres = s.cmd_arg1;
  const integer in = s.cmd_arg2;
  const integer out = s.cmd_hyd_out;
  // The spell, whatever the method: the reservoir drains, refills a little, then dries up.
  const integer m = s.current_month;
  const integer sub = s.res_subbasin(jres);
  const real min_release = s.res_min_outflow_mon(m, jres);
  const real max_release = s.res_max_outflow_mon(m, jres);
  const real pet = s.sub_pet(sub);
  const bool draining = in_spell(s, kDrainFrom, kRefillFrom - 1);
  const bool refilling = in_spell(s, kRefillFrom, kDryFrom - 1);
  const bool drying = in_spell(s, kDryFrom);
  if (draining) s.res_min_outflow_mon(m, jres) = kSpellRelease;
  if (refilling) s.res_max_outflow_mon(m, jres) = kRefillRelease;
  if (drying) {
    for (integer k = 1; k <= s.hyd_var_count; ++k) s.hyd_day(k, in) = 0.0f;
    s.sub_pet(sub) = kDryPet;
  }

  const double v0 = s.res_volume(jres);
  const double c0 = s.res_sed_conc(jres);
  const double m0 = v0 * c0;
  const real inflow = s.hyd_day(2, in);
  const real sed_in = s.hyd_day(3, in);
  std::array<double, 6> nut_before{}, nut_booked_before{}, nut_in{};
  for (std::size_t k = 0; k < kNutrientStores.size(); ++k) {
    const NutrientStore& n = kNutrientStores[k];
    nut_before[k] = (s.*n.store)(jres);
    nut_booked_before[k] = s.res_nut_rounding(n.row, jres);
    nut_in[k] = s.hyd_day(n.slot, in);
  }
  std::vector<real> irr_before(static_cast<std::size_t>(s.hru_count) + 1);
  std::vector<real> pot_before(irr_before.size());
  std::vector<real> aquifer_before(irr_before.size());
  for (integer j = 1; j <= s.hru_count; ++j) {
    irr_before[j] = s.hru_irr_day(j);
    pot_before[j] = s.pot_volume(j);
    aquifer_before[j] = s.hru_shallow_aq(j);
  }

  routres(s);
  s.res_min_outflow_mon(m, jres) = min_release;
  s.res_max_outflow_mon(m, jres) = max_release;
  s.sub_pet(sub) = pet;

  char day[64];
  std::snprintf(day, sizeof day, "%d day %d", s.calendar_year, s.day_of_year);
  const double v = s.res_volume(jres);
  if (!operational(s)) {
    ++log.pass_days;
    if (v != v0) fault(std::string("the store changed before the start date: ") + day);
    if (s.hyd_day(2, out) != inflow) fault(std::string("the inflow did not pass: ") + day);
    return;
  }
  ++log.operational_days;
  check_nutrients(s, jres, nut_before, nut_booked_before, nut_in, day);

  // Irrigation received by the HRUs this reservoir serves, and seepage received by the shallow
  // aquifers, m3; an aquifer's depth rounds at its own size.
  double soil = 0, pothole = 0, seeped = 0, seeped_rounding = 0;
  for (integer j = 1; j <= s.hru_count; ++j) {
    const double m3_per_mm = 10.0 * s.hru_area_ha(j);
    seeped += (static_cast<double>(s.hru_shallow_aq(j)) - aquifer_before[j]) * m3_per_mm;
    seeped_rounding += 2.4e-7 * std::fabs(static_cast<double>(s.hru_shallow_aq(j))) * m3_per_mm;
    const double took = (static_cast<double>(s.hru_irr_day(j)) - irr_before[j]) * m3_per_mm;
    const double pot = static_cast<double>(s.pot_volume(j)) - pot_before[j];
    const bool served = s.hru_irr_source(j) == 2 && s.hru_irr_source_id(j) == jres;
    if (!served && (took != 0 || pot != 0))
      fault(std::string("an HRU not served by the reservoir was irrigated: ") + day);
    if (s.hru_pothole_hru(j) == j)
      pothole += pot;
    else
      soil += took;
  }

  const double rain = s.res_precip, evap = s.res_evap, seep = s.res_seepage;
  const double release = s.res_outflow;
  if (s.res_inflow != inflow) fault(std::string("res_inflow is not the inflow record: ") + day);
  if (s.hyd_day(2, out) != s.res_outflow)
    fault(std::string("the outflow record is not the release: ") + day);
  // The subbasin's HRUs cover it whole: the seepage arrives in their aquifers.
  if (std::fabs(seeped - seep) > 1e-5 * seep + seeped_rounding)
    fault(std::string("the seepage did not arrive in the aquifers: ") + day);
  log.seepage += seep;
  if (v < 0 || rain < 0 || evap < 0 || seep < 0 || release < 0)
    fault(std::string("a negative volume, rain, evaporation, seepage or release: ") + day);

  // What left by the withdrawal, net of its returned share.
  const double monthly = s.res_withdrawal_mon(m, jres);
  const double kept_share = 1.0 - static_cast<double>(s.res_withdrawal_return(jres));
  const double open = v0 + inflow + rain - evap - seep - release - soil - pothole - v;
  // The release the method asked for before the water there was cut it: the cut rounds at
  // its size.
  const std::size_t record = static_cast<std::size_t>(log.operational_days - 1);
  double asked = draining ? kSpellRelease : min_release;
  if (method_now == 1)
    asked = std::max<double>(asked, s.res_meas_outflow_mon(jres, m, s.year_index));
  if (method_now == 3 && record < measured_now.size())
    asked = std::max<double>(asked, measured_now[record] * 86400.0f);
  const double size = std::max({v0, v, static_cast<double>(inflow), rain, evap, seep, release,
                                soil + pothole, monthly, asked});
  const double tolerance = 1e-6 * size + 1e-6;
  double residual = 0;
  if (v > 0) {
    residual = open - monthly * kept_share;
    log.withdrawn += monthly;
  } else {
    // Emptied: the withdrawal took what the release left, at most the month's amount.
    ++log.emptied_days;
    const double withdrawal = kept_share > 0 ? open / kept_share : 0.0;
    if (withdrawal < -tolerance || withdrawal > monthly + tolerance)
      residual = open;
    else
      log.withdrawn += std::max(0.0, withdrawal);
  }
  char where[320];
  std::snprintf(where, sizeof where,
                "%s: %.4g m3 of a largest volume of %.6g m3 (start %.9g, end %.9g, in %.9g, "
                "rain %.9g, evaporation %.9g, seepage %.9g, release %.9g, irrigation %.9g)",
                day, residual, size, v0, v, static_cast<double>(inflow), rain, evap, seep, release,
                soil + pothole);
  if (std::fabs(residual) > log.largest_residual) {
    log.largest_residual = std::fabs(residual);
    log.largest_share = size > 0 ? std::fabs(residual) / size : 0;
    log.where = where;
  }
  if (std::fabs(residual) > tolerance) fault(std::string("the water does not close: ") + where);

  // The evaporation outruns the water on the days without inflow: nothing is released, whatever
  // the method, and the sediment held stays behind as deposited.
  if (drying) {
    ++log.dry_days;
    if (m0 > 0) ++log.dry_days_with_sediment;
    if (release != 0 || v != 0) fault(std::string("a dry day released water: ") + day);
  }
  // The measured daily outflow: the day's own record, where nothing else changes the release.
  if (method_now == 3 && v > 0 && monthly == 0 && s.res_max_outflow_mon(m, jres) == 0) {
    if (record < measured_now.size()) {
      const real wanted = measured_now[record] * 86400.0f;
      if (wanted >= min_release && !in_spell(s, kDrainFrom)) {
        ++log.measured_days_checked;
        if (s.res_outflow != wanted)
          fault(std::string("the release is not the day's measured outflow: ") + day);
      }
    }
  }
  log.inflow += inflow;
  log.release += release;

  // Sediment: what was held and came in is released, deposited or held at the day's end; the
  // irrigation water took the sediment it held at the start of the day along (no process
  // books it). Every term is a concentration times a volume, and rounds at that size.
  if (s.res_sed_in != sed_in || s.hyd_day(3, out) != s.res_sed_out)
    fault(std::string("the sediment in or out is not the record's: ") + day);
  const double m_end = v * static_cast<double>(s.res_sed_conc(jres));
  const double irrigated_sed = c0 * (soil + pothole);
  const double sed_out = s.res_sed_out, dep = s.res_sed_dep;
  const double sed_size = std::max({m0, static_cast<double>(sed_in), sed_out, std::fabs(dep), m_end,
                                    std::max<double>(c0, s.res_sed_conc(jres)) * size});
  const double sed_residual = m0 + sed_in - irrigated_sed - sed_out - dep - m_end;
  const double sed_tolerance = 1e-6 * sed_size + 1e-9;
  if (std::fabs(sed_residual) > log.largest_sediment) {
    log.largest_sediment = std::fabs(sed_residual);
    log.largest_sediment_share = sed_size > 0 ? log.largest_sediment / sed_size : 0;
  }
  if (std::fabs(sed_residual) > sed_tolerance || dep < -sed_tolerance || sed_out < 0)
    fault(std::string("the sediment does not close: ") + day);
  log.deposited += dep;
  log.irrigation_soil += soil;
  log.irrigation_pothole += pothole;
}

void commands_observed(ModelState& s) {
  static const CommandRoutines routines = [] {
    CommandRoutines r = command_routines();
    r[3] = routres_observed;
    return r;
  }();
  walk_commands(s, routines);
}

// A premise of the run that the example basin must meet.
void require(bool holds, const std::string& what) {
  if (!holds) throw std::runtime_error("example basin: " + what);
}

// The reservoir file with line n (1-based) replaced by `text`.
void replace_lines(const std::string& name, const std::vector<std::pair<int, std::string>>& edits) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (const auto& [n, text] : edits) {
    require(n >= 1 && static_cast<std::size_t>(n) <= lines.size(),
            name + " has line " + std::to_string(n));
    lines[static_cast<std::size_t>(n - 1)] = text;
  }
  std::ofstream out(name, std::ios::binary);
  for (const std::string& line : lines) out << line << "\n";
}

bool leap(integer year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The measured daily outflow file: a title, then one F8.2 record per operational day, every
// other one written without its decimal point (two implied decimals). Each day's outflow is
// its own; the 2002 spell releases 40 m3/s.
std::string daily_outflow_file() {
  measured_now.clear();
  std::ostringstream text;
  text << "measured mean daily outflow of reservoir 1, m3/s\n";
  integer n = 0;
  for (integer year = kFirstYear; year <= kLastYear; ++year) {
    const integer days = leap(year) ? 366 : 365;
    const integer first = year == kFirstYear ? 32 + (leap(year) ? 29 : 28) : 1;
    for (integer d = first; d <= days; ++d, ++n) {
      int hundredths = 5 + (n * 37) % 71;  // 0.05 to 0.75 m3/s
      if (year == kSpellYear && d >= kDrainFrom && d <= kSpellTo) hundredths = 4000;
      char record[32];
      if (n % 2 == 0)
        std::snprintf(record, sizeof record, "%8.2f", hundredths / 100.0);
      else
        std::snprintf(record, sizeof record, "%8d", hundredths);
      text << record << (n % 3 == 0 ? "  a note after column 8" : "") << "\n";
      measured_now.push_back(static_cast<float>(hundredths) / 100.0f);
    }
  }
  return text.str();
}

// HRU 12 is due a scheduled 25 mm on 29 June of each year, HRU 13 irrigates on water stress as
// its management says, and the pothole HRU 11 takes 15 mm into its pothole once its plant has
// a fifth of its heat units: all from reservoir 1.
void irrigate_from_reservoir(ModelState& s) {
  require(s.hru_count >= kAutomaticHru, "13 HRUs");
  require(s.hru_pothole_hru(kPotholeHru) == kPotholeHru, "HRU 11 is the pothole HRU");
  for (integer j : {kPotholeHru, kScheduledHru, kAutomaticHru}) {
    require(s.hru_subbasin(j) == s.res_subbasin(kRes), "HRU in the reservoir's subbasin");
    s.hru_irr_source(j) = 2;
    s.hru_irr_source_id(j) = kRes;
  }
  for (integer j : {kPotholeHru, kScheduledHru}) {
    for (integer y = 1; y <= s.hru_rotation_years(j); ++y) {
      require(s.sched_irr_day(y, 1, j) == 0 && s.sched_irr_hu_frac(y, 1, j) > 1.0f,
              "no irrigation scheduled on HRU " + std::to_string(j));
      if (j == kScheduledHru)
        s.sched_irr_day(y, 1, j) = 180;
      else
        s.sched_irr_hu_frac(y, 1, j) = 0.2f;
      s.sched_irr_amount(y, 1, j) = j == kScheduledHru ? 25.0f : 15.0f;
    }
  }
}

RunLog run_basin(const Variant& run) {
  RunLog log;
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  std::vector<std::pair<int, std::string>> edits = {
      {3, "               3    | month operation begins"},
      {14, "               " + std::to_string(run.method) + "    | outflow method"}};
  if (run.method == 3) {
    edits.push_back({32, "res1day.flo         | measured daily outflow file"});
    dir.write("res1day.flo", daily_outflow_file());
  } else {
    measured_now.clear();
  }
  log_now = &log;
  method_now = run.method;
  ::testing::internal::CaptureStdout();
  try {
    replace_lines("res1.res", edits);
    auto s = std::make_unique<ModelState>();
    testing::read_input_with_schedule_room(*s);
    require(s->res_outflow_method(kRes) == run.method, "the outflow method set");
    require(s->res_start_month(kRes) == kStartMonth && s->res_start_year(kRes) == kFirstYear,
            "reservoir 1 starts in March 2001");
    if (run.irrigation) irrigate_from_reservoir(*s);
    openwth(*s);
    s->current_run = 1;
    PassRoutines r = pass_routines();
    r.command = commands_observed;
    run_pass(*s, r);
    if (run.method == 3) {
      InputFile& f = s->units.in(computed_unit(UnitKind::reservoir_outflow, 350, kRes));
      log.records_read = f.line_number() - 1;  // after the title
      log.records_left = f.at_end() ? 0 : 1;
    }
  } catch (const std::exception& e) {
    log.stop = e.what();
  }
  (void)::testing::internal::GetCapturedStdout();
  log_now = nullptr;
  return log;
}

const char* method_name(integer method) {
  switch (method) {
    case 0: return "spillway rule";
    case 1: return "measured monthly outflow";
    case 2: return "target storage";
    case 3: return "measured daily outflow";
  }
  return "";
}

class ReservoirBalanceRun : public ::testing::TestWithParam<Variant> {};

TEST_P(ReservoirBalanceRun, EveryReservoirDayClosesItsWater) {
  const Variant run = GetParam();
  const RunLog log = run_basin(run);
  ASSERT_EQ(log.stop, "");
  EXPECT_EQ(log.faults, "");
  // Three years from 1 March 2001; January and February pass the inflow through.
  EXPECT_EQ(log.pass_days, 59);
  EXPECT_EQ(log.operational_days, 3 * 365 - 59);
  EXPECT_GT(log.inflow, 0.0);
  EXPECT_GT(log.release, 0.0);
  EXPECT_GT(log.withdrawn, 0.0);
  EXPECT_GT(log.deposited, 0.0);
  EXPECT_GT(log.seepage, 0.0);
  EXPECT_EQ(log.dry_days, kSpellTo - kDryFrom + 1);
  // The rounding booked to keep the nutrient stores from ending below 0 is rounding.
  EXPECT_GT(log.nut_in, 0.0);
  EXPECT_LE(log.nut_booked, 1e-6 * log.nut_in);
  EXPECT_GT(log.dry_days_with_sediment, 0) << "the reservoir dried up holding sediment";
  if (run.irrigation) {
    EXPECT_GT(log.irrigation_soil, 0.0);
    EXPECT_GT(log.irrigation_pothole, 0.0);
  } else {
    EXPECT_EQ(log.irrigation_soil + log.irrigation_pothole, 0.0);
  }
  if (run.method == 3) {
    // One record per operational day, dry days included, and none left over.
    EXPECT_EQ(log.records_read, 3 * 365 - 59);
    EXPECT_EQ(log.records_left, 0);
    EXPECT_GT(log.measured_days_checked, 300);
  }
  std::printf(
      "%s, %s: %ld operational days (%ld dry, %ld ending empty), %ld passed through;\n"
      "  inflow %.6g m3, release %.6g m3, irrigation %.6g m3 to soils and %.6g m3 to the pothole,\n"
      "  withdrawn %.6g m3; largest residual %.3g m3 = %.2g of the day's largest volume (%s);\n"
      "  sediment deposited %.6g t, largest residual %.3g t = %.2g of the day's largest mass;\n"
      "  nutrients in %.6g kg, rounding booked %.3g kg on %ld store-days, largest nutrient\n"
      "  residual %.2g of the store\n",
      method_name(run.method), run.irrigation ? "irrigating" : "no irrigation",
      log.operational_days, log.dry_days, log.emptied_days, log.pass_days, log.inflow, log.release,
      log.irrigation_soil, log.irrigation_pothole, log.withdrawn, log.largest_residual,
      log.largest_share, log.where.c_str(), log.deposited, log.largest_sediment,
      log.largest_sediment_share, log.nut_in, log.nut_booked, log.nut_rounded,
      log.largest_nut_share);
}

INSTANTIATE_TEST_SUITE_P(EachOutflowMethod, ReservoirBalanceRun,
                         ::testing::Values(Variant{0, false}, Variant{0, true}, Variant{1, false},
                                           Variant{1, true}, Variant{2, false}, Variant{2, true},
                                           Variant{3, false}, Variant{3, true}),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                           return std::string("Method") + std::to_string(info.param.method) +
                                  (info.param.irrigation ? "Irrigating" : "NotIrrigating");
                         });

}  // namespace
}  // namespace vorn
