// The subbasin table (output.sub): the daily line of the land phase against a line written by
// hand from its layout; the column selection; every pass writing to output.sub; the monthly,
// yearly and average annual lines from their sums; and monthly lines recomputed from the
// daily lines of the subbasin's days.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "sim/virtual_sub.hpp"
#include "state/model_state.hpp"
#include "tests/sim/subbasin_support.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"

namespace vorn {
namespace {

using testing::file_lines;
using Lines = std::vector<std::string>;

constexpr integer kColumns = 17;
// "BIGSUB", I4, 1X, I8, 1X, I4, E10.5: the fixed part with the area; then 10 per value.
constexpr std::size_t kFixedWidth = 34;

std::string field(const std::string& line, std::size_t k) {
  if (k == 0) return line.substr(0, kFixedWidth);
  const std::size_t at = kFixedWidth + 10 * (k - 1);
  return at < line.size() ? line.substr(at, 10) : std::string();
}
double value_of(const std::string& line, std::size_t k) {
  return std::strtod(field(line, k).c_str(), nullptr);
}

// The subbasin sums that the day's reset clears.
void new_day(ModelState& s) {
  for (Array1<real>* sum :
       {&s.sub_precip,    &s.sub_snomelt,  &s.sub_pet,         &s.sub_et,
        &s.sub_sw,        &s.sub_sw_fc,    &s.sub_perc,        &s.sub_runoff_to_channel,
        &s.sub_gwq,       &s.sub_latq,     &s.sub_wyld,        &s.sub_sed_yield,
        &s.sub_orgn,      &s.sub_orgp,     &s.sub_sedp_active, &s.sub_sedp_stable,
        &s.sub_no3_surq,  &s.sub_no3_latq, &s.sub_no3_gwq,     &s.sub_solp_surq,
        &s.sub_solp_gwq,  &s.sub_solpst,   &s.sub_sorpst,      &s.sub_chla,
        &s.sub_cbod,      &s.sub_do,       &s.sub_bact_p,      &s.sub_bact_lp,
        &s.sub_water_temp})
    sum->fill(0.0f);
}

// What the land phase leaves for one HRU-day, the values the subbasin line reads.
struct HruDay {
  real precip, snowmelt, pet, et, soil_water, perc, runoff, gwq, wyld, sed_t, orgn, orgp, no3_surq,
      solp_surq, sedp_stable, sedp_active, latq, no3_latq;
};

// A watershed of 1000 ha with one subbasin of two HRUs, 100 and 300 ha (a tenth and three
// tenths of the watershed), printed daily, every column selected.
class SubbasinTable : public ::testing::Test {
 protected:
  SubbasinTable() {
    s_ = testing::subbasin_basin({{{100.0f, 300.0f}}});
    ModelState& s = *s_;
    s.print_code = 1;
    s.subbasin_count = 1;
    s.sub_gis_code(1) = 501;
    s.sub_area_km2(1) = 4.0f;
    for (integer k = 1; k <= kColumns; ++k) s.print_sub_cols(k) = k;
    s.print_sub_col_count = kColumns;
    s.units.open_write(kOutputSubUnit, "output.sub");
  }

  // The day of HRU j at position j of the subbasin (location 2).
  void hru_day(integer j, const HruDay& d) {
    ModelState& s = *s_;
    s.cmd_arg1 = 1;
    s.cmd_hyd_out = 2;
    s.current_hru = j;
    s.hru_pos_in_sub = j;
    s.hru_precip(j) = d.precip;
    s.snowmelt_day = d.snowmelt;
    s.pet_day = d.pet;
    s.et_day = d.et;
    s.hru_soil_water(j) = d.soil_water;
    s.hru_perc_bottom(j) = d.perc;
    s.runoff_to_channel = d.runoff;
    s.hru_gwq(j) = d.gwq;
    s.hru_wyld(j) = d.wyld;
    s.hru_sed_yield(j) = d.sed_t;
    s.hru_sed_orgn(j) = d.orgn;
    s.hru_sed_orgp(j) = d.orgp;
    s.hru_surq_no3(j) = d.no3_surq;
    s.hru_surq_solp(j) = d.solp_surq;
    s.hru_sed_stable_minp(j) = d.sedp_stable;
    s.hru_sed_active_minp(j) = d.sedp_active;
    s.hru_latq(j) = d.latq;
    s.hru_lat_no3(j) = d.no3_latq;
    virtual_sub(s);
  }

  Lines lines() {
    s_->units.close_all();
    return file_lines("output.sub");
  }

  testing::TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(SubbasinTable, DailyLineOfTheLandPhaseFieldByField) {
  ModelState& s = *s_;
  s.day_of_year = 45;
  new_day(s);
  hru_day(1, {4, 2, 4, 1, 100, 1, 2, 0.5f, 10, 8, 0.4f, 0.2f, 1, 0.04f, 0.1f, 0.2f, 3, 0.5f});
  hru_day(2, {8, 6, 4, 3, 200, 1, 6, 0.5f, 20, 12, 0.8f, 0.2f, 2, 0.08f, 0.1f, 0.2f, 3, 1.5f});
  const Lines out = lines();
  ASSERT_EQ(out.size(), 1u);
  const std::string& line = out[0];
  // Each HRU weighs by its share of the subbasin, 1/4 and 3/4: precipitation (4 + 3 x 8)/4.
  // Sediment: 20 t over 400 ha. Mineral P on sediment: stable and active, 0.1 + 0.2.
  EXPECT_EQ(field(line, 0), "BIGSUB   1      501   45.40000E+01");
  const char* expected[kColumns] = {"7.000", "5.000", "4.000",  "2.500", "175.000", "1.000",
                                    "5.000", "0.500", "17.500", "0.050", "0.700",   "0.200",
                                    "1.750", "0.070", "0.300",  "3.000", "1.250"};
  for (std::size_t k = 1; k <= kColumns; ++k)
    EXPECT_EQ(field(line, k), testing::right(expected[k - 1], 10)) << "column " << k;
  EXPECT_EQ(line.size(), kFixedWidth + 10u * kColumns);
}

TEST_F(SubbasinTable, NoDailyLineOutsideDailyPrinting) {
  ModelState& s = *s_;
  for (integer code : {0, 2}) {
    s.print_code = code;
    new_day(s);
    hru_day(1, {4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    hru_day(2, {4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }
  EXPECT_TRUE(lines().empty());
  // The month's sums still gain the days: 4 mm of rain on each of the two days.
  EXPECT_FLOAT_EQ(s.out_sub_mon(1, 1), 8.0f);
}

// Four days of the subbasin, then the month's line: every column the sum of the daily
// columns, the soil water that of the last day.
TEST_F(SubbasinTable, MonthlyLineFromTheDailyLines) {
  ModelState& s = *s_;
  for (integer day = 1; day <= 4; ++day) {
    s.day_of_year = 31 + day;
    const real d = static_cast<real>(day);
    new_day(s);
    hru_day(1, {2 * d, 0.5f, 3, 1 + d, 150 + d, 0.25f * d, d, 0.5f, 4 * d, d, 0.1f * d, 0.05f, 0.2f,
                0.01f * d, 0.02f, 0.03f, 1, 0.1f});
    hru_day(2, {d, 0.25f * d, 4, 2, 250 - d, 0.5f, 2 * d, 1.5f, 2 + d, 3 * d, 0.3f, 0.1f * d,
                0.4f * d, 0.02f, 0.01f * d, 0.04f, 2 * d, 0.3f * d});
  }
  s.previous_day_month = 2;
  submon(s);
  const Lines out = lines();
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(field(out[4], 0), "BIGSUB   1      501    2.40000E+01");
  for (std::size_t k = 1; k <= kColumns; ++k) {
    double sum = 0;
    for (std::size_t i = 0; i < 4; ++i) sum += value_of(out[i], k);
    // Four printed values each within half a unit of the last decimal, and the printed sum.
    const double expected = k == 5 ? value_of(out[3], k) : sum;
    EXPECT_NEAR(value_of(out[4], k), expected, 0.0026) << "column " << k;
  }
}

// Period lines from sums set by hand: slot m of the sums holds 1.5 m.
class SubbasinPeriods : public SubbasinTable {
 protected:
  SubbasinPeriods() {
    ModelState& s = *s_;
    for (integer m = 1; m <= kColumns; ++m) {
      s.out_sub_mon(m, 1) = 1.5f * static_cast<real>(m);
      s.out_sub_yr(m, 1) = 10.0f * static_cast<real>(m);
      s.out_sub_aa(m, 1) = 4.0f * static_cast<real>(m);
    }
    s.sub_sw(1) = 123.5f;
    s.previous_day_month = 7;
    s.calendar_year = 2003;
  }
};

TEST_F(SubbasinPeriods, EveryColumnFromItsSlot) {
  ModelState& s = *s_;
  submon(s);
  subyr(s);
  subaa(s, 2.5f);
  const Lines out = lines();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(field(out[0], 0), "BIGSUB   1      501    7.40000E+01");
  EXPECT_EQ(field(out[1], 0), "BIGSUB   1      501 2003.40000E+01");
  EXPECT_EQ(field(out[2], 0), "BIGSUB   1      501  2.5.40000E+01");
  // Slot of each column: precipitation 1, snowmelt 2, PET 5, ET 6, soil water (the state),
  // percolation 13, surface runoff 3, groundwater 12, water yield 4, sediment 7, organic N 8,
  // organic P 9, nitrate in runoff 10, soluble P 11, sediment P 14, lateral flow 15, its
  // nitrate 16.
  const int slot_of[kColumns] = {1, 2, 5, 6, 0, 13, 3, 12, 4, 7, 8, 9, 10, 11, 14, 15, 16};
  const double per_slot[3] = {1.5, 10.0, 4.0};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t k = 1; k <= kColumns; ++k) {
      const int m = slot_of[k - 1];
      const double expected = m == 0 ? 123.5 : per_slot[i] * m;
      EXPECT_NEAR(value_of(out[i], k), expected, 1e-9) << "line " << i << " column " << k;
    }
  // Nothing divided or cleared by the writers.
  EXPECT_EQ(s.out_sub_yr(4, 1), 40.0f);
  EXPECT_EQ(s.out_sub_aa(4, 1), 16.0f);
}

TEST_F(SubbasinPeriods, SelectedColumnsInListOrder) {
  ModelState& s = *s_;
  s.print_sub_cols.fill(0);
  s.print_sub_cols(1) = 9;   // water yield
  s.print_sub_cols(2) = 1;   // precipitation
  s.print_sub_cols(3) = 10;  // sediment yield
  s.print_sub_col_count = 3;
  s.out_sub_mon(1, 1) = 0.0f;  // a month without rain still has its line
  submon(s);
  const Lines expected = {"BIGSUB   1      501    7.40000E+01     6.000     0.000    10.500"};
  EXPECT_EQ(lines(), expected);
}

TEST_F(SubbasinPeriods, EveryPassWritesToOutputSub) {
  ModelState& s = *s_;
  const struct { integer run, second_output; } cases[] = {{1, 0}, {1, 1}, {2, 1}, {2, 0}, {3, 0}};
  for (const auto& c : cases) {
    s.current_run = c.run;
    s.second_output_flag = c.second_output;
    submon(s);
    subyr(s);
    subaa(s, 1.0f);
  }
  EXPECT_EQ(lines().size(), 3u * std::size(cases));
}

}  // namespace
}  // namespace vorn
