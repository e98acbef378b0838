// More of the measured-weather files: gauges spread over several files, the date check of
// every dated daily file, the minute field of sub-daily records, and the stops of the
// opening that name the line of file.cio or of the basin file to correct.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "climate/climate.hpp"
#include "platform/fatal.hpp"
#include "tests/climate/weather_support.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

using namespace vorn::testing;  // the measured-weather basin, its checks and the fixture files

// Three gauges, two to a file: the first file holds gauges 1 and 2, the last file the rest
// (gauge 3). Each subbasin has one HRU and its own gauge.
TEST(MeasuredWeatherFiles, GaugesAreNumberedAcrossTheFiles) {
  TempBasinDir dir;
  dir.write("a.pcp", "t\nt\nt\n         100  200\n2001  1  1.0  2.0\n");
  dir.write("b.pcp", "t\nt\nt\n         300\n2001  1  3.0\n");
  dir.write("a.tmp", "t\nt\nt\n              110       210\n2001  1 10.0  1.0 20.0  2.0\n");
  dir.write("b.tmp", "t\nt\nt\n              310\n2001  1 30.0  3.0\n");
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 3;
    d.max_subbasins = 3;
    d.max_climate_gauges = 3;
  });
  s->hru_count = 3;
  for (integer j = 1; j <= 3; ++j) {
    s->hru_subbasin(j) = j;
    s->sub_precip_gauge(j) = s->sub_temp_gauge(j) = j;
  }
  s->precip_source = s->temp_source = 1;
  s->solar_source = s->humidity_source = s->wind_source = 2;
  s->precip_file_count = s->temp_file_count = 2;
  s->precip_gauge_count = s->temp_gauge_count = 3;
  s->precip_gauges_per_file = s->temp_gauges_per_file = 2;
  s->precip_file_names(1) = "a.pcp";
  s->precip_file_names(2) = "b.pcp";
  s->temp_file_names(1) = "a.tmp";
  s->temp_file_names(2) = "b.tmp";
  s->calendar_year = 2001;
  s->year_first_day = 1;
  gcycl(*s);
  openwth(*s);
  start_day(*s, 1);
  pmeas(*s);
  tmeas(*s);
  for (integer g = 1; g <= 3; ++g) {
    SCOPED_TRACE("gauge " + std::to_string(g));
    EXPECT_EQ(s->precip_gauge_elev(g), 100 * g);
    EXPECT_EQ(s->temp_gauge_elev(g), 100 * g + 10);
    EXPECT_EQ(s->hru_precip(g), static_cast<float>(g));
    EXPECT_EQ(s->hru_tmax(g), 10.0f * static_cast<float>(g));
    EXPECT_EQ(s->hru_tmin(g), static_cast<float>(g));
  }
}

// Every daily file whose first record is dated has every later record checked: a missing
// day stops the run on the day it would have shifted the values, with the line input.std
// gets and a stop naming the file and line.
TEST(MeasuredWeatherFiles, EveryDatedDailyFileIsDateChecked) {
  struct Case {
    const char* file;
    std::string text;
    void (*read)(ModelState&);
    std::string kind;
    std::string found;
  };
  const std::vector<Case> cases = {
      {"daily.slr", "t\n2001  1  10.000  10.000\n2001  3  10.000  10.000\n", smeas,
       "Solar radiation", "year 2001 day 3"},
      {"daily.hmd", "t\n2001  1   0.500   0.500\n2001  3   0.500   0.500\n", hmeas,
       "Relative humidity", "year 2001 day 3"},
      {"daily.wnd", "t\n2001  1   2.000   2.000\n2001  1   2.000   2.000\n", wmeas, "Wind speed",
       "year 2001 day 1"},
      {"daily.pet", "t\n2001  1  1.5\n2002  2  1.5\n", read_pet_measured,
       "Potential evapotranspiration", "year 2002 day 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ReadStop stop = read_until_stop(c.file, c.text, c.read, 2);
    EXPECT_EQ(stop.message, std::string(c.file) + " line 3: the record is dated " + c.found +
                                "; expected year 2001 day 2 (" + c.kind +
                                " data dates do not match the simulation)");
    expect_input_std(stop.input_std, "          ERROR: " + c.kind +
                                         " data dates do not match for simulation year: 2001 "
                                         "and julian date:   2");
  }
}

// The minute of a time-step record (columns 11-12) is read and not used: a blank one is 0,
// one that is no number stops the run like any other field.
TEST(MeasuredSubdailyPrecipitationFiles, TheMinuteIsReadButNotUsed) {
  const std::string head = "t\nt\nt\n\n";
  const std::vector<std::pair<std::string, std::string>> minutes = {
      {"00", ""},
      {"  ", ""},
      {"x0", "subdaily.pcp line 5, columns 11-12: expected a minute, found \"x0\""}};
  for (const auto& [minute, message] : minutes) {
    SCOPED_TRACE("minute \"" + minute + "\"");
    TempBasinDir dir;
    copy_fixtures("measured_weather");
    std::string text = head;
    for (const char* hour : {" 0", " 6", "12", "18"})
      text += "2001  1" + std::string(hour) + ":" + minute + "  1.0  2.0\n";
    dir.write("subdaily.pcp", text);
    auto s = weather_state(2, 360);
    openwth(*s);
    start_day(*s, 1);
    if (!message.empty()) {
      EXPECT_EQ(fatal_message([&] { pmeas(*s); }), message);
      continue;
    }
    pmeas(*s);
    EXPECT_EQ(s->hru_precip(1), 4.0f);
    EXPECT_EQ(s->hru_precip(3), 8.0f);
    EXPECT_EQ(s->hru_precip_hour(1, 13), 1.0f);
  }
}

// On the example basin, read as a run reads it: each stop of the opening names the line of
// file.cio (or of basin.bsn) that holds the value or the name to correct, and a file it
// opens names that line in its own messages.
TEST(Openwth, StopsNameTheLineThatSetTheWeather) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> cio;  // file.cio lines replaced
    std::vector<std::pair<int, std::string>> bsn;   // basin.bsn lines replaced
    std::string message;
  };
  const std::string seven_names =
      "t1.tmp       t2.tmp       t3.tmp       t4.tmp       t5.tmp       t6.tmp";
  const std::vector<Case> cases = {
      {"precipitation code 3", {{14, "3"}}, {},
       "file.cio line 14: the precipitation source code is 3; expected 1 (precipitation read "
       "from a file) or 2 (generated)"},
      {"wind code 0 with Penman-Monteith", {{29, "0"}}, {},
       "file.cio line 29: the wind speed source code is 0; expected 1 (wind speed read from a "
       "file) or 2 (generated)"},
      {"measured precipitation without files", {{14, "1"}}, {},
       "file.cio line 18: precipitation is measured (source code 1) but the number of "
       "precipitation files is 0"},
      {"the second precipitation name blank",
       {{14, "1"}, {18, "2"}, {19, "2"}, {20, "1"}, {35, "daily.pcp"}}, {},
       "file.cio line 35, columns 14-26: precipitation is measured (source code 1) but the name "
       "of precipitation file 2 is blank"},
      {"the seventh temperature name blank (second line of names)",
       {{21, "1"}, {22, "7"}, {23, "7"}, {24, "1"}, {39, seven_names}}, {},
       "file.cio line 40, columns 1-13: temperature is measured (source code 1) but the name of "
       "temperature file 7 is blank"},
      {"measured solar radiation, blank name", {{25, "1"}, {26, "1"}}, {},
       "file.cio line 42, columns 1-13: solar radiation is measured (source code 1) but the "
       "solar radiation file name is blank"},
      {"evapotranspiration from a file, blank name", {}, {{11, "3"}},
       "basin.bsn line 12, columns 1-13: the potential evapotranspiration method (pet_method) "
       "is 3, read from a file, but the potential evapotranspiration file name is blank"},
      {"a solar radiation file that does not exist", {{42, "none.slr"}}, {},
       "none.slr, named on file.cio line 42: cannot open the solar radiation file (No such file "
       "or directory)"},
      {"an evapotranspiration file that does not exist", {}, {{12, "none.pet"}},
       "none.pet, named on basin.bsn line 12: cannot open the potential evapotranspiration file "
       "(No such file or directory)"},
      {"a precipitation file without its elevation line", {{18, "1"}, {35, "short.pcp"}}, {},
       "short.pcp line 4, named on file.cio line 35: expected the gauge elevation line, found "
       "the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempBasinDir dir;
    testing::copy_example_basin(dir);
    dir.write("short.pcp", "t\nt\nt\n");
    for (const auto& [file, changes] : {std::pair{"file.cio", &c.cio}, std::pair{"basin.bsn", &c.bsn}}) {
      std::vector<std::string> lines = testing::file_lines(file);
      for (const auto& [line, text] : *changes) lines.at(static_cast<std::size_t>(line - 1)) = text;
      std::string text;
      for (const std::string& l : lines) text += l + "\n";
      dir.write(file, text);
    }
    ModelState s;
    testing::start_up(s, testing::StartUp::databases);
    EXPECT_EQ(fatal_message([&] { openwth(s); }), c.message);
  }
}

}  // namespace
}  // namespace vorn
