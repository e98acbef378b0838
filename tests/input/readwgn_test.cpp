// The weather-generator file: the statistics as read, the generator parameters derived from
// them, the subbasin's annual figures and its HRUs' starting values; the seed column of a
// subbasin, the singular points of the half-hour fraction, statistics beyond their meaning,
// and the errors that stop the run.
#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "state/weather_random.hpp"
#include "tests/input/basinwide_support.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;

std::vector<std::string> station_lines() {
  return testing::file_lines(std::filesystem::path(VORN_SOURCE_DIR) / "tests" / "fixtures" / "wgn" /
                             "station.wgn");
}

// A label of 12 columns and a value in columns 13-19, as lines 2-4.
std::string station_line(const std::string& label, const std::string& value) {
  return testing::pad(label, 12) + testing::right(value, 7);
}

// Twelve monthly values in fields of 6 columns.
std::string month_row(const std::array<double, 12>& v) {
  std::string line;
  char field[16];
  for (double x : v) {
    std::snprintf(field, sizeof field, "%6.2f", x);
    line += field;
  }
  return line;
}

// Line n (1-based) with the 6-column field of month m replaced by text.
std::string with_field(std::string line, int m, const std::string& text) {
  line.resize(72, ' ');
  line.replace(static_cast<std::size_t>(6 * m - 6), 6, testing::right(text, 6));
  return line;
}

constexpr int kFpTraps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

class WgnFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A run's state as readfile leaves it: seeds set, the basin factors after their
    // defaults. Subbasin 2 follows a subbasin of one HRU and has HRUs 2 and 3.
    s->rand_cycle_count = 0;
    gcycl(*s);
    s->bsn_peak_rate_adj = 1.0f;
    s->bsn_init_sw_fraction = 0.0f;
    s->rain_distribution = 0;
    s->sim_start_day = 45;
    s->hru_count = 1;
    s->sub_hru_count(2) = 2;
    s->hru_layer_count(1) = 2;
    s->hru_layer_count(2) = 2;
    s->hru_layer_count(3) = 1;
    s->sol_temp.fill(99.0f);
    s->hru_sw_init_frac.fill(99.0f);
    s->hru_dormancy_hours.fill(99.0f);
    testing::open_input_std(*s);
  }

  // Writes text as station.wgn, opens it on unit 103 as readsub leaves it and reads it for
  // subbasin sub; true when no floating-point exception that a run traps was raised.
  bool read(const std::string& text, integer sub = 2) {
    dir.write("station.wgn", text);
    s->units.open_read(103, "station.wgn");
    s->sim_day = sub;
    std::feclearexcept(FE_ALL_EXCEPT);
    readwgn(*s);
    return std::fetestexcept(kFpTraps) == 0;
  }
  bool read_lines(const std::vector<std::string>& l, integer sub = 2) {
    return read(testing::join_lines(l), sub);
  }
  // The fixture with line n (1-based) replaced.
  std::vector<std::string> with_line(int n, const std::string& text) const {
    std::vector<std::string> l = lines;
    l[static_cast<std::size_t>(n - 1)] = text;
    return l;
  }
  std::string warnings() { return testing::input_std_text(*s); }

  TempBasinDir dir;
  std::unique_ptr<ModelState> s = testing::small_state();  // 4 subbasins, 3 HRUs, 2 layers
  std::vector<std::string> lines = station_lines();
};

// The other tests edit the fixture by line number and field: its lines hold, where the
// layout puts them, the values read from them.
TEST_F(WgnFile, FixtureIsReadFromItsFirstValueLineToItsLast) {
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_TRUE(read_lines(lines));
  EXPECT_FLOAT_EQ(s->wgn_latitude(2), 45.0f);        // line 2: "45.00"
  EXPECT_FLOAT_EQ(s->wgn_elevation(2), 300.0f);      // line 3: "30000", 2 implied decimals
  EXPECT_FLOAT_EQ(s->wgn_tmax_mean(1, 2), -5.0f);    // line 5, January: "-5.00"
  EXPECT_FLOAT_EQ(s->wgn_tmax_mean(4, 2), 12.0f);    // line 5, April: "1200"
  EXPECT_FLOAT_EQ(s->wgn_tmin_mean(12, 2), -11.0f);  // line 6, December: "-11.00"
  EXPECT_FLOAT_EQ(s->wgn_tmax_sd(1, 2), 3.1f);       // line 7, January: "3.10"
  EXPECT_FLOAT_EQ(s->wgn_dewpoint(12, 2), 2.0f);     // line 17, December: "2.00"
  EXPECT_FLOAT_EQ(s->wgn_wind_mean(12, 2), 4.12f);   // line 18, the last, December: "4.12"
}

TEST_F(WgnFile, StatisticsAreStoredAsReadInTheirMonthsColumns) {
  EXPECT_TRUE(read_lines(lines));
  const ModelState& m = *s;
  testing::expect_values({
      {"wgn_latitude", m.wgn_latitude(2), 45.0},
      {"wgn_elevation (30000 without a point)", m.wgn_elevation(2), 300.0},
  });
  // Each line's fields carry their month in the decimals, so a shifted column shows.
  for (int mo = 1; mo <= 12; ++mo) {
    SCOPED_TRACE("month " + std::to_string(mo));
    const double tenth = mo / 10.0;
    testing::expect_values({
        {"wgn_tmax_sd", m.wgn_tmax_sd(mo, 2), 3.0 + tenth},
        {"wgn_tmin_sd", m.wgn_tmin_sd(mo, 2), 4.0 + tenth},
        {"wgn_solar_mean", m.wgn_solar_mean(mo, 2), 6.0 + tenth},
        {"wgn_dewpoint", m.wgn_dewpoint(mo, 2), -10.0 + mo},
        {"wgn_wind_mean", m.wgn_wind_mean(mo, 2), 4.0 + mo / 100.0},
    });
  }
  const std::array<double, 12> tmax = {-5, -2, 5, 12, 20, 25, 28, 27, 22, 15, 6, -2};
  const std::array<double, 12> tmin = {-15, -12, -5, 1, 8, 13, 16, 15, 10, 3, -4, -11};
  const std::array<double, 12> precip_sd = {6, 5, 0, 7, 8, 9, 10, 9, 8, 7, 6, 5};
  for (int mo = 1; mo <= 12; ++mo) {
    SCOPED_TRACE("month " + std::to_string(mo));
    const auto k = static_cast<std::size_t>(mo - 1);
    testing::expect_values({
        {"wgn_tmax_mean (April written 1200)", m.wgn_tmax_mean(mo, 2), tmax[k]},
        {"wgn_tmin_mean (fields touching)", m.wgn_tmin_mean(mo, 2), tmin[k]},
        {"wgn_precip_stats 2", m.wgn_precip_stats(mo, 2, 2), precip_sd[k]},
    });
  }
  // Other subbasins are untouched, and the unit is closed.
  EXPECT_EQ(m.wgn_tmax_mean(1, 1), 0.0f);
  EXPECT_EQ(m.wgn_tmax_mean(1, 3), 0.0f);
  EXPECT_FALSE(s->units.is_open(103));
  EXPECT_EQ(warnings(), "");
}

TEST_F(WgnFile, WetDaysAmountsAndHalfHourFractionMonthByMonth) {
  EXPECT_TRUE(read_lines(lines));
  // d: days of the month on the leap table. Months with p1 > 0 and p2 > p1 take the
  // steady state d p1 / (1 - p2 + p1) as wet days; March (p 0, 0; line 14: 0) is raised to
  // 0.1 day, April (p1 = p2) and November (p2 < p1) take line 14 (5, 6) and derive
  // p1 = 0.75 D / d, p2 = p1 + 0.25. Mean of a wet day P / D. Half-hour fraction with 10
  // years (line 4: 0) and Hs the three-month mean of line 15:
  // 1 - exp(Hs / ln(0.05 / D) / mean), within 0.1 and 0.95.
  struct Month {
    int m;
    double p1, p2, wet_fraction, mean, skew, halfhr;
  };
  const Month months[] = {
      // 31 x 0.2 / 0.7 = 8.857143 wet days (line 14's 99 unused); 80 mm; skew 0.1 -> 0.2;
      // Hs = (8 + 10 + 12) / 3 = 10.
      {1, 0.2, 0.5, 0.2857143, 9.032258, 0.2, 0.1925384},
      // 29 x 0.2 / 0.7 = 8.285714 (February has 29 days); skew blank -> 0.2.
      {2, 0.2, 0.5, 0.2857143, 3.620690, 0.2, 0.4865332},
      // D = 0.1: p1 = 0.075 / 31; 40 mm in 0.1 day; skew -1 -> 0.2; 1 - exp(...) = 0.0549
      // -> 0.1.
      {3, 0.002419355, 0.2524194, 0.003225806, 400.0, 0.2, 0.1},
      {4, 0.125, 0.375, 0.1666667, 10.0, 1.5, 0.3522785},
      // 31 x 0.25 / 0.65 = 11.92308.
      {5, 0.25, 0.6, 0.3846154, 5.032258, 2.0, 0.5964759},
      {6, 0.25, 0.6, 0.3846154, 6.066667, 2.5, 0.5969846},
      {7, 0.25, 0.6, 0.3846154, 5.032258, 3.0, 0.6832126},
      {8, 0.25, 0.6, 0.3846154, 4.193548, 2.5, 0.7293226},
      {9, 0.2, 0.5, 0.2857143, 4.666667, 2.0, 0.6470403},
      {10, 0.2, 0.5, 0.2857143, 4.516129, 1.5, 0.5563269},
      {11, 0.15, 0.4, 0.2, 6.666667, 1.0, 0.3414766},
      // Hs = (12 + 8 + 10) / 3: December's neighbours wrap to January.
      {12, 0.2, 0.5, 0.2857143, 4.516129, 0.5, 0.3480058},
  };
  for (const Month& c : months) {
    SCOPED_TRACE("month " + std::to_string(c.m));
    testing::expect_values({
        {"wgn_wet_prob 1", s->wgn_wet_prob(1, c.m, 2), c.p1},
        {"wgn_wet_prob 2", s->wgn_wet_prob(2, c.m, 2), c.p2},
        {"wgn_wet_prob 3", s->wgn_wet_prob(3, c.m, 2), c.wet_fraction},
        {"wgn_precip_stats 1", s->wgn_precip_stats(c.m, 1, 2), c.mean},
        {"wgn_precip_stats 3", s->wgn_precip_stats(c.m, 3, 2), c.skew},
        {"wgn_halfhr_alpha", s->wgn_halfhr_alpha(c.m, 2), c.halfhr},
    });
  }
}

TEST_F(WgnFile, AnnualFiguresAndTheStartingValuesOfTheSubbasinsHrus) {
  s->hru_count = 1;
  EXPECT_TRUE(read_lines(lines));
  const ModelState& m = *s;
  testing::expect_values({
      // Months with a mean above 0: 30 x 6.5 + 31 x 14 + 30 x 19 + 31 x 22 + 31 x 21 +
      // 30 x 16 + 31 x 9 + 30 x 1 (March's mean of 0 adds nothing).
      {"sub_heat_units_annual", m.sub_heat_units_annual(2), 3321.0},
      // (151 + 19) / 24.
      {"sub_tmean_annual", m.sub_tmean_annual(2), 7.0833333},
      // The wet days of the twelve months above.
      {"sub_precip_days_yr", m.sub_precip_days_yr(2), 101.836264},
      // 600 mm a year: class 2; 600 / (600 + exp(9.043 - 0.002135 x 600)).
      {"sub_precip_region", m.sub_precip_region(2), 2},
      // Subbasin latitude 0: the station's 45 degrees.
      {"sub_latitude", m.sub_latitude(2), 45.0},
      {"sub_lat_sin", m.sub_lat_sin(2), 0.7071046},
      {"sub_lat_cos", m.sub_lat_cos(2), 0.7071089},
      {"sub_min_day_length", m.sub_min_day_length(2), 8.563638},
  });
  // Start day 45 lies in February: (-2 - 12) / 2.
  testing::expect_values({
      {"sol_temp 1 of HRU 2", m.sol_temp(1, 2), -7.0},
      {"sol_temp 2 of HRU 2", m.sol_temp(2, 2), -7.0},
      {"sol_temp 1 of HRU 3", m.sol_temp(1, 3), -7.0},
      {"hru_sw_init_frac 2", m.hru_sw_init_frac(2), 0.2034175},
      {"hru_sw_init_frac 3", m.hru_sw_init_frac(3), 0.2034175},
      {"hru_dormancy_hours 2", m.hru_dormancy_hours(2), 1.0},
      {"hru_dormancy_hours 3", m.hru_dormancy_hours(3), 1.0},
  });
  // HRU 3 has one layer; HRU 1 belongs to the subbasin before.
  EXPECT_EQ(m.sol_temp(2, 3), 99.0f);
  EXPECT_EQ(m.sol_temp(1, 1), 99.0f);
  EXPECT_EQ(m.hru_sw_init_frac(1), 99.0f);
  EXPECT_EQ(m.hru_dormancy_hours(1), 99.0f);
  EXPECT_EQ(m.current_hru, 3);
}

TEST_F(WgnFile, ASubbasinWithoutHrusLeavesEveryHruAndTheCurrentHru) {
  s->sub_hru_count(2) = 0;
  s->current_hru = 1;
  EXPECT_TRUE(read_lines(lines));
  EXPECT_EQ(s->current_hru, 1);
  for (integer j = 1; j <= 3; ++j) {
    EXPECT_EQ(s->sol_temp(1, j), 99.0f);
    EXPECT_EQ(s->hru_sw_init_frac(j), 99.0f);
  }
  EXPECT_NEAR(s->sub_tmean_annual(2), 7.0833333, 1e-6);
}

TEST_F(WgnFile, LatitudeGivesDayLengthAndDormancyThreshold) {
  struct Case {
    float sub_latitude;
    const char* station;  // columns 13-19 of line 2
    double latitude, min_day_length, dormancy;
  };
  const Case cases[] = {
      // The subbasin gives none: the station's.
      {0.0f, "45.00", 45.0, 8.563638, 1.0},
      // A southern subbasin latitude is below 0.0001 too: the station's -34, 14 / 20.
      {-33.9f, "-34.00", -34.0, 9.726070, 0.7},
      {0.00005f, "20.00", 20.0, 10.785875, 0.0},
      // The subbasin's own latitude wins over the station's.
      {30.0f, "45.00", 30.0, 10.061482, 0.5},
      {40.0f, "45.00", 40.0, 9.146936, 1.0},
      {41.0f, "10.00", 41.0, 9.038941, 1.0},
      {19.99f, "45.00", 19.99, 10.786540, 0.0},
      // Beyond the polar circle 0.4348 tan(70) > 1: no shortest day.
      {70.0f, "45.00", 70.0, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("station ") + c.station + ", subbasin " +
                 std::to_string(c.sub_latitude));
    s->sub_latitude(2) = c.sub_latitude;
    EXPECT_TRUE(read_lines(with_line(2, station_line("  LATITUDE =", c.station))));
    testing::expect_values({
        {"sub_latitude", s->sub_latitude(2), c.latitude},
        {"sub_min_day_length", s->sub_min_day_length(2), c.min_day_length},
        {"hru_dormancy_hours", s->hru_dormancy_hours(2), c.dormancy},
        {"sub_lat_sin", s->sub_lat_sin(2), std::sin(c.latitude / 57.296)},
    });
  }
}

TEST_F(WgnFile, StartMonthCountsA365DayYear) {
  // Mean temperatures of the fixture: January -10, February -7, March 0, April 6.5,
  // December -6.5.
  struct Case {
    integer start_day;
    double soil_temp;
  };
  const Case cases[] = {{0, -10.0},  {31, -10.0}, {32, -7.0},  {45, -7.0}, {59, -7.0},
                        {60, 0.0},   {90, 0.0},   {91, 6.5},   {334, 1.0}, {335, -6.5},
                        {365, -6.5}, {366, -6.5}, {999, -6.5}, {-4, -10.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("start day " + std::to_string(c.start_day));
    s->sim_start_day = c.start_day;
    EXPECT_TRUE(read_lines(lines));
    EXPECT_NEAR(s->sol_temp(1, 2), c.soil_temp, 1e-6);
    EXPECT_NEAR(s->sol_temp(1, 3), c.soil_temp, 1e-6);
  }
}

TEST_F(WgnFile, AnnualPrecipitationGivesRainfallClassAndStartingSoilWater) {
  struct Case {
    const char* january;  // the whole year's precipitation, the other months 0
    float basin_fraction;
    integer region;
    double sw_fraction;  // Pa / (Pa + exp(9.043 - 0.002135 Pa)) unless the basin gives one
  };
  const Case cases[] = {
      {"500.0", 0.0f, 1, 0.1466787},  {"508.0", 0.0f, 1, 0.1508515},  {"600.0", 0.0f, 2, 0.2034175},
      {"1016.0", 0.0f, 2, 0.5124446}, {"1200.0", 0.0f, 3, 0.6477302}, {"600.0", 0.35f, 2, 0.35},
      {"0.0", 0.0f, 1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("precipitation ") + c.january + ", basin " +
                 std::to_string(c.basin_fraction));
    s->bsn_init_sw_fraction = c.basin_fraction;
    s->sub_precip_region(2) = 1;
    EXPECT_TRUE(read_lines(with_line(9, with_field(month_row({}), 1, c.january))));
    EXPECT_EQ(s->sub_precip_region(2), c.region);
    EXPECT_NEAR(s->hru_sw_init_frac(2), c.sw_fraction, 1e-6);
  }
}

// The correction factors worked out apart from the reader. The rain-amount stream of every
// column starts at the default seed of stream 3, which gcycl draws from once; the reader
// draws one deviate to pair with the first of January's, then 1000 a month, month after
// month, each normal deviate from the previous and the current uniform one, all in float.
// seed: the column's stream seed as gcycl leaves it (the default one by default).
std::array<float, 13> correction_factors(const ModelState& s, integer sub, integer seed = 0) {
  if (seed == 0) {
    seed = kDefaultSeeds[2];
    aunif(seed);  // gcycl
  }
  real u_prev = aunif(seed);
  std::array<float, 13> factor{};
  for (int m = 1; m <= 12; ++m) {
    const real mean = s.wgn_precip_stats(m, 1, sub);
    const real sd = s.wgn_precip_stats(m, 2, sub);
    const real skew = s.wgn_precip_stats(m, 3, sub);
    real sum = 0.0f;
    for (int k = 0; k < 1000; ++k) {
      const real u = aunif(seed);
      const real z = std::sqrt(-2.0f * std::log(u_prev)) * std::cos(6.283185f * u);
      u_prev = u;
      const real v = (z - skew / 6.0f) * (skew / 6.0f) + 1.0f;
      const real amount = 2.0f * (v * v * v - 1.0f) / skew * sd + mean;
      sum += amount < 0.01f ? 0.01f : amount;
    }
    factor[static_cast<std::size_t>(m)] = 1000.0f * mean / sum;
  }
  return factor;
}

TEST_F(WgnFile, SkewedAmountsGetTheCorrectionOfTheirThousandDraws) {
  const std::vector<integer> table_before(s->hru_rand_seed.data(),
                                          s->hru_rand_seed.data() + s->hru_rand_seed.size());
  EXPECT_TRUE(read_lines(lines));
  const std::array<float, 13> expected = correction_factors(*s, 2);
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE("month " + std::to_string(m));
    EXPECT_EQ(s->wgn_precip_adj(m, 2), expected[static_cast<std::size_t>(m)]);
    // A sample of 1000 amounts of the month's own distribution: its mean lies near the
    // month's mean, so the factor lies near 1.
    EXPECT_NEAR(s->wgn_precip_adj(m, 2), 1.0f, 0.2f);
  }
  // March has no spread: every amount is its mean of 400 mm, and 1000 x 400 / 400000 = 1.
  EXPECT_EQ(s->wgn_precip_adj(3, 2), 1.0f);
  // The reader draws from a copy: the seed table stays as gcycl left it.
  EXPECT_EQ(std::vector<integer>(s->hru_rand_seed.data(),
                                 s->hru_rand_seed.data() + s->hru_rand_seed.size()),
            table_before);
}

TEST_F(WgnFile, MixedExponentialAmountsKeepTheFactorOfOneAndTheSameHalfHourFraction) {
  EXPECT_TRUE(read_lines(lines));
  std::array<float, 13> skewed_alpha{};
  for (int m = 1; m <= 12; ++m)
    skewed_alpha[static_cast<std::size_t>(m)] = s->wgn_halfhr_alpha(m, 2);
  s->rain_distribution = 1;
  EXPECT_TRUE(read_lines(lines, 3));
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(s->wgn_precip_adj(m, 3), 1.0f) << "month " << m;
    EXPECT_EQ(s->wgn_halfhr_alpha(m, 3), skewed_alpha[static_cast<std::size_t>(m)]) << m;
  }
}

TEST(WgnSeedTable, HasAColumnForEverySubbasinAndGcyclFillsThemAll) {
  // Two HRUs and five subbasins (6 slots): a subbasin with no HRU outnumbers them.
  const auto sized = testing::sized_state([](Dimensions& d) {
    d.max_subbasins = 6;
    d.max_hrus = 2;
    d.max_command_lines = 2;
    d.max_years = 2;
  });
  ModelState& s = *sized;
  ASSERT_EQ(s.hru_rand_seed.extent(1), 10);
  ASSERT_EQ(s.hru_rand_seed.extent(2), 6);
  ASSERT_EQ(s.hru_rnd_prev_precip.extent(1), 2);

  for (integer cycles : {0, 1}) {
    SCOPED_TRACE(std::to_string(cycles) + " cycles");
    s.rand_cycle_count = cycles;
    s.hru_rand_seed.fill(0);
    gcycl(s);
    // Every column past the first stands where HRU 2's stands, its four first draws made.
    for (integer col = 3; col <= 6; ++col)
      for (integer slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(s.hru_rand_seed(slot, col), s.hru_rand_seed(slot, 2))
            << "column " << col << ", slot " << slot;
    integer rain = kDefaultSeeds[s.rand_stream_index(3) - 1];
    const real first = aunif(rain);
    EXPECT_EQ(s.hru_rand_seed(s.rand_stream_index(3), 6), rain);
    EXPECT_EQ(s.hru_rnd_prev_precip(2), first);
  }
  // Cycling moves HRU 1's streams only.
  EXPECT_NE(s.hru_rand_seed(s.rand_stream_index(3), 1), s.hru_rand_seed(s.rand_stream_index(3), 2));
}

TEST_F(WgnFile, ASubbasinNumberedBeyondTheHrusDrawsFromItsOwnFilledColumn) {
  // Subbasin 4 of a basin with 3 HRUs; with cycled seeds column 1 differs from the others.
  s->rand_cycle_count = 1;
  gcycl(*s);
  ASSERT_EQ(s->hru_rand_seed.extent(2), 4);
  s->sub_hru_count(1) = s->sub_hru_count(2) = s->sub_hru_count(4) = 0;
  for (integer sub : {1, 2, 4}) EXPECT_TRUE(read_lines(lines, sub)) << "subbasin " << sub;
  EXPECT_EQ(s->wgn_precip_adj(5, 4), s->wgn_precip_adj(5, 2));
  EXPECT_NE(s->wgn_precip_adj(5, 1), s->wgn_precip_adj(5, 2));
  // Column 4 under the uncycled seeds is the reference stream of the correction factors.
  s->rand_cycle_count = 0;
  gcycl(*s);
  EXPECT_TRUE(read_lines(lines, 4));
  EXPECT_EQ(s->wgn_precip_adj(5, 4), correction_factors(*s, 4)[5]);
}

// Subbasins read one after another whose rain-amount streams start from the same seed or
// from different ones: each gets the correction of its own stream's draws.
TEST_F(WgnFile, EachSubbasinGetsTheCorrectionOfItsOwnStreamInAnyOrder) {
  const integer slot = s->rand_stream_index(3);
  const integer standard = s->hru_rand_seed(slot, 2);
  s->sub_hru_count(1) = s->sub_hru_count(2) = s->sub_hru_count(3) = s->sub_hru_count(4) = 0;
  struct Case {
    integer sub;
    integer seed;
  };
  const Case cases[] = {{2, standard}, {3, 12345}, {4, standard}, {1, 987654321}, {3, 12345}};
  for (const Case& c : cases) {
    SCOPED_TRACE("subbasin " + std::to_string(c.sub) + ", seed " + std::to_string(c.seed));
    s->hru_rand_seed(slot, c.sub) = c.seed;
    EXPECT_TRUE(read_lines(lines, c.sub));
    const std::array<float, 13> expected = correction_factors(*s, c.sub, c.seed);
    for (int m = 1; m <= 12; ++m)
      EXPECT_EQ(s->wgn_precip_adj(m, c.sub), expected[static_cast<std::size_t>(m)]) << m;
    EXPECT_EQ(s->hru_rand_seed(slot, c.sub), c.seed);
  }
}

TEST_F(WgnFile, HalfHourFractionAtItsSingularPointsStaysFiniteAndBounded) {
  // March: line 14 gives its wet days (p 0, 0), raised to 0.1 day when 0.
  struct Case {
    const char* name;
    const char* years;   // line 4
    const char* precip;  // March, line 9
    const char* halfhr;  // February, March and April, line 15
    float peak_adj;
    double alpha;
    bool warned;
  };
  const Case cases[] = {
      // 5 years x 0.1 day = 0.5: ln x2 = 0. With a positive maximum the spread of the
      // half-hour maxima grows without bound as the record nears half an event: the
      // fraction tends to the adjustment factor.
      {"ln x2 = 0, maximum given", "5.00", "40.0", "15.0", 1.0f, 0.95, true},
      {"ln x2 = 0, factor 0.5", "5.00", "40.0", "15.0", 0.5f, 0.5, true},
      // No maximum: 0 / 0 in the formula; the fraction tends to 0 and takes the floor.
      {"ln x2 = 0, no maximum", "5.00", "40.0", "0.0", 1.0f, 0.1, true},
      // One year of record x 0.1 day: x2 = 5, and a mean of 0.01 mm a wet day makes
      // exp(Hs / ln 5 / 0.01) overflow; the fraction runs to minus infinity: the floor.
      {"exp overflows", "1.00", " 0.001", "15.0", 1.0f, 0.1, false},
      {"exp overflows, factor 0", "1.00", " 0.001", "15.0", 0.0f, 0.1, false},
      // No rain: 0.95.
      {"no rain", "5.00", "0.0", "15.0", 1.0f, 0.95, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->bsn_peak_rate_adj = c.peak_adj;
    std::vector<std::string> l = with_line(4, station_line("  RAIN_YRS =", c.years));
    l[8] = with_field(l[8], 3, c.precip);
    for (int m : {2, 3, 4}) l[14] = with_field(l[14], m, c.halfhr);
    testing::open_input_std(*s);
    EXPECT_TRUE(read_lines(l)) << "a floating-point trap would have ended the run";
    EXPECT_NEAR(s->wgn_halfhr_alpha(3, 2), c.alpha, 1e-6);
    for (int m = 1; m <= 12; ++m) {
      EXPECT_GE(s->wgn_halfhr_alpha(m, 2), 0.1f) << "month " << m;
      EXPECT_LE(s->wgn_halfhr_alpha(m, 2), 0.95f) << "month " << m;
    }
    const std::string text = warnings();
    if (c.warned) {
      EXPECT_NE(text.find("station.wgn line 4, month 3: 5 years of record x 0.1 wet days"),
                std::string::npos)
          << text;
      EXPECT_EQ(testing::line_count(text), 1) << text;
    } else {
      EXPECT_EQ(text, "");
    }
  }
}

TEST_F(WgnFile, StatisticsBeyondTheirMeaningTakeTheNearestSensibleValueWithAWarning) {
  struct Field {
    int line, month;
    const char* text;
  };
  struct Case {
    const char* name;
    std::vector<Field> fields;
    int month;
    double p1, p2, wet_fraction, mean;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      // p2 = 1.5 with p1 = 0.5 makes 1 - p2 + p1 = 0: with p2 = 1 every day of May is wet.
      {"p2 above 1",
       {{13, 5, "1.50"}, {12, 5, "0.50"}},
       5,
       0.5,
       1.0,
       1.0,
       60.0 / 31.0,
       {"station.wgn line 13, month 5: the probability of a wet day following a wet day 1.5 "
        "is above 1; 1 is used"}},
      // Percentages: both 1, no persistence; line 14's 99 days are more than January holds.
      {"probabilities in percent",
       {{12, 1, "20.0"}, {13, 1, "50.0"}},
       1,
       0.75,
       1.0,
       1.0,
       80.0 / 31.0,
       {"station.wgn line 12, month 1: the probability of a wet day following a dry day 20 "
        "is above 1; 1 is used",
        "station.wgn line 13, month 1: the probability of a wet day following a wet day 50 "
        "is above 1; 1 is used",
        "station.wgn line 14, month 1: 99 days with precipitation in a month of 31 days; 31 "
        "is used"}},
      // April takes line 14: 40 days in 30.
      {"more wet days than days",
       {{14, 4, "40.0"}},
       4,
       0.75,
       1.0,
       1.0,
       50.0 / 30.0,
       {"station.wgn line 14, month 4: 40 days with precipitation in a month of 30 days; 30 "
        "is used"}},
      {"negative precipitation",
       {{9, 6, "-5.0"}},
       6,
       0.25,
       0.6,
       0.3846154,
       0.0,
       {"station.wgn line 9, month 6: the mean precipitation -5 mm is below 0; 0 is used"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> l = lines;
    for (const Field& fd : c.fields) {
      const auto k = static_cast<std::size_t>(fd.line - 1);
      l[k] = with_field(l[k], fd.month, fd.text);
    }
    testing::open_input_std(*s);
    EXPECT_TRUE(read_lines(l)) << "a floating-point trap would have ended the run";
    testing::expect_values({
        {"wgn_wet_prob 1", s->wgn_wet_prob(1, c.month, 2), c.p1},
        {"wgn_wet_prob 2", s->wgn_wet_prob(2, c.month, 2), c.p2},
        {"wgn_wet_prob 3", s->wgn_wet_prob(3, c.month, 2), c.wet_fraction},
        {"wgn_precip_stats 1", s->wgn_precip_stats(c.month, 1, 2), c.mean},
    });
    // The generator divides by 1 - 0.5 x and 1 - 0.9 x of the wet fraction x.
    for (int m = 1; m <= 12; ++m) {
      EXPECT_LE(s->wgn_wet_prob(3, m, 2), 1.0f) << "month " << m;
      EXPECT_TRUE(std::isfinite(s->wgn_precip_adj(m, 2))) << "month " << m;
    }
    const std::string text = warnings();
    EXPECT_EQ(testing::line_count(text), static_cast<int>(c.messages.size())) << text;
    for (const std::string& message : c.messages)
      EXPECT_NE(text.find(" WARNING: " + message + "\n"), std::string::npos) << text;
  }
}

TEST_F(WgnFile, UnreadableOrImpossibleInputStopsTheRunNamingFileLineAndItem) {
  struct Case {
    const char* name;
    std::vector<std::string> file;
    std::string message;
  };
  std::vector<std::string> truncated(lines.begin(), lines.begin() + 10);
  const Case cases[] = {
      {"a missing line", truncated,
       "station.wgn line 11: expected the skew coefficient of the daily precipitation of each "
       "month, found the end of the file"},
      {"an empty file",
       {},
       "station.wgn line 1: expected the title line, found the end of the file"},
      {"a field that is no number", with_line(7, with_field(lines[6], 4, "12.3x")),
       "station.wgn line 7, columns 19-24: expected a number for the standard deviation of the "
       "daily maximum temperature of month 4 (deg C), found \" 12.3x\""},
      {"a latitude that is no number", with_line(2, station_line("  LATITUDE =", "N42")),
       "station.wgn line 2, columns 13-19: expected the station latitude (degrees), found "
       "\"    N42\""},
      {"a latitude beyond the pole", with_line(2, station_line("  LATITUDE =", "95.00")),
       "station.wgn line 2, columns 13-19: expected the station latitude between -90 and 90 "
       "(degrees), found 95"},
      // A station stands on land: one at 1e6 m would raise the bands' temperatures by
      // thousands of degrees through the lapse rate and overflow the hourly stream kinetics.
      {"a station above any summit", with_line(3, station_line("  ELEV [m] =", "10000.1")),
       "station.wgn line 3, columns 13-19: expected the station elevation between -1000 and "
       "10000 (m), found 10000.1"},
      {"a station deep below the sea", with_line(3, station_line("  ELEV [m] =", "-1001.")),
       "station.wgn line 3, columns 13-19: expected the station elevation between -1000 and "
       "10000 (m), found -1001"},
      {"a temperature no month has", with_line(5, with_field(lines[4], 2, "150.0")),
       "station.wgn line 5, columns 7-12: expected the mean daily maximum air temperature of "
       "month 2 between -100 and 100 (deg C), found 150"},
      {"a dew point below absolute zero", with_line(17, with_field(lines[16], 12, "-300.")),
       "station.wgn line 17, columns 67-72: expected the mean daily dew point temperature of "
       "month 12 between -100 and 100 (deg C), found -300"},
      {"a value written with an exponent beyond any statistic",
       with_line(10, with_field(lines[9], 1, "1.0e30")),
       "station.wgn line 10, columns 1-6: expected the standard deviation of the daily "
       "precipitation of wet days of month 1 between 0 and 10000 (mm), found 1e+30"},
      // Spreads are not negative, nor are mean radiation and wind; none reaches what no
      // station has (a spread of 50 deg C, a skew of 100, 150 MJ/m2/day, 200 m/s).
      {"a spread of the maxima no month has", with_line(7, with_field(lines[6], 4, "60.00")),
       "station.wgn line 7, columns 19-24: expected the standard deviation of the daily maximum "
       "temperature of month 4 between 0 and 50 (deg C), found 60"},
      {"a negative spread of the minima", with_line(8, with_field(lines[7], 1, "-0.50")),
       "station.wgn line 8, columns 1-6: expected the standard deviation of the daily minimum "
       "temperature of month 1 between 0 and 50 (deg C), found -0.5"},
      {"a skew beyond any record", with_line(11, with_field(lines[10], 2, "150.0")),
       "station.wgn line 11, columns 7-12: expected the skew coefficient of the daily "
       "precipitation of month 2 between -1e+06 and 100, found 150"},
      {"more radiation than the sun gives", with_line(16, with_field(lines[15], 6, "151.0")),
       "station.wgn line 16, columns 31-36: expected the mean daily solar radiation of month 6 "
       "between 0 and 150 (MJ/m2/day), found 151"},
      {"a negative radiation", with_line(16, with_field(lines[15], 1, "-1.00")),
       "station.wgn line 16, columns 1-6: expected the mean daily solar radiation of month 1 "
       "between 0 and 150 (MJ/m2/day), found -1"},
      {"a wind no storm has", with_line(18, with_field(lines[17], 12, "201.0")),
       "station.wgn line 18, columns 67-72: expected the mean daily wind speed of month 12 "
       "between 0 and 200 (m/s), found 201"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = testing::fatal_message([&] { read_lines(c.file); });
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(message.find('\n'), std::string::npos);
    // Nothing is stored from a file that stops the run.
    EXPECT_EQ(s->wgn_latitude(2), 0.0f);
    EXPECT_EQ(s->sub_latitude(2), 0.0f);
    EXPECT_EQ(s->sol_temp(1, 2), 99.0f);
    s->units.close(103);
  }
}

// The bounds themselves are statistics a station may have: a spread of 0 (also written blank
// or as -0) or 50 deg C, a wet-day spread of 0 or 10000 mm, a skew of 100, radiation of 0 or
// 150 MJ/m2/day, a wind of 0 or 200 m/s; each is stored as written.
TEST_F(WgnFile, StatisticsAtTheirBoundsAreRead) {
  struct Case {
    int line;
    int month;
    const char* text;
    real (*stored)(const ModelState&, int month);
    real expected;
  };
  const auto tmax_sd = [](const ModelState& m, int mo) { return m.wgn_tmax_sd(mo, 2); };
  const auto tmin_sd = [](const ModelState& m, int mo) { return m.wgn_tmin_sd(mo, 2); };
  const auto rain_sd = [](const ModelState& m, int mo) { return m.wgn_precip_stats(mo, 2, 2); };
  const auto skew = [](const ModelState& m, int mo) { return m.wgn_precip_stats(mo, 3, 2); };
  const auto solar = [](const ModelState& m, int mo) { return m.wgn_solar_mean(mo, 2); };
  const auto wind = [](const ModelState& m, int mo) { return m.wgn_wind_mean(mo, 2); };
  const Case cases[] = {
      {7, 4, "50.00", tmax_sd, 50.0f},    {7, 5, "-0.00", tmax_sd, 0.0f},
      {8, 1, "0.00", tmin_sd, 0.0f},      {8, 2, "", tmin_sd, 0.0f},
      {10, 1, "10000.", rain_sd, 1.0e4f}, {10, 2, "0.00", rain_sd, 0.0f},
      {11, 2, "100.0", skew, 100.0f},     {16, 6, "150.0", solar, 150.0f},
      {16, 1, "0.00", solar, 0.0f},       {18, 12, "200.0", wind, 200.0f},
      {18, 1, "0.00", wind, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " month " + std::to_string(c.month) + " \"" +
                 c.text + "\"");
    const std::size_t at = static_cast<std::size_t>(c.line - 1);
    EXPECT_TRUE(read_lines(with_line(c.line, with_field(lines[at], c.month, c.text))));
    EXPECT_EQ(c.stored(*s, c.month), c.expected);
    s->units.close(103);
  }
}

// The station's elevation lies where land lies: the highest summit and the lowest shore, and
// the bounds of -1000 and 10000 m themselves, are read as written.
TEST_F(WgnFile, StationElevationsOnLandAreRead) {
  for (const char* elevation : {"10000.", "9990.0", "8849.0", "-430.0", "-1000."}) {
    SCOPED_TRACE(elevation);
    EXPECT_TRUE(read_lines(with_line(3, station_line("  ELEV [m] =", elevation))));
    EXPECT_EQ(s->wgn_elevation(2), std::strtof(elevation, nullptr));
    s->units.close(103);
  }
}

// Statistics that are each possible but impossible together: the month's rain on too few wet
// days, a dew point far above the month's air. January: 80 mm (line 9) with p(wet | dry)
// 0.0001 and p(wet | wet) 0.5 makes 31 x 0.0001 / 0.5001 = 0.0061988 wet days, a wet day of
// 12906 mm; with 0.001 it is 31 x 0.001 / 0.501 = 0.061876 days, 1292.9 mm. March has no
// usable persistence (both 0) and no wet days on line 14, so 0.1 day: 1001 mm make a wet day
// of 10010 mm, 999 mm one of 9990 mm. December's air averages (-2 - 11) / 2 = -6.5 deg C, at
// which the vapour pressure is exp((16.78 x -6.5 - 116.9) / 230.8) = 0.37568 kPa; a dew point
// of 2 deg C (the fixture's) holds exp(-83.34 / 239.3) = 0.70597 kPa, 1.879 times that, and
// one of 5 deg C exp(-32.999 / 242.3) = 0.87268 kPa, 2.323 times: more than twice saturation.
TEST_F(WgnFile, StatisticsThatContradictEachOtherStopTheRun) {
  struct Case {
    const char* name;
    std::vector<std::string> file;
    // The message's start, a part of it and its end; all empty: the file is read.
    std::string starts, holds, ends;
  };
  const std::string too_wet = "mm on average, more than the 10000 mm any day brings";
  const Case cases[] = {
      {"a month's rain on a few hundredths of a day",
       with_line(12, with_field(lines[11], 1, ".0001")),
       "station.wgn line 9, columns 1-6: the mean precipitation of month 1, 80 mm, falls on "
       "0.0061",
       " days with precipitation (from the wet-day probabilities of lines 12 and 13): a wet day "
       "of 1290",
       too_wet},
      {"the same rain on ten times the days", with_line(12, with_field(lines[11], 1, ".001")), "",
       "", ""},
      {"a month's rain on the least wet days of line 14",
       with_line(9, with_field(lines[8], 3, "1001.0")),
       "station.wgn line 9, columns 13-18: the mean precipitation of month 3, 1001 mm, falls on "
       "0.1 days with precipitation (line 14): a wet day of 100",
       "", too_wet},
      {"a little less rain there", with_line(9, with_field(lines[8], 3, "999.0")), "", "", ""},
      {"a dew point twice saturation", with_line(17, with_field(lines[16], 12, "5.00")),
       "station.wgn line 17, columns 67-72: the mean dew point of month 12, 5 deg C, makes a "
       "mean relative humidity of 2.32",
       "", " at the month's mean air temperature -6.5 deg C (lines 5 and 6); at most 2 can be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->wgn_latitude(2) = 0.0f;  // what a file read before stored
    s->sol_temp.fill(99.0f);
    if (c.starts.empty()) {
      EXPECT_TRUE(read_lines(c.file));
      s->units.close(103);
      continue;
    }
    const std::string message = testing::fatal_message([&] { read_lines(c.file); });
    EXPECT_EQ(message.substr(0, c.starts.size()), c.starts);
    EXPECT_NE(message.find(c.holds), std::string::npos) << message;
    ASSERT_GE(message.size(), c.ends.size());
    EXPECT_EQ(message.substr(message.size() - c.ends.size()), c.ends);
    // Nothing is stored from a file that stops the run.
    EXPECT_EQ(s->wgn_latitude(2), 0.0f);
    EXPECT_EQ(s->sol_temp(1, 2), 99.0f);
    s->units.close(103);
  }
}

TEST_F(WgnFile, ElementsOutsideTheStateStopTheRunBeforeAnythingIsStored) {
  struct Case {
    const char* name;
    integer sub, hru_count, sub_hru_count;
    bool seeds;
    std::string message;
  };
  const Case cases[] = {
      {"subbasin 0", 0, 0, 0, true,
       "station.wgn: subbasin number 0 lies outside 1 to 4, the subbasins the model state has "
       "room for"},
      {"subbasin beyond the tables", 5, 0, 0, true,
       "station.wgn: subbasin number 5 lies outside 1 to 4, the subbasins the model state has "
       "room for"},
      {"HRUs beyond the tables", 2, 2, 2, true,
       "station.wgn: the HRUs 3 to 4 of subbasin 2 lie beyond the 3 HRUs the model state has "
       "room for"},
      {"no seeds set", 2, 0, 1, false,
       "station.wgn: the random-number seed table holds no rain-amount stream for subbasin 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->hru_count = c.hru_count;
    if (c.sub >= 1 && c.sub <= 4) s->sub_hru_count(c.sub) = c.sub_hru_count;
    if (!c.seeds) s->hru_rand_seed.fill(0);
    const std::string message = testing::fatal_message([&] { read_lines(lines, c.sub); });
    EXPECT_EQ(message, c.message);
    for (integer sub = 1; sub <= 4; ++sub) {
      EXPECT_EQ(s->wgn_latitude(sub), 0.0f);
      EXPECT_EQ(s->sub_tmean_annual(sub), 0.0f);
    }
    for (integer j = 1; j <= 3; ++j) EXPECT_EQ(s->hru_sw_init_frac(j), 99.0f);
    s->units.close(103);
  }
}

TEST_F(WgnFile, ExampleBasinStationsArePlausibleCentralIowaStatistics) {
  const std::filesystem::path basin = std::filesystem::path(VORN_SOURCE_DIR) / "examples" / "basin";
  for (const char* name : {"s0001.wgn", "s0002.wgn", "s0003.wgn", "s0004.wgn"}) {
    SCOPED_TRACE(name);
    s->sub_latitude(2) = 0.0f;
    s->sub_precip_region(2) = 1;
    s->sub_heat_units_annual(2) = 0.0f;
    testing::open_input_std(*s);
    const std::vector<std::string> l = testing::file_lines(basin / name);
    ASSERT_EQ(l.size(), 18u);
    EXPECT_TRUE(read_lines(l));
    EXPECT_EQ(warnings(), "");
    const ModelState& m = *s;
    // Ames: 42 degrees north, about 850 mm and 9 deg C a year, some 100 wet days, some
    // 3900 degree-days above 0 deg C.
    EXPECT_NEAR(m.sub_latitude(2), 42.0, 0.5);
    EXPECT_EQ(m.sub_precip_region(2), 2);
    EXPECT_NEAR(m.sub_tmean_annual(2), 9.0, 1.5);
    EXPECT_NEAR(m.sub_precip_days_yr(2), 105.0, 15.0);
    EXPECT_NEAR(m.sub_heat_units_annual(2), 3900.0, 300.0);
    for (int mo = 1; mo <= 12; ++mo) {
      SCOPED_TRACE("month " + std::to_string(mo));
      // Mean dew point below mean air temperature; the Markov chain's wet days agree with
      // the station's count of line 14 within a day.
      EXPECT_LT(m.wgn_dewpoint(mo, 2), (m.wgn_tmax_mean(mo, 2) + m.wgn_tmin_mean(mo, 2)) / 2);
      const float days = static_cast<float>(m.month_cum_days(mo + 1) - m.month_cum_days(mo));
      const float markov_days = m.wgn_wet_prob(3, mo, 2) * days;
      const float station_days = std::stof(l[13].substr(static_cast<std::size_t>(6 * mo - 6), 6));
      EXPECT_NEAR(markov_days, station_days, 1.0);
      // Half-hour fractions inside the bounds, not pinned to them.
      EXPECT_GT(m.wgn_halfhr_alpha(mo, 2), 0.1f);
      EXPECT_LT(m.wgn_halfhr_alpha(mo, 2), 0.6f);
      EXPECT_NEAR(m.wgn_precip_adj(mo, 2), 1.0, 0.1);
    }
  }
}

}  // namespace
}  // namespace vorn
