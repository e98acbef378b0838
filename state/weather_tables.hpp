#pragma once
// Working tables of the measured-weather readers: one day of every gauge, rebuilt by each
// reader's call and sized once when the weather files are opened, so that the day loop
// allocates nothing; and whether each file's first record was dated, which decides whether
// its later records are date-checked.
#include <array>
#include <vector>

#include "state/arrays.hpp"
#include "state/solar_day.hpp"

namespace vorn {

struct WeatherTables {
  // By gauge number - 1: the day's value (temperature: maximum) and the minimum temperature.
  std::vector<real> wth_gauge_value;
  std::vector<real> wth_gauge_value2;
  // Sub-daily precipitation by gauge: steps (gauge - 1) * steps + step - 1, hour slots
  // (gauge - 1) * 25 + slot - 1 (slot = clock hour + 1), and a missing mark per gauge.
  std::vector<real> wth_gauge_step;
  std::vector<real> wth_gauge_hour;
  std::vector<unsigned char> wth_gauge_missing;
  // Step and hour values remembered from a subbasin's first HRU with a missing gauge-day.
  std::vector<real> wth_remembered_step;
  std::array<real, 24> wth_remembered_hour{};
  // 1 when the file's first record was dated (its later records are date-checked), by file.
  std::array<integer, 18> wth_precip_dated{};
  std::array<integer, 18> wth_temp_dated{};
  integer wth_solar_dated = 0;
  integer wth_humid_dated = 0;
  integer wth_wind_dated = 0;
  integer wth_pet_dated = 0;
  // Each HRU's wet/dry state of the day before, kept across the measured-radiation reader
  // when rain is generated (by HRU - 1).
  std::vector<integer> wth_wet_dry_before;
  // The generator's solar terms of the last day it placed the sun for (self-validating: a
  // different day of the year recomputes them).
  SolarDay wth_solar_day;
};

}  // namespace vorn
