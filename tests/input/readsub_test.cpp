// The subbasin file: its values, defaults and messages, the numbering of its HRUs over the
// subbasins of a basin, the files it names, and its agreement with the sizing pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "input/sizing.hpp"
#include "state/model_state.hpp"
#include "tests/input/subhru_support.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;
using namespace testing::subhru;

// Days with precipitation per year of station.wgn: wet-day probabilities 0.2 after a dry
// and 0.5 after a wet day in every month give 0.2 / 0.7 of the 366 days of the generator's
// calendar.
constexpr float kStationWetDays = 366.0f * 0.2f / 0.7f;

class SubbasinFile : public SubhruFileTest {
 protected:
  void SetUp() override {
    SubhruFileTest::SetUp();
    // GIS codes of the two subbasin commands, and the wet days a weather-generator reader
    // derives from station.wgn (preset, so that the lapse rate does not wait for it).
    s_->sub_gis_code(1) = 101;
    s_->sub_gis_code(2) = 202;
    s_->sub_precip_days_yr(1) = kStationWetDays;
    s_->sub_precip_days_yr(2) = kStationWetDays;
  }

  // Reads a subbasin file as the configuration reader does for a subbasin command: the file
  // on unit 101, the subbasin number in sim_day, the HRUs counted afterwards.
  void read(const std::string& file, integer number) {
    s_->units.open_read(101, file);
    s_->sim_day = number;
    readsub(*s_);
    s_->units.close(101);
    s_->hru_count += s_->sub_hru_count(number);
  }
  std::string stop(const std::string& file, integer number = 1) {
    return fatal_message([&] { read(file, number); });
  }
};

// first.sub: a pothole HRU (line 56) and two ordinary HRU lines; second.sub: a second
// special HRU (line 58) and one ordinary line. The special lines come first in the
// numbering, each subbasin's HRUs follow the ones read before, and each HRU's five files
// are the ones named on its own line.
TEST_F(SubbasinFile, NumbersHrusOverTwoSubbasinsAndReadsTheFilesOfEachLine) {
  read("first.sub", 1);
  read("second.sub", 2);

  EXPECT_EQ(s_->hru_count, 5);
  EXPECT_EQ(s_->sub_hru_count(1), 3);
  EXPECT_EQ(s_->sub_hru_count(2), 2);
  EXPECT_EQ(s_->sub_first_hru(1), 1);
  EXPECT_EQ(s_->sub_first_hru(2), 4);

  struct Hru {
    const char* file;
    integer subbasin;
    integer pothole;  // hru_pothole_hru
    integer gis_code;
    double slope;     // line 4 of the HRU general file: which file the HRU got
    double revap;     // line 7 of the groundwater file
    double area_km2;  // subbasin area x fraction
  };
  const Hru expected[] = {
      {"pot.hru (line 56)", 1, 1, 101, 0.005, 0.02, 12.5 * 0.1},
      {"crop.hru (line 62)", 1, 1, 101, 0.012, 0.05, 12.5 * 0.6},
      {"grass.hru (line 63)", 1, 1, 101, 0.06, 0.15, 12.5 * 0.3},
      // Subbasin 2 gives no area: its default of 1 km2 is the area its HRUs share.
      {"wet.hru (line 58)", 2, 0, 202, 0.003, 0.2, 1.0 * 0.4},
      {"field.hru (line 62)", 2, 0, 202, 0.04, 0.08, 1.0 * 0.6},
  };
  for (integer h = 1; h <= 5; ++h) {
    const Hru& e = expected[h - 1];
    SCOPED_TRACE(std::string("HRU ") + std::to_string(h) + ", " + e.file);
    EXPECT_EQ(s_->hru_subbasin(h), e.subbasin);
    EXPECT_EQ(s_->hru_pothole_hru(h), e.pothole);
    EXPECT_EQ(s_->hru_gis_code(h), e.gis_code);
    expect_values({{"hru_slope", s_->hru_slope(h), e.slope},
                   {"hru_revap_coef", s_->hru_revap_coef(h), e.revap},
                   {"hru_area_km2", s_->hru_area_km2(h), e.area_km2},
                   {"hru_area_ha", s_->hru_area_ha(h), e.area_km2 * 100.0}});
  }
  // The pothole holds 50 mm over its 125 ha; wet.hru's lines 19-23 hold numbers too, but
  // HRU 4 is no pothole and keeps none of them.
  expect_values({{"pot_volume(1)", s_->pot_volume(1), 50.0 * 10.0 * 125.0},
                 {"pot_volume(4)", s_->pot_volume(4), 0.0},
                 {"pot_volume_max(4)", s_->pot_volume_max(4), 0.0}});
  // Each reach keeps the revap coefficient of its subbasin's last HRU line.
  expect_values({{"ch_bank_revap_coef(1)", s_->ch_bank_revap_coef(1), 0.15},
                 {"ch_bank_revap_coef(2)", s_->ch_bank_revap_coef(2), 0.08},
                 {"bsn_area_km2", s_->bsn_area_km2, 12.5 + 1.0}});
  // Nothing is left open for the next subbasin.
  for (UnitId unit = 101; unit <= 110; ++unit) EXPECT_FALSE(s_->units.is_open(unit)) << unit;
}

TEST_F(SubbasinFile, StoresTheValuesOfItsLinesAndCopiesTheHeldOnesToItsHrus) {
  read("first.sub", 1);
  const ModelState& s = *s_;
  std::vector<Expected> values = {
      {"sub_area_km2", s.sub_area_km2(1), 12.5},
      {"sub_hargreaves_coef", s.sub_hargreaves_coef(1), 0.0019},
      {"sub_latitude", s.sub_latitude(1), 41.75},
      {"sub_elevation", s.sub_elevation(1), 320.0},
      {"sub_precip_gauge", s.sub_precip_gauge(1), 2},
      {"sub_temp_gauge", s.sub_temp_gauge(1), 1},
      {"sub_solar_gauge", s.sub_solar_gauge(1), 3},
      {"sub_humid_gauge", s.sub_humid_gauge(1), 1},
      {"sub_wind_gauge", s.sub_wind_gauge(1), 2},
      {"sub_fcst_region", s.sub_fcst_region(1), 2},
      {"sub_temp_lapse", s.sub_temp_lapse(1), -6.0},
      // 30 mm per km spread over the days with precipitation of the year.
      {"sub_precip_lapse", s.sub_precip_lapse(1), 30.0 / (366.0 * 0.2 / 0.7)},
      {"ch_slope(1, 1)", s.ch_slope(1, 1), 0.008},
      {"ch_width(1, 1)", s.ch_width(1, 1), 2.5},
      {"ch_hyd_cond(1, 1)", s.ch_hyd_cond(1, 1), 0.4},
      {"ch_manning_n(1, 1)", s.ch_manning_n(1, 1), 0.045},
      {"sub_co2", s.sub_co2(1), 380.0},
  };
  const double band_elev[10] = {280, 300, 320, 340, 360, 0, 0, 0, 0, 0};
  const double band_frac[10] = {0.1, 0.2, 0.4, 0.2, 0.1, 0, 0, 0, 0, 0};
  const double band_snow[10] = {5, 10, 15, 20, 25, 0, 0, 0, 0, 0};
  for (int b = 1; b <= 10; ++b) {
    const std::string band = "(" + std::to_string(b) + ")";
    values.push_back({"sub_band_elev" + band, s.sub_band_elev(b, 1), band_elev[b - 1]});
    values.push_back({"sub_band_frac" + band, s.sub_band_frac(b, 1), band_frac[b - 1]});
    for (integer h = 1; h <= 3; ++h)
      values.push_back({"hru_band_snow" + band + " of HRU " + std::to_string(h),
                        s.hru_band_snow(b, h), band_snow[b - 1]});
  }
  for (int m = 1; m <= 12; ++m) {
    const std::string month = "(1, " + std::to_string(m) + ")";
    values.push_back({"sub_cc_precip_pct" + month, s.sub_cc_precip_pct(1, m), m});
    values.push_back({"sub_cc_temp_add" + month, s.sub_cc_temp_add(1, m), 0.1 * m});
    values.push_back({"sub_cc_rad_add" + month, s.sub_cc_rad_add(1, m), 0.1 * (m - 6)});
    values.push_back({"sub_cc_humid_add" + month, s.sub_cc_humid_add(1, m),
                      m <= 6 ? 0.01 * m : -0.01 * (m - 6)});
  }
  for (integer h = 1; h <= 3; ++h) {
    values.push_back({"hru_snow_water of HRU " + std::to_string(h), s.hru_snow_water(h), 12.0});
    values.push_back(
        {"hru_trib_ch_length of HRU " + std::to_string(h), s.hru_trib_ch_length(h), 3.5});
  }
  expect_values(values);
}

TEST_F(SubbasinFile, ValuesNotGivenTakeTheirDefaults) {
  // second.sub gives none of them.
  read("second.sub", 2);
  expect_values({{"sub_area_km2", s_->sub_area_km2(2), 1.0},
                 {"sub_hargreaves_coef", s_->sub_hargreaves_coef(2), 0.0023},
                 {"sub_fcst_region", s_->sub_fcst_region(2), 1},
                 {"sub_co2", s_->sub_co2(2), 330.0},
                 {"ch_slope(1, 2)", s_->ch_slope(1, 2), 0.0001},
                 {"ch_manning_n(1, 2)", s_->ch_manning_n(1, 2), 0.05}});

  // One line of first.sub at a time: the edge of each default, and fixed-column fields
  // written without a decimal point.
  struct Case {
    int line;
    std::string text;
    std::function<double(const ModelState&)> value;
    double expected;
  };
  const Case cases[] = {
      {3, "      23", [](const ModelState& s) { return s.sub_hargreaves_coef(1); }, 0.0023},
      {3, "5.0e-7", [](const ModelState& s) { return s.sub_hargreaves_coef(1); }, 0.0023},
      {3, "0.000001", [](const ModelState& s) { return s.sub_hargreaves_coef(1); }, 0.000001},
      {16, "    1500", [](const ModelState& s) { return s.sub_band_elev(1, 1); }, 1.5},
      {2, "-3.0", [](const ModelState& s) { return s.sub_area_km2(1); }, 1.0},
      // The HRUs' areas are shares of the defaulted area, not of the -3 km2 read.
      {2, "-3.0", [](const ModelState& s) { return s.hru_area_km2(2); }, 0.6},
      {2, "0", [](const ModelState& s) { return s.bsn_area_km2; }, 1.0},
      {13, "-4", [](const ModelState& s) { return s.sub_fcst_region(1); }, 1},
      {35, "-1.0", [](const ModelState& s) { return s.sub_co2(1); }, 330.0},
      {26, "-0.01", [](const ModelState& s) { return s.ch_slope(1, 1); }, 0.0001},
      {29, "0", [](const ModelState& s) { return s.ch_manning_n(1, 1); }, 0.05},
      {29, "0.001", [](const ModelState& s) { return s.ch_manning_n(1, 1); }, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
    TempBasinDir dir;
    copy_subhru_fixtures();
    s_ = subhru_state();
    edit_line("first.sub", c.line, c.text);
    read("first.sub", 1);
    expect_values({{"value", c.value(*s_), c.expected}});
  }
}

// An area of 0 or less is no drainage area: 1 km2 is used, and input.std says so once.
TEST_F(SubbasinFile, AreaNotGivenIsOneSquareKilometreAndReported) {
  struct Case {
    const char* area;  // line 2
    const char* warning;
  };
  const Case cases[] = {
      {"-3.0",
       " WARNING: first.sub line 2: a drainage area of -3 km2 gives subbasin 1 no area; 1 km2 is "
       "used\n"},
      {"0",
       " WARNING: first.sub line 2: a drainage area of 0 km2 gives subbasin 1 no area; 1 km2 is "
       "used\n"},
      {"0.5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("line 2 \"") + c.area + "\"");
    TempBasinDir dir;
    copy_subhru_fixtures();
    s_ = subhru_state();
    open_input_std(*s_);
    edit_line("first.sub", 2, c.area);
    read("first.sub", 1);
    EXPECT_EQ(s_->sub_area_km2(1), c.warning[0] != '\0' ? 1.0f : 0.5f);
    const std::string text = input_std_text(*s_);
    EXPECT_EQ(text.substr(0, std::string(c.warning).size()), c.warning);
    EXPECT_EQ(text.find("drainage area", std::string(c.warning).size()), std::string::npos);
  }
}

// Negative snow water or bed conductivity would be negative water in the balances: the run
// stops. A negative value with a default takes it, and is told.
TEST_F(SubbasinFile, NegativeValues) {
  struct Case {
    int line;
    const char* text;
    std::string stop;     // empty: the file is read
    std::string warning;  // what input.std holds then
  };
  const Case cases[] = {
      {20, "   0.000  -5.000",
       "first.sub line 20: expected an initial snow water of 0 or more (mm) for band 2, found "
       "\"-5\"",
       ""},
      {23, "-10",
       "first.sub line 23: expected an initial snow water of 0 or more (mm), found "
       "\"-10\"",
       ""},
      {28, "-0.5",
       "first.sub line 28: expected a hydraulic conductivity of the tributary channel "
       "bed of 0 or more (mm/h), found \"-0.5\"",
       ""},
      {27, "-99",
       "first.sub line 27: expected a tributary channel width of 0 or more (m), found "
       "\"-99\"",
       ""},
      {26, "-0.01", "",
       " WARNING: first.sub line 26: the tributary channel slope -0.01 is "
       "negative; 0.0001 is used\n"},
      {35, "-1.0", "",
       " WARNING: first.sub line 35: the CO2 concentration (ppmv) -1 is negative; "
       "330 is used\n"},
      {3, "  -0.002", "",
       " WARNING: first.sub line 3: the Hargreaves coefficient -0.002 is "
       "negative; 0.0023 is used\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
    TempBasinDir dir;
    copy_subhru_fixtures();
    s_ = subhru_state();
    open_input_std(*s_);
    edit_line("first.sub", c.line, c.text);
    if (!c.stop.empty()) {
      EXPECT_EQ(stop("first.sub"), c.stop);
      continue;
    }
    read("first.sub", 1);
    const std::string text = input_std_text(*s_);
    EXPECT_EQ(text.substr(0, c.warning.size()), c.warning);
    EXPECT_EQ(text.find("is negative", c.warning.size()), std::string::npos) << text;
  }
}

// Values that enter the day's weather and physics as read have bounds no basin comes near:
// a mean elevation of -1000 to 10000 m (and so a band's elevation), band fractions of -1 to 1, a
// bed conductivity up to 1e7 mm/h, a tributary channel width up to 100 km (1e5 m, wider than any
// river in flood) and length up to 10000 km, CO2 up to 1e6 ppmv, monthly rises of rain up to 1000 %
// and of radiation up to 150 MJ/m2/day, a temperature change within 50 deg C either way. A cut of
// rain or radiation beyond all of it leaves none (the day's own bounds), and a humidity change
// keeps the day's humidity within 0.01 to 0.99 whatever its size: those are read as written.
TEST_F(SubbasinFile, ValuesBeyondAnyBasinStopTheRun) {
  struct Case {
    int line;
    const char* text;
    std::string stop;  // empty: the file is read, the value kept
    std::function<double(const ModelState&)> value;
    double expected;
  };
  const auto none = [](const ModelState&) { return 0.0; };
  const std::string kBandElevationHarm =
      ": no land lies there, and the lapse rates would shift the band's temperature and "
      "precipitation beyond any weather";
  const std::string kBandFractionHarm =
      ": a band holds a share of the subbasin's area (a negative fraction ends the bands in "
      "use), and its weather and snow are weighted by it";
  const Case cases[] = {
      {6, "10001",
       "first.sub line 6: expected a mean elevation of the subbasin between -1000 "
       "and 10000 (m), found \"10001\"",
       none, 0},
      {6, "-1001",
       "first.sub line 6: expected a mean elevation of the subbasin between -1000 "
       "and 10000 (m), found \"-1001\"",
       none, 0},
      {6, "8849", "", [](const ModelState& s) { return s.sub_elevation(1); }, 8849},
      {6, "-430", "", [](const ModelState& s) { return s.sub_elevation(1); }, -430},
      {28, "2e7",
       "first.sub line 28: expected a hydraulic conductivity of the tributary channel "
       "bed between 0 and 1e+07 (mm/h), found \"2e+07\"",
       none, 0},
      {28, "1e7", "", [](const ModelState& s) { return s.ch_hyd_cond(1, 1); }, 1e7},
      {27, "100001",
       "first.sub line 27: expected a tributary channel width between 0 and 1e+05 (m), "
       "found \"100001\"",
       none, 0},
      {27, "3.4e38",
       "first.sub line 27: expected a tributary channel width between 0 and 1e+05 (m), "
       "found \"3.4e+38\"",
       none, 0},
      {27, "1e5", "", [](const ModelState& s) { return s.ch_width(1, 1); }, 1e5},
      // The tributary is no longer than a main channel, 10000 km (the Nile runs 6650 km): one
      // of 3.4e38 km gave a time of concentration whose sub-daily rain had a peak intensity of
      // 0, which the storm's duration divided. The bound, 0.999 of it and the least positive
      // real are copied to the subbasin's HRUs.
      {25, "10000.001",
       "first.sub line 25: expected a tributary channel length of at most 10000 (km), found "
       "\"10000.001\"",
       none, 0},
      {25, "3.4e38",
       "first.sub line 25: expected a tributary channel length of at most 10000 (km), found "
       "\"3.4e+38\"",
       none, 0},
      {25, "10000", "", [](const ModelState& s) { return s.hru_trib_ch_length(1); }, 10000},
      {25, "9990", "", [](const ModelState& s) { return s.hru_trib_ch_length(1); }, 9990},
      {25, "1e-45", "", [](const ModelState& s) { return s.hru_trib_ch_length(1); },
       std::strtof("1e-45", nullptr)},
      {35, "2e6",
       "first.sub line 35: expected a CO2 concentration of at most 1e+06 (ppmv), "
       "found \"2e+06\"",
       none, 0},
      {35, "1e6", "", [](const ModelState& s) { return s.sub_co2(1); }, 1e6},
      // The drainage area multiplies every flow and load of the subbasin: the largest river
      // basin drains 7e6 km2, and 1e7 km2 is the most; 10000001 is the next real above it. The
      // lapse rates shift the bands' rain (mm/km, the file's yearly value, then per wet day)
      // and temperature (deg C/km) by their height.
      {2, "1e20",
       "first.sub line 2: expected a drainage area of the subbasin of at most 1e+07 (km2), "
       "found \"1e+20\"",
       none, 0},
      {2, "10000001",
       "first.sub line 2: expected a drainage area of the subbasin of at most 1e+07 (km2), "
       "found \"10000001\"",
       none, 0},
      {2, "1.5e8",
       "first.sub line 2: expected a drainage area of the subbasin of at most 1e+07 (km2), "
       "found \"1.5e+08\"",
       none, 0},
      {2, "1e7", "", [](const ModelState& s) { return s.sub_area_km2(1); }, 1e7},
      {2, "9990000", "", [](const ModelState& s) { return s.sub_area_km2(1); }, 9.99e6},
      // A latitude lies within 90 degrees of the equator (below 0.0001 the weather
      // generator's is taken).
      {5, "1e30",
       "first.sub line 5: expected a latitude of the subbasin of at most 90 (degrees), found "
       "\"1e+30\"",
       none, 0},
      {5, "90.01",
       "first.sub line 5: expected a latitude of the subbasin of at most 90 (degrees), found "
       "\"90.01\"",
       none, 0},
      {5, "90", "", [](const ModelState& s) { return s.sub_latitude(1); }, 90},
      {21, "1e8",
       "first.sub line 21: expected a precipitation lapse rate between -10000 and 10000 "
       "(mm/km), found \"1e+08\"",
       none, 0},
      {21, "-10001",
       "first.sub line 21: expected a precipitation lapse rate between -10000 and 10000 "
       "(mm/km), found \"-10001\"",
       none, 0},
      {21, "-10000", "", [](const ModelState& s) { return s.sub_precip_lapse(1); },
       -10000.0 / kStationWetDays},
      {21, "10000", "", [](const ModelState& s) { return s.sub_precip_lapse(1); },
       10000.0 / kStationWetDays},
      {22, "1e6",
       "first.sub line 22: expected a temperature lapse rate between -50 and 50 (deg C/km), "
       "found \"1e+06\"",
       none, 0},
      {22, "-1e30",
       "first.sub line 22: expected a temperature lapse rate between -50 and 50 (deg C/km), "
       "found \"-1e+30\"",
       none, 0},
      {22, "50.01",
       "first.sub line 22: expected a temperature lapse rate between -50 and 50 (deg C/km), "
       "found \"50.01\"",
       none, 0},
      {22, "-50", "", [](const ModelState& s) { return s.sub_temp_lapse(1); }, -50},
      {22, "50", "", [](const ModelState& s) { return s.sub_temp_lapse(1); }, 50},
      {37, "1001.000",
       "first.sub line 37, columns 1-8: expected a rainfall adjustment of month "
       "1 of at most 1000 (%), found 1001",
       none, 0},
      {39, "   7.000   8.000   9.000  10.000  11.0003.4e38",
       "first.sub line 39, columns 41-48: expected a rainfall adjustment of month 12 of at most "
       "1000 (%), found 3.4e+38",
       none, 0},
      {37, "1000.000", "", [](const ModelState& s) { return s.sub_cc_precip_pct(1, 1); }, 1000},
      {37, "-3.4e38", "", [](const ModelState& s) { return s.sub_cc_precip_pct(1, 1); }, -3.4e38},
      {41, "   0.100  51.000",
       "first.sub line 41, columns 9-16: expected a temperature "
       "adjustment of month 2 between -50 and 50 (deg C), found 51",
       none, 0},
      {43, " -50.001",
       "first.sub line 43, columns 1-8: expected a temperature adjustment of "
       "month 7 between -50 and 50 (deg C), found -50.001",
       none, 0},
      {43, " -50.000", "", [](const ModelState& s) { return s.sub_cc_temp_add(1, 7); }, -50},
      {45, " 151.000",
       "first.sub line 45, columns 1-8: expected a radiation adjustment of month "
       "1 of at most 150 (MJ/m2/day), found 151",
       none, 0},
      {47, "-500.000", "", [](const ModelState& s) { return s.sub_cc_rad_add(1, 7); }, -500},
      {49, "3.4e38", "", [](const ModelState& s) { return s.sub_cc_humid_add(1, 1); }, 3.4e38},
      // A band lies where a mean elevation may; the lapse rates shift its weather by its
      // height. Its fraction is a share of the subbasin's area, a negative one ending the bands
      // in use: beyond -1 to 1 the sum of the fractions could overflow (two of -3.4e38), and a
      // band of 99999 times the area carried the water past any flow. Each stop names the
      // band's columns.
      {16, " 280.000-1000.01",
       "first.sub line 16, columns 9-16: the elevation of band 2 (m) is -1000.01, outside -1000 "
       "to 10000" +
           kBandElevationHarm,
       none, 0},
      {16, " 280.00010000.01",
       "first.sub line 16, columns 9-16: the elevation of band 2 (m) is 10000.01, outside -1000 "
       "to 10000" +
           kBandElevationHarm,
       none, 0},
      {16, " 280.000 300.000 320.000 340.000 360.000   0.000   0.000   0.000   0.000  -1e30",
       "first.sub line 16, columns 73-80: the elevation of band 10 (m) is -1e+27, outside -1000 "
       "to 10000" +
           kBandElevationHarm,
       none, 0},
      {16, " 280.000-1000.00", "", [](const ModelState& s) { return s.sub_band_elev(2, 1); },
       -1000},
      {16, " 280.00010000.00", "", [](const ModelState& s) { return s.sub_band_elev(2, 1); },
       10000},
      {18, "99999999",
       "first.sub line 18, columns 1-8: the area fraction of band 1 is 1e+05, outside -1 to 1" +
           kBandFractionHarm,
       none, 0},
      {18, "   0.100   1.001",
       "first.sub line 18, columns 9-16: the area fraction of band 2 is 1.001, outside -1 to 1" +
           kBandFractionHarm,
       none, 0},
      {18, "   0.500   0.500 -3.4e38 -3.4e38",
       "first.sub line 18, columns 17-24: the area fraction of band 3 is -3.4e+38, outside -1 "
       "to 1" +
           kBandFractionHarm,
       none, 0},
      {18, "   0.500   0.500  -1.001",
       "first.sub line 18, columns 17-24: the area fraction of band 3 is -1.001, outside -1 to "
       "1" +
           kBandFractionHarm,
       none, 0},
      // A whole subbasin in one band, and a band that ends the bands in use.
      {18, "   1.000", "", [](const ModelState& s) { return s.sub_band_frac(1, 1); }, 1},
      {18, "   0.500   0.500  -1.000  -1.000", "",
       [](const ModelState& s) { return s.sub_band_frac(3, 1); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
    TempBasinDir dir;
    copy_subhru_fixtures();
    s_ = subhru_state();
    edit_line("first.sub", c.line, c.text);
    if (!c.stop.empty()) {
      EXPECT_EQ(stop("first.sub"), c.stop);
      continue;
    }
    read("first.sub", 1);
    EXPECT_NEAR(c.value(*s_), c.expected, std::fabs(c.expected) * 1e-6);
  }
}

// From the forecast date the subbasin's humidity is drawn from its own dew points under its
// forecast region's temperatures. station.wgn gives January a mean dew point of -10.5 deg C,
// whose saturation vapour pressure is exp((16.78 x -10.5 - 116.9) / 226.8) = 0.2746 kPa: a
// forecast January of -25 deg C (0.07995 kPa) makes a mean humidity of 3.43, beyond the 2 any
// air holds, which would overflow the humidity generator; -15 deg C (0.1905 kPa) makes 1.44.
TEST_F(SubbasinFile, ForecastTooColdForTheDewPointsStops) {
  struct Case {
    float january;  // the forecast mean air temperature, deg C
    bool stops;
  };
  for (const Case c : {Case{-25.0f, true}, Case{-15.0f, false}}) {
    SCOPED_TRACE(c.january);
    TempBasinDir dir;
    copy_subhru_fixtures();
    s_ = subhru_state();
    open_input_std(*s_);
    s_->forecast_start_year = 2001;
    s_->forecast_start_day = 30;
    // first.sub's forecast region is 2.
    s_->fcst_region_read.allocate(s_->fcst_tmax_mean.extent(2));
    s_->fcst_region_read(2) = 1;
    for (integer m = 1; m <= 12; ++m) {
      const float t = m == 1 ? c.january : 20.0f;
      s_->fcst_tmax_mean(m, 2) = t;
      s_->fcst_tmin_mean(m, 2) = t;
    }
    if (!c.stops) {
      read("first.sub", 1);
      EXPECT_EQ(s_->wgn_dewpoint(1, 1), -10.5f);
      continue;
    }
    const std::string message = stop("first.sub");
    for (const char* part :
         {"first.sub line 12: the mean dew point of month 1 in the weather-generator file "
          "station.wgn (its line 17), -10.5 deg C, makes a mean relative humidity of 3.43",
          "at the mean air temperature -25 deg C of forecast region 2", "at most 2 can be"})
      EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
  }
}

TEST_F(SubbasinFile, BandFractionsThatCoverPartOfTheSubbasinAreReported) {
  const std::string message =
      "ERROR: Elevation Band Fractions in Subbasin    2 do not add up to 100% of subbasin area!\n";
  struct Case {
    const char* fractions;  // line 18
    bool reported;
  };
  const Case cases[] = {
      {"   0.300   0.300   0.300", true},
      {"   0.985", true},
      {"   0.990", false},
      {"   0.500   0.500", false},
      {"   0.600   0.600", false},
      {"", false},          // no bands
      {" 0.00001", false},  // 1e-5: still no bands
      {"  .00002", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("line 18 \"") + c.fractions + "\"");
    TempBasinDir dir;
    copy_subhru_fixtures();
    s_ = subhru_state();
    open_input_std(*s_);
    edit_line("second.sub", 18, c.fractions);
    read("second.sub", 2);
    // second.sub gives no area: its default is reported before the bands are summed.
    EXPECT_EQ(input_std_text(*s_),
              " WARNING: second.sub line 2: a drainage area of 0 km2 gives subbasin 2 no area; "
              "1 km2 is used\n" +
                  std::string(c.reported ? message : ""));
  }
}

// A subbasin without HRUs numbers none and leaves sub_first_hru at 0: no HRU is written,
// HRU 0 is never indexed (the checked build stops on it) and the subbasin's own files are
// still read.
TEST_F(SubbasinFile, SubbasinWithoutHrus) {
  edit_line("first.sub", 53, "0");
  edit_line("first.sub", 56, "");
  edit_line("first.sub", 62, std::vector<std::string>{});
  edit_line("first.sub", 62, std::vector<std::string>{});
  read("second.sub", 2);
  read("first.sub", 1);
  EXPECT_EQ(s_->sub_hru_count(1), 0);
  EXPECT_EQ(s_->sub_first_hru(1), 0);
  EXPECT_EQ(s_->hru_count, 2);
  for (integer h = 3; h <= 5; ++h) EXPECT_EQ(s_->hru_subbasin(h), 0) << "HRU " << h;
  expect_values({{"sub_area_km2", s_->sub_area_km2(1), 12.5},
                 {"bsn_area_km2", s_->bsn_area_km2, 13.5},
                 {"sub_precip_lapse", s_->sub_precip_lapse(1), 30.0 / (366.0 * 0.2 / 0.7)}});
  // Only second.sub's missing area is told.
  EXPECT_EQ(input_std_text(*s_),
            " WARNING: second.sub line 2: a drainage area of 0 km2 gives subbasin 2 no area; 1 "
            "km2 is used\n");
  // The weather generator's statistics of station.wgn are read all the same.
  expect_values({{"wgn_latitude", s_->wgn_latitude(1), 42.0},
                 {"wgn_tmax_mean(1, 1)", s_->wgn_tmax_mean(1, 1), -2.5},
                 {"sub_precip_days_yr", s_->sub_precip_days_yr(1), 366.0 * 0.2 / 0.7}});
  // A file the subbasin names is still required: it is opened whatever the count.
  edit_line("first.sub", 12, "nowhere.wgn");
  EXPECT_NE(stop("first.sub")
                .find("first.sub line 12, columns 1-13: the weather generator "
                      "file \"nowhere.wgn\" does not exist"),
            std::string::npos);
}

// The count of line 53 and the HRU lines must agree: an HRU beyond the count would take a
// number of the next subbasin, and a count beyond the lines would leave HRUs unread.
TEST_F(SubbasinFile, CountsThatDisagreeWithTheHruLinesStopTheRun) {
  const std::string wet_line = "wet.hru      fallow.mgt   loam.sol     loam.chm     wet.gw";
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> edits;
    std::string message;
  };
  const Case cases[] = {
      {"a second special HRU beyond a count of 1",
       {{53, "1"}, {58, wet_line}},
       "first.sub line 58: this special HRU would be HRU 2 of subbasin 1, but line 53 gives "
       "the subbasin 1 HRUs; an HRU beyond them would take the number of the next subbasin's "
       "first HRU"},
      {"a pothole HRU beyond a count of 0",
       {{53, "0"}},
       "first.sub line 56: this special HRU would be HRU 1 of subbasin 1, but line 53 gives "
       "the subbasin 0 HRUs"},
      {"four HRUs announced, three listed",
       {{53, "4"}},
       "first.sub line 64: expected the file names of HRU 4 of the 4 HRUs that line 53 gives "
       "the subbasin, found the end of the file"},
      {"a blank line among the HRU lines",
       {{62, ""}},
       "first.sub line 62, columns 1-13: expected the name of the HRU general file, found "
       "blanks"},
      {"a negative count",
       {{53, "-1"}},
       "first.sub line 53: expected a number of HRUs of 0 or more, found -1"},
      {"more HRUs than the sizing pass counted",
       {{53, "6"}},
       "first.sub line 53: the 6 HRUs of subbasin 1 would be HRUs 1 to 6, beyond the 5 HRUs "
       "the sizing pass counted"},
      {"a count that is not an integer",
       {{53, "3.0"}},
       "first.sub line 53: expected an integer for the number of HRUs, special HRUs included, "
       "found \"3.0\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    copy_subhru_fixtures();
    s_ = subhru_state();
    for (const auto& [line, text] : c.edits) edit_line("first.sub", line, text);
    const std::string message = stop("first.sub");
    EXPECT_EQ(message.substr(0, c.message.size()), c.message);
  }
}

TEST_F(SubbasinFile, HruLinesBeyondTheCountAreReportedAndNotRead) {
  edit_line("first.sub", 53, "2");
  edit_line("first.sub", 64, "");  // a blank last line is no HRU line
  read("first.sub", 1);
  EXPECT_EQ(s_->hru_count, 2);
  EXPECT_EQ(s_->hru_subbasin(3), 0);
  EXPECT_EQ(input_std_text(*s_),
            " WARNING: first.sub line 63: 1 line follows the 2 HRUs that line 53 gives the "
            "subbasin; they are not read as HRUs\n");
}

// Every file the subbasin file names must exist: named but missing, it would be read as an
// empty file and its HRU or subbasin would run on starting values without a word. Only the
// soil chemistry, pond and water-use files may be left unnamed (their readers take no
// file as an empty one); second.sub leaves all three blank.
TEST_F(SubbasinFile, FilesThatDoNotExistStopTheRunNamingTheLineThatNamesThem) {
  read("second.sub", 2);
  EXPECT_EQ(s_->hru_count, 2);

  const std::string crop = "crop.hru     fallow.mgt   loam.sol     loam.chm     crop.gw";
  struct Case {
    int line;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {62, "nohru.hru    fallow.mgt   loam.sol     loam.chm     crop.gw",
       "first.sub line 62, columns 1-13: the HRU general file \"nohru.hru\" does not exist"},
      {62, "crop.hru     nomgt.mgt    loam.sol     loam.chm     crop.gw",
       "first.sub line 62, columns 14-26: the management file \"nomgt.mgt\" does not exist"},
      {62, "crop.hru     fallow.mgt   nosol.sol    loam.chm     crop.gw",
       "first.sub line 62, columns 27-39: the soil file \"nosol.sol\" does not exist"},
      {62, "crop.hru     fallow.mgt   loam.sol     nochm.chm    crop.gw",
       "first.sub line 62, columns 40-52: the soil chemistry file \"nochm.chm\" does not exist"},
      {62, "crop.hru     fallow.mgt   loam.sol     loam.chm     nogw.gw",
       "first.sub line 62, columns 53-65: the groundwater file \"nogw.gw\" does not exist"},
      {62, "crop.hru                  loam.sol     loam.chm     crop.gw",
       "first.sub line 62, columns 14-26: expected the name of the management file, found "
       "blanks"},
      {62, "crop.hru     fallow.mgt                loam.chm     crop.gw",
       "first.sub line 62, columns 27-39: expected the name of the soil file, found blanks"},
      {62, "crop.hru     fallow.mgt   loam.sol     loam.chm",
       "first.sub line 62, columns 53-65: expected the name of the groundwater file, found "
       "blanks"},
      {56, "nopot.hru    fallow.mgt   loam.sol     loam.chm     pot.gw",
       "first.sub line 56, columns 1-13: the HRU general file \"nopot.hru\" does not exist"},
      {12, "",
       "first.sub line 12, columns 1-13: expected the name of the weather generator "
       "file, found blanks"},
      {12, "NOWGN.WGN     | upper case",
       "first.sub line 12, columns 1-13: the weather generator file \"nowgn.wgn\" does not "
       "exist"},
      {31, "nopond.pnd",
       "first.sub line 31, columns 1-13: the pond and wetland file \"nopond.pnd\" does not "
       "exist"},
      {33, "nowater.wus",
       "first.sub line 33, columns 1-13: the water-use file \"nowater.wus\" does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
    TempBasinDir dir;
    copy_subhru_fixtures();
    s_ = subhru_state();
    edit_line("first.sub", c.line, c.text);
    const std::string message = stop("first.sub");
    EXPECT_EQ(message.substr(0, c.message.size()), c.message);
  }
}

TEST_F(SubbasinFile, FileNamesAreLowerCasedBeforeTheyAreOpened) {
  edit_line("first.sub", 62, "CROP.HRU     Fallow.MGT   LOAM.sol     loam.CHM     Crop.Gw");
  edit_line("first.sub", 12, "Station.WGN");
  read("first.sub", 1);
  expect_values({{"hru_slope of HRU 2", s_->hru_slope(2), 0.012},
                 {"hru_revap_coef of HRU 2", s_->hru_revap_coef(2), 0.05}});
}

// A gauge number is a column of the measured weather files of its kind; with generated
// weather it indexes nothing and any number passes.
TEST_F(SubbasinFile, GaugeNumbersMustNameAGaugeOfMeasuredWeather) {
  struct Case {
    const char* what;
    std::function<void(ModelState&)> sources;
    int line;
    const char* gauge;
    std::string message;  // empty: read without a stop
  };
  const Case cases[] = {
      {"measured precipitation, gauge 2 of 2",
       [](ModelState& s) {
         s.precip_source = 1;
         s.precip_gauge_count = 2;
       },
       7, "2", ""},
      {"measured precipitation, gauge 3 of 2",
       [](ModelState& s) {
         s.precip_source = 1;
         s.precip_gauge_count = 2;
       },
       7, "3",
       "first.sub line 7: precipitation gauge 3 is not a gauge of the measured precipitation "
       "files, which hold gauges 1 to 2 (file.cio)"},
      {"measured precipitation, gauge 0",
       [](ModelState& s) {
         s.precip_source = 1;
         s.precip_gauge_count = 2;
       },
       7, "0", "first.sub line 7: precipitation gauge 0 is not a gauge"},
      {"generated precipitation, gauge 9",
       [](ModelState& s) {
         s.precip_source = 2;
         s.precip_gauge_count = 0;
       },
       7, "9", ""},
      {"measured temperature, gauge 2 of 1",
       [](ModelState& s) {
         s.temp_source = 1;
         s.temp_gauge_count = 1;
       },
       8, "2", "first.sub line 8: temperature gauge 2 is not a gauge"},
      {"measured solar radiation, gauge 3 of 3",
       [](ModelState& s) {
         s.solar_source = 1;
         s.solar_gauge_count = 3;
       },
       9, "3", ""},
      {"measured humidity, no gauge in file.cio",
       [](ModelState& s) {
         s.humidity_source = 1;
         s.humid_gauge_count = 0;
       },
       10, "1",
       "first.sub line 10: relative humidity gauge 1 is not a gauge of the measured relative "
       "humidity files, which hold no gauge (file.cio)"},
      {"measured wind for Penman-Monteith, gauge 2 of 1",
       [](ModelState& s) {
         s.wind_source = 1;
         s.wind_gauge_count = 1;
         s.pet_method = 1;
       },
       11, "2", "first.sub line 11: wind speed gauge 2 is not a gauge"},
      {"measured wind, not read for Hargreaves",
       [](ModelState& s) {
         s.wind_source = 1;
         s.wind_gauge_count = 1;
         s.pet_method = 2;
       },
       11, "2", ""},
      {"a gauge total beyond the gauge tables",
       [](ModelState& s) {
         s.precip_source = 1;
         s.precip_gauge_count = 9;
       },
       7, "4",
       "first.sub line 7: precipitation gauge 4 is not a gauge of the measured precipitation "
       "files, which hold gauges 1 to 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    copy_subhru_fixtures();
    s_ = subhru_state();
    c.sources(*s_);
    edit_line("first.sub", c.line, c.gauge);
    if (c.message.empty()) {
      read("first.sub", 1);
      EXPECT_EQ(s_->hru_count, 3);
    } else {
      const std::string message = stop("first.sub");
      EXPECT_EQ(message.substr(0, c.message.size()), c.message);
    }
  }
}

// At the forecast date every subbasin switches to the statistics of its region, so the
// region must be one the forecast file gave; without a forecast date it is not used.
TEST_F(SubbasinFile, ForecastRegionMustHaveForecastStatisticsWhenAForecastIsSet) {
  struct Case {
    bool forecast;
    const char* region;
    std::string message;
  };
  const Case cases[] = {
      {false, "2", ""},
      {true, "1", ""},
      {true, "0", ""},  // region 1
      {true, "3", ""},
      {true, "2",
       "first.sub line 13: forecast region 2 has no statistics in the forecast file fcst.dat "
       "(file.cio line 45), and the run switches to forecast weather on day 100 of 2002"},
      {true, "4",
       "first.sub line 13: forecast region 4 is beyond the 3 regions the forecast tables hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.forecast ? "forecast, " : "no forecast, ") + "region " + c.region);
    TempBasinDir dir;
    copy_subhru_fixtures();
    s_ = subhru_state();
    // The forecast file gave regions 1 and 3, with station.wgn's mean temperatures (under its
    // dew points the humidity generator needs air no colder than they make possible).
    s_->fcst_region_read.allocate(3);
    s_->fcst_region_read(1) = 1;
    s_->fcst_region_read(3) = 1;
    const float tmax[12] = {-2.5f, 0.8f,  8.0f,  16.2f, 22.6f, 27.8f,
                            29.6f, 28.4f, 24.6f, 17.8f, 8.5f,  0.3f};
    const float tmin[12] = {-12.9f, -9.8f, -3.2f, 2.9f, 9.4f,  14.9f,
                            17.4f,  16.2f, 11.0f, 4.3f, -2.5f, -9.3f};
    for (integer r : {1, 3}) {
      for (integer m = 1; m <= 12; ++m) {
        s_->fcst_tmax_mean(m, r) = tmax[m - 1];
        s_->fcst_tmin_mean(m, r) = tmin[m - 1];
      }
    }
    if (c.forecast) {
      s_->forecast_start_year = 2002;
      s_->forecast_start_day = 100;
    }
    edit_line("first.sub", 13, c.region);
    // The forecast file that file.cio names on its line 45 (written in capitals, opened
    // lower-cased).
    {
      std::vector<std::string> cio(44, "line");
      cio.push_back("FCST.DAT     | forecast file");
      std::ofstream("file.cio", std::ios::binary) << join_lines(cio);
    }
    if (c.message.empty()) {
      read("first.sub", 1);
      EXPECT_EQ(s_->hru_count, 3);
    } else {
      const std::string message = stop("first.sub");
      EXPECT_EQ(message.substr(0, c.message.size()), c.message);
    }
  }
}

TEST_F(SubbasinFile, SubbasinNumbersOutsideTheTablesStopTheRun) {
  for (integer number : {0, 4}) {
    EXPECT_EQ(stop("first.sub", number),
              "first.sub: subbasin number " + std::to_string(number) +
                  " lies outside the subbasins 1 to 3 that the sizing pass counted");
  }
}

TEST_F(SubbasinFile, UnreadableValuesStopTheRunNamingFileLineAndValue) {
  struct Case {
    int line;
    const char* text;
    std::string message;
  };
  const Case cases[] = {
      {2, "large",
       "first.sub line 2: expected a number for the drainage area of the subbasin "
       "(km2), found \"large\""},
      {7, "1.0",
       "first.sub line 7: expected an integer for the precipitation gauge number, "
       "found \"1.0\""},
      {18, "   0.100   abc",
       "first.sub line 18, columns 9-16: expected the area fractions of "
       "bands 1-10"},
      {41, "  1.0x", "first.sub line 41, columns 1-8: expected the temperature adjustments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    TempBasinDir dir;
    copy_subhru_fixtures();
    s_ = subhru_state();
    edit_line("first.sub", c.line, c.text);
    const std::string message = stop("first.sub");
    EXPECT_EQ(message.substr(0, c.message.size()), c.message);
  }
  // A file that ends before its HRU lines.
  TempBasinDir dir;
  copy_subhru_fixtures();
  s_ = subhru_state();
  std::vector<std::string> lines = file_lines("first.sub");
  lines.resize(40);
  std::ofstream("first.sub", std::ios::binary) << join_lines(lines);
  EXPECT_EQ(stop("first.sub").substr(0, 27), "first.sub line 41: expected");

  // The basin is the sum of its subbasins, bounded as one: after 6e6 km2 of subbasins read
  // before, a subbasin of 4e6 km2 makes a basin of 1e7 km2, the most; one of 4000001 km2 a
  // basin of 10000001 km2, stopped at its area line.
  struct BasinCase {
    const char* area;
    const char* message;  // empty: read, the basin's area then 1e7 km2
  };
  const BasinCase basin_cases[] = {
      {"4e6", ""},
      {"4000001",
       "first.sub line 2: the drainage areas of the subbasins read so far add up with this "
       "subbasin's 4000001 km2 to 10000001 km2; expected a basin of at most 1e+07 km2, the size "
       "of the largest river basins"},
  };
  for (const BasinCase& c : basin_cases) {
    SCOPED_TRACE(c.area);
    TempBasinDir basin;
    copy_subhru_fixtures();
    s_ = subhru_state();
    s_->bsn_area_km2 = 6e6f;
    edit_line("first.sub", 2, c.area);
    if (*c.message != '\0') {
      EXPECT_EQ(stop("first.sub"), c.message);
    } else {
      read("first.sub", 1);
      EXPECT_EQ(s_->bsn_area_km2, 1e7f);
    }
  }
}

// The sizing pass and the subbasin reader read the same lines of every subbasin file: on
// the example basin the reader numbers exactly the HRUs that the arrays were sized for,
// also when blank lines stand before lines of one free-format value (such a read passes
// over them, in both).
TEST(ExampleBasin, SubbasinReaderNumbersTheHrusTheSizingPassCounted) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::vector<int> blank_before;  // lines of s0002.sub, from the last up
  };
  const Case cases[] = {
      {"the example as it is", {}},
      {"blank lines before the area, a gauge and the HRU count of s0002.sub", {53, 7, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    testing::copy_example_basin(dir);
    for (int line : c.blank_before) {
      std::vector<std::string> lines = file_lines("s0002.sub");
      lines.insert(lines.begin() + (line - 1), "");
      std::ofstream("s0002.sub", std::ios::binary) << join_lines(lines);
    }
    ModelState s;
    testing::start_up(s, testing::StartUp::databases);
    for (integer number = 1; number <= 4; ++number) {
      s.units.open_read(101, "s000" + std::to_string(number) + ".sub");
      s.sim_day = number;
      readsub(s);
      s.units.close(101);
      s.hru_count += s.sub_hru_count(number);
    }
    EXPECT_EQ(s.hru_count, s.max_hrus);
    EXPECT_EQ(s.hru_count, 13);
    const integer first[4] = {1, 4, 8, 11};
    for (integer number = 1; number <= 4; ++number)
      EXPECT_EQ(s.sub_first_hru(number), first[number - 1]) << "subbasin " << number;
    // Subbasin 4's first special slot is its pothole; its two ordinary HRUs drain into it.
    for (integer h = 11; h <= 13; ++h) EXPECT_EQ(s.hru_pothole_hru(h), 11) << "HRU " << h;
    // The HRU shares of every subbasin add up to it: the HRUs cover the basin's 80 km2.
    double hru_area = 0.0;
    for (integer h = 1; h <= 13; ++h) hru_area += s.hru_area_km2(h);
    EXPECT_NEAR(hru_area, 80.0, 1e-4);
    EXPECT_NEAR(s.bsn_area_km2, 80.0, 1e-4);
    EXPECT_NEAR(s.sub_area_km2(2), 24.6, 1e-5);
    EXPECT_EQ(s.sub_precip_gauge(2), 1);
  }
}

}  // namespace
}  // namespace vorn
