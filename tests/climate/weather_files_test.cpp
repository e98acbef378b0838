// The measured-weather readers on the fixture basin of tests/fixtures/measured_weather:
// measured values reach every HRU of the gauge's subbasin, missing gauge-days are generated
// once per subbasin, and bad files stop the run naming the file and line.
#include <gtest/gtest.h>

#include <cfenv>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "climate/climate.hpp"
#include "platform/fatal.hpp"
#include "tests/climate/weather_support.hpp"
#include "tests/support/output_tables.hpp"

namespace vorn {
namespace {

using namespace vorn::testing;  // the measured-weather basin, its checks and the fixture files

using Reader = void (*)(ModelState&);
using Generator = void (*)(ModelState&, integer);

// The reference day of a single-valued reader: before_each for every HRU, then per HRU the
// measured value, the generator's, or the value of the HRU before.
template <class Target>
void reference_day(ModelState& s, const std::vector<Expect>& hrus, Target& target,
                   Generator generate, Generator before_each) {
  // The walk must go upward from HRU 1: a shared value is copied from the HRU before it, which has
  // to hold this day's value already. HRU 1 itself can therefore never be of kind 's'.
  for (integer j = 1; j <= s.hru_count; ++j) {
    // Runs whatever the kind of the HRU, so a measured or shared HRU gets the call too. For solar
    // radiation this is clgen; the readers that have no such call pass nullptr.
    if (before_each != nullptr) before_each(s, j);
    // HRUs are numbered from 1 and the table from 0, so HRU 3 takes hrus[2].
    const Expect& e = hrus[static_cast<std::size_t>(j - 1)];
    // The value comes from the test's table and not from the state under test, so a wrong reading
    // cannot carry over into the reference.
    if (e.kind == 'm') target(j) = e.value;
    if (e.kind == 'g') generate(s, j);
    // Copies chain: with HRU 3 generated, HRU 4 takes the value of 3 and HRU 5 that of 4. One
    // generator call thus serves the whole run of HRUs, which is what "once per subbasin" means
    // here.
    if (e.kind == 's') target(j) = target(j - 1);
  }
}

// One row per reader. The test body is the same for all of them, so what differs between the
// readers has to be stated here: the array filled, the generator, and the call made ahead of it.
struct SingleCase {
  const char* name;
  Reader read;
  // A pointer to member and not a reference, because the same row must pick the array out of two
  // states: the one the reader filled and the reference.
  decltype(ModelState::hru_solar_rad) ModelState::*target;  // the three share one type
  // Called for kind 'g' alone, the first HRU on a gauge whose value is missing.
  Generator generate;
  // Null where the reader makes no call ahead of each HRU; reference_day checks for that.
  Generator before_each;
  // Outer index is the day of the run, inner index the HRU. In these tables HRUs 1 and 2 go with
  // the first gauge and HRUs 3 to 5 with the second.
  std::vector<std::vector<Expect>> days;
};

// Each reader is run against a reference that makes the generator calls the table asks for and no
// others. A second call for HRU 4 or 5 on a missing day would be a call the reference does not
// make.
TEST(MeasuredWeather, SingleGaugeFilesFillMissingDaysOncePerSubbasin) {
  const std::vector<SingleCase> cases = {
      {"solar radiation",
       smeas,
       &ModelState::hru_solar_rad,
       slrgen,
       clgen,
       {{measured(12.5f), kShare, kGen, kShare, kShare},
        {measured(15.0f), measured(15.0f), measured(10.0f), measured(10.0f), measured(10.0f)},
        {kGen, kShare, kGen, kShare, kShare},
        {measured(8.25f), measured(8.25f), measured(9.125f), measured(9.125f), measured(9.125f)}}},
      {"relative humidity",
       hmeas,
       &ModelState::hru_rel_humidity,
       rhgen,
       nullptr,
       {{measured(0.65f), measured(0.65f), measured(0.7f), measured(0.7f), measured(0.7f)},
        {kGen, kShare, measured(0.55f), measured(0.55f), measured(0.55f)},
        {measured(0.6f), measured(0.6f), kGen, kShare, kShare}}},
      // -97.0 is a value, -97.1 a missing mark.
      {"wind speed",
       wmeas,
       &ModelState::hru_wind_speed,
       wndgen,
       nullptr,
       {{measured(3.0f), measured(3.0f), measured(2.5f), measured(2.5f), measured(2.5f)},
        {measured(4.0f), measured(4.0f), kGen, kShare, kShare},
        {measured(-97.0f), measured(-97.0f), kGen, kShare, kShare},
        {measured(1.5f), measured(1.5f), measured(0.0f), measured(0.0f), measured(0.0f)}}},
  };
  for (const SingleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, so that no reader starts from what the row before it left in the
    // two states.
    MeasuredBasin basin;
    basin.compare_days(c.days, c.read, [&](integer day, const std::vector<Expect>& hrus) {
      // Checks the measured HRUs against the literals in the table, apart from any comparison with
      // the reference state.
      expect_measured((*basin.s).*c.target, hrus, day);
      // Fills the same array of the reference by the rules of the table, with the generator called
      // in the same HRU order as the reader should call it.
      reference_day(*basin.ref, hrus, (*basin.ref).*c.target, c.generate, c.before_each);
    });
  }
}

// Temperature does not fit SingleCase: a record holds a maximum and a minimum for each gauge, and
// the two stand or fall together. If either is missing, both are generated and the one that was
// present is dropped, as on day 1 for gauge 2.
TEST(MeasuredWeather, TemperatureCallsWeatgnForEveryHruAndGeneratesBothValues) {
  MeasuredBasin basin;
  auto& s = basin.s;
  auto& ref = basin.ref;
  // Day 1: gauge 2's maximum missing. Day 2: gauge 1 at 5.0/-5.0 (a sum of exactly 0 is
  // missing). Day 3: 80 in the field is 8.0; gauge 2's minimum missing. Day 4: a short
  // record, so gauge 2 reads 0/0, missing, while gauge 1 keeps its 9.0/0.0.
  const std::vector<std::vector<Expect>> days = {
      {measured(10.5f, -2.0f), measured(10.5f, -2.0f), kGen, kShare, kShare},
      {kGen, kShare, measured(12.0f, 4.0f), measured(12.0f, 4.0f), measured(12.0f, 4.0f)},
      {measured(8.0f, 1.0f), measured(8.0f, 1.0f), kGen, kShare, kShare},
      {measured(9.0f, 0.0f), measured(9.0f, 0.0f), kGen, kShare, kShare},
      {measured(14.0f, 3.0f), measured(14.0f, 3.0f), measured(15.0f, 6.0f), measured(15.0f, 6.0f),
       measured(15.0f, 6.0f)}};
  basin.compare_days(days, tmeas, [&](integer day, const std::vector<Expect>& hrus) {
    for (integer j = 1; j <= 5; ++j) {
      const Expect& e = hrus[static_cast<std::size_t>(j - 1)];
      // Made before the kind is looked at, so it happens for measured and shared HRUs as well.
      // Moving it into the 'g' branch would give the reference fewer calls than the reader is
      // expected to make.
      weatgn(*ref, j);
      // Measured pair: the state under test is checked against the table first, then the reference
      // is set from the table, not from that state.
      if (e.kind == 'm') {
        EXPECT_EQ(s->hru_tmax(j), e.value) << "day " << day << " HRU " << j;
        EXPECT_EQ(s->hru_tmin(j), e.value2) << "day " << day << " HRU " << j;
        ref->hru_tmax(j) = e.value;
        ref->hru_tmin(j) = e.value2;
      } else if (e.kind == 'g') {
        // One call supplies both the maximum and the minimum of the reference; nothing else is
        // assigned for a generated HRU.
        tgen(*ref, j);
      } else {
        // Shared pair: both values come from the HRU before, so a maximum is never combined with a
        // minimum from another draw.
        ref->hru_tmax(j) = ref->hru_tmax(j - 1);
        ref->hru_tmin(j) = ref->hru_tmin(j - 1);
      }
    }
  });
}

TEST(MeasuredWeather, DailyPrecipitationFillsMissingGaugeDays) {
  MeasuredBasin basin;
  auto& s = basin.s;
  EXPECT_EQ(s->precip_gauge_elev(1), 312);
  EXPECT_EQ(s->precip_gauge_elev(2), 450);
  EXPECT_EQ(s->temp_gauge_elev(1), 312);
  EXPECT_EQ(s->temp_gauge_elev(2), 450);
  // The file starts on 2000 day 365; its record of 2001 day 1 is the first day's. Day 3's
  // "12" has an implied decimal; day 4's record ends after gauge 1, so gauge 2 has 0 mm.
  const std::vector<std::vector<Expect>> days = {
      {measured(5.0f), measured(5.0f), kGen, kShare, kShare},
      {kGen, kShare, measured(3.5f), measured(3.5f), measured(3.5f)},
      {measured(1.2f), measured(1.2f), measured(0.0f), measured(0.0f), measured(0.0f)},
      {measured(2.5f), measured(2.5f), measured(0.0f), measured(0.0f), measured(0.0f)},
      {measured(-97.0f), measured(-97.0f), kGen, kShare, kShare}};
  // Day 5 tests the edge of the missing mark: -97.0 is kept as a value for gauge 1, since only
  // values below -97 count as missing. Zero is a value too: on days 3 and 4 gauge 2 is dry, not
  // generated.
  basin.compare_days(days, pmeas, [&](integer day, const std::vector<Expect>& hrus) {
    expect_measured(s->hru_precip, hrus, day);
    // A daily run without sub-daily rain leaves the steps and hours at 0.
    for (integer j = 1; j <= 5; ++j)
      for (integer h = 1; h <= 24; ++h) EXPECT_EQ(s->hru_precip_hour(j, h), 0.0f);
    // No call precedes pgen, hence the nullptr: a measured HRU of the reference gets its table
    // value and nothing more.
    reference_day(*basin.ref, hrus, basin.ref->hru_precip, pgen, nullptr);
  });
}

TEST(MeasuredWeather, DailyRunWithSubdailyRainSplitsMeasuredTotalsFromOneHundredthOfAMillimetre) {
  // The three amounts lie below, on and above the limit: 0.005 mm stays unsplit, 0.010 mm is
  // already split, so the limit itself counts as rain to split. Each text is five characters wide
  // to fill its field exactly.
  for (const auto& [value, split] :
       {std::pair{"0.005", false}, std::pair{"0.010", true}, std::pair{"  5.0", true}}) {
    SCOPED_TRACE(value);
    TempBasinDir dir;
    copy_fixtures("measured_weather");
    // The date takes columns 1-7 and each gauge five columns after it. Both gauges get the same
    // amount, so all five HRUs fall on the same side of the limit.
    dir.write("daily.pcp", "t\nt\nt\n\n2001  1" + std::string(value) + std::string(value) + "\n");
    auto s = weather_state(1);
    auto ref = weather_state(1);
    openwth(*s);
    start_day(*s, 1);
    // The reference reads no file, but it has to stand on the same day as the tested state before
    // pgenhr is called for it.
    start_day(*ref, 1);
    pmeas(*s);
    for (integer j = 1; j <= 5; ++j) {
      // The total is copied from the tested state on purpose: the test is about the split, so the
      // two states should differ only if the split does.
      ref->hru_precip(j) = s->hru_precip(j);
      // Called in HRU order for each HRU, shared gauge or not. For 0.005 mm it is left out, and
      // the reference keeps a total with no split made.
      if (split) pgenhr(*ref, j);
    }
    // Compares the states after the whole day, so a split made where none belongs shows up just as
    // a wrong split does.
    expect_same_weather(*s, *ref, value);
  }
}

TEST(MeasuredWeather, PotentialEvapotranspirationOfTheBasin) {
  TempBasinDir dir;
  copy_fixtures("measured_weather");
  auto s = weather_state();
  openwth(*s);
  // One value a day for the whole basin, hence no table of HRUs. The array starts at 0 and the
  // days at 1, so day 3 is expected[2].
  const float expected[] = {1.5f, 2.5f, 3.0f};
  for (integer day = 1; day <= 3; ++day) {
    start_day(*s, day);
    read_pet_measured(*s);
    EXPECT_EQ(s->pet_measured, expected[day - 1]) << "day " << day;
  }
}

TEST(MeasuredWeather, TwoPassesReadTheSameDays) {
  TempBasinDir dir;
  copy_fixtures("measured_weather");
  auto s = weather_state();
  openwth(*s);
  // Each pass appends 7 values for each of 4 days, 28 in all, in the same order, so the two
  // vectors can be compared element by element.
  std::vector<float> first, second;
  for (auto* values : {&first, &second}) {
    for (integer day = 1; day <= 4; ++day) {
      start_day(*s, day);
      pmeas(*s);
      tmeas(*s);
      smeas(*s);
      hmeas(*s);
      wmeas(*s);
      read_pet_measured(*s);
      // The HRUs are picked from both gauges, 1 from the first and 4 from the second, so that the
      // passes cover generated gauge-days as well as measured ones.
      values->insert(values->end(),
                     {s->hru_precip(4), s->hru_tmax(1), s->hru_tmin(4), s->hru_solar_rad(4),
                      s->hru_rel_humidity(1), s->hru_wind_speed(1), s->pet_measured});
    }
    // Must come before the next pass: it puts the files back and marks them as not yet read, so
    // the first read of the new pass searches for the starting date again.
    rewind_weather_files(*s);
    // The generator's restart between passes, as the pass reset makes it.
    s->hru_wgn_resid_prev.fill(0.0f);
    // With the residuals at 0 and this state at 1, day 1 of the second pass does not carry on from
    // day 4 of the first. Otherwise the generated values could differ although the files were read
    // alike.
    s->hru_wet_dry_state.fill(1);
    gcycl(*s);
    // The flags are looked at after gcycl, which shows that the generator's restart leaves them
    // set for the next pass. They are indexed by file, and the first file of each kind is checked.
    EXPECT_EQ(s->precip_file_first_read(1), 1);
    EXPECT_EQ(s->temp_file_first_read(1), 1);
    // The four single files have one flag each; with each flag at 1 the sum is 4, and one flag
    // left at 0 gives 3.
    EXPECT_EQ(s->solar_file_first_read + s->humid_file_first_read + s->wind_file_first_read +
                  s->pet_file_first_read,
              4);
  }
  // Exact equality of floats is meant: the same records and the same restarted draws must give the
  // same numbers, not just close ones.
  EXPECT_EQ(first, second);
}

// Stops of the daily readers: one line naming the file and line.
struct StopCase {
  const char* name;
  const char* file;
  // The complete text of the file, headings included, since the messages count lines from the top
  // of the file.
  std::string text;
  Reader read;
  // Counted in days of the run, where day 1 is 2001 day 1. The days before it are expected to read
  // without a stop.
  integer stop_day;
  std::string message;
  // Filled in only for a date that does not match; an end of file, a bad number or a value out of
  // bounds is expected to leave it empty.
  std::string input_std;  // the line input.std gets, or empty
};

TEST(MeasuredWeather, BadDailyFilesStopTheRun) {
  const std::string head = "t\nt\nt\n       312  450\n";
  // A number without a point has one implied decimal, exponent or not: 1e37 is reported as 1e+36,
  // while 1.e5 has a point and stays 1e+05. Fields touch when full, as in 10.0100.1, which is 10.0
  // followed by 100.1.
  const std::vector<StopCase> cases = {
      {"a missing day shifts no value: the next record is dated wrongly", "daily.pcp",
       head + "2001  1  1.0  1.0\n2001  2  1.0  1.0\n2001  4  1.0  1.0\n", pmeas, 3,
       "daily.pcp line 7: the record is dated year 2001 day 4; expected year 2001 day 3 "
       "(Precipitation data dates do not match the simulation)",
       "          ERROR: Precipitation data dates do not match for simulation year: 2001 and "
       "julian date:   3"},
      {"a repeated temperature day", "daily.tmp",
       "t\nt\nt\n\n2001  1 10.0  1.0 10.0  1.0\n2001  1 10.0  1.0 10.0  1.0\n", tmeas, 2,
       "daily.tmp line 6: the record is dated year 2001 day 1; expected year 2001 day 2 "
       "(Temperature data dates do not match the simulation)",
       "          ERROR: Temperature data dates do not match for simulation year: 2001 and "
       "julian date:   2"},
      {"a solar file that ends during the run", "daily.slr", "t\n2001  1  10.000  10.000\n", smeas,
       2, "daily.slr line 3: expected the record of year 2001 day 2, found the end of the file",
       ""},
      {"a precipitation file that ends before the run", "daily.pcp",
       head + "2000364  1.0  1.0\n2000365  1.0  1.0\n", pmeas, 1,
       "daily.pcp line 7: expected the record of year 2001 day 1 or an undated record, found the "
       "end of the file",
       ""},
      {"a value that does not parse", "daily.pcp", head + "2001  1  1.0  1.0\n2001  2  1.0  x.5\n",
       pmeas, 2,
       "daily.pcp line 6, columns 13-17: expected a precipitation amount (mm), found \"  x.5\"",
       ""},
      // Values beyond any weather on Earth (a missing mark, below -97, is no such value).
      {"a maximum temperature no air has", "daily.tmp",
       "t\nt\nt\n\n2001  1 10.0  1.0 10.0  1.0\n2001  2 10.0  1.0100.1  1.0\n", tmeas, 2,
       "daily.tmp line 6, columns 18-22: expected a maximum temperature of at most 100 deg C (or "
       "below -97 for a missing value), found 100.1",
       ""},
      {"a minimum temperature written with an exponent", "daily.tmp",
       "t\nt\nt\n\n2001  1 10.0 1e37 10.0  1.0\n", tmeas, 1,
       "daily.tmp line 5, columns 13-17: expected a minimum temperature of at most 100 deg C (or "
       "below -97 for a missing value), found 1e+36",
       ""},
      {"a day's rain no storm brings", "daily.pcp", head + "2001  1  1.0  1.0\n2001  2  1.0 1.e5\n",
       pmeas, 2,
       "daily.pcp line 6, columns 13-17: expected a day's precipitation of at most 10000 mm (or "
       "below -97 for a missing value), found 1e+05",
       ""},
      {"more radiation than the sun gives", "daily.slr", "t\n2001  1 150.001  10.000\n", smeas, 1,
       "daily.slr line 2, columns 8-15: expected a solar radiation of at most 150 MJ/m2/day (or "
       "below -97 for a missing value), found 150.001",
       ""},
      {"a humidity past twice saturation", "daily.hmd", "t\n2001  1   0.500   2.001\n", hmeas, 1,
       "daily.hmd line 2, columns 16-23: expected a relative humidity of at most 2 (or below -97 "
       "for a missing value), found 2.001",
       ""},
      {"a wind no storm has", "daily.wnd", "t\n2001  1 200.500   2.000\n", wmeas, 1,
       "daily.wnd line 2, columns 8-15: expected a wind speed of at most 200 m/s (or below -97 for "
       "a missing value), found 200.5",
       ""},
      {"a PET file searched for the first day only, with no undated escape", "daily.pet",
       "t\n          1.0\n", read_pet_measured, 1,
       "daily.pet line 3: expected the record of year 2001 day 1, found the end of the file", ""},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Hands over the stop message and the input.std line of the same run, so the two are checked
    // as one event.
    const ReadStop stop = read_until_stop(c.file, c.text, c.read, c.stop_day);
    EXPECT_EQ(stop.message, c.message);
    expect_input_std(stop.input_std, c.input_std);
  }
}

// The most of each kind is still weather: 100 deg C, 10000 mm in a day (from one record or
// summed over the steps), 150 MJ/m2/day, a humidity of 2 (which the day's climate step then
// limits to 0.99), 200 m/s.
TEST(MeasuredWeather, ValuesAtTheirBoundsAreRead) {
  TempBasinDir dir;
  copy_fixtures("measured_weather");
  // Fields of five columns: gauge 1 has 100.0 and 99.0, gauge 2 has 10.0 and 100.0. The second
  // pair puts the minimum at its bound, above its own maximum, and is still read.
  dir.write("daily.tmp", "t\nt\nt\n\n2001  1100.0 99.0 10.0100.0\n");
  // The point in 1.e4 matters: without it the implied decimal would make the amount 1000 mm and
  // the bound would not be reached.
  dir.write("daily.pcp", "t\nt\nt\n\n2001  1 1.e4  0.0\n");
  dir.write("daily.slr", "t\n2001  1 150.000  10.000\n");
  dir.write("daily.hmd", "t\n2001  1   2.000   0.500\n");
  dir.write("daily.wnd", "t\n2001  1 200.000   2.000\n");
  dir.write("subdaily.pcp",
            "t\nt\nt\n\n2001  1 0:00 2500  0.0\n2001  1 6:005000.  0.0\n"
            "2001  112:002500.  0.0\n2001  118:002250.  0.0\n");
  auto s = weather_state();
  openwth(*s);
  start_day(*s, 1);
  pmeas(*s);
  tmeas(*s);
  smeas(*s);
  hmeas(*s);
  wmeas(*s);
  EXPECT_EQ(s->hru_tmax(1), 100.0f);
  EXPECT_EQ(s->hru_tmin(1), 99.0f);
  // HRU 3 is on gauge 2, the one whose minimum is at the bound.
  EXPECT_EQ(s->hru_tmin(3), 100.0f);
  EXPECT_EQ(s->hru_precip(1), 10000.0f);
  EXPECT_EQ(s->hru_solar_rad(1), 150.0f);
  EXPECT_EQ(s->hru_rel_humidity(1), 2.0f);
  EXPECT_EQ(s->hru_wind_speed(1), 200.0f);

  // Six-hour steps of 250 (2500 without a point: 1 implied decimal), 5000, 2500 and 2250 mm:
  // 10000 mm in the day.
  auto sub = weather_state(2, 360);
  // A second state in the same directory; with these settings pmeas takes its rain from
  // subdaily.pcp and not from daily.pcp.
  openwth(*sub);
  start_day(*sub, 1);
  pmeas(*sub);
  EXPECT_EQ(sub->hru_precip(1), 10000.0f);
  // Step 2 is the 6:00 record, 5000. written with its point, so no implied decimal applies to it.
  EXPECT_EQ(sub->hru_precip_step(1, 2), 5000.0f);
}

TEST(MeasuredWeather, UndatedFilesAreReadFromTheirFirstRecordAndNotDateChecked) {
  TempBasinDir dir;
  copy_fixtures("measured_weather");
  // The first two records have blank date columns. The third has year 12 and day 34 there, which
  // matches no day of the run and must still be read as day 3, since the file counts as undated
  // from its first record on.
  dir.write("daily.pcp", "t\nt\nt\n\n         1.0  2.0\n         3.0  4.0\n  12 34  5.0  6.0\n");
  auto s = weather_state();
  openwth(*s);
  // One row per day, gauge 1 and then gauge 2; HRU 1 shows the first and HRU 5 the second.
  const float expected[][2] = {{1.0f, 2.0f}, {3.0f, 4.0f}, {5.0f, 6.0f}};
  for (integer day = 1; day <= 3; ++day) {
    start_day(*s, day);
    pmeas(*s);
    EXPECT_EQ(s->hru_precip(1), expected[day - 1][0]);
    EXPECT_EQ(s->hru_precip(5), expected[day - 1][1]);
  }
}

// The weather sources and names that openwth refuses, and those it lets pass.
TEST(Openwth, RefusesSourcesAndBlankNamesThatGiveNoWeather) {
  struct Case {
    const char* name;
    // Applied to a state that is otherwise complete and before openwth runs, so a stop can only
    // come from this one change.
    std::function<void(ModelState&)> change;
    std::string message;  // empty: accepted
  };
  // The states here are set up directly and not read from file.cio, so the messages name the file
  // without a line. A source or a name matters only where it is used: wind is needed with
  // Penman-Monteith, and a file name only when its source code is 1.
  const std::vector<Case> cases = {
      {"precipitation code 3", [](ModelState& s) { s.precip_source = 3; },
       "file.cio: the precipitation source code is 3; expected 1 (precipitation read from a file) "
       "or 2 (generated)"},
      {"temperature code 0", [](ModelState& s) { s.temp_source = 0; },
       "file.cio: the temperature source code is 0; expected 1 (temperature read from a file) or 2 "
       "(generated)"},
      {"wind code 0 with Penman-Monteith", [](ModelState& s) { s.wind_source = 0; },
       "file.cio: the wind speed source code is 0; expected 1 (wind speed read from a file) or 2 "
       "(generated)"},
      {"wind code 0 without Penman-Monteith",
       [](ModelState& s) {
         // The code stays 0; it is the change of pet_method that makes it acceptable.
         s.wind_source = 0;
         s.pet_method = 2;
       },
       ""},
      {"measured precipitation, blank name", [](ModelState& s) { s.precip_file_names(1).blank(); },
       "file.cio: precipitation is measured (source code 1) but the name of precipitation file 1 "
       "is blank"},
      {"generated precipitation, blank name",
       [](ModelState& s) {
         // With the precipitation generated no file is opened, so its blank name is never needed.
         s.precip_file_names(1).blank();
         s.precip_source = 2;
       },
       ""},
      {"measured temperature, blank name", [](ModelState& s) { s.temp_file_names(1).blank(); },
       "file.cio: temperature is measured (source code 1) but the name of temperature file 1 is "
       "blank"},
      {"measured solar radiation, blank name", [](ModelState& s) { s.solar_file_name.blank(); },
       "file.cio: solar radiation is measured (source code 1) but the solar radiation file name "
       "is blank"},
      {"measured humidity, blank name", [](ModelState& s) { s.humid_file_name.blank(); },
       "file.cio: relative humidity is measured (source code 1) but the relative humidity file "
       "name is blank"},
      {"measured wind, blank name", [](ModelState& s) { s.wind_file_name.blank(); },
       "file.cio: wind speed is measured (source code 1) but the wind speed file name is blank"},
      {"measured wind, blank name, no Penman-Monteith",
       [](ModelState& s) {
         // The wind source is still 1 here, yet the blank name passes, because this pet_method
         // uses no wind.
         s.wind_file_name.blank();
         s.pet_method = 2;
       },
       ""},
      {"PET from a file, blank name",
       [](ModelState& s) {
         // Both changes are needed: the name is looked at only when the method is 3, and a method
         // of 3 with a name would pass this check.
         s.pet_method = 3;
         s.pet_file_name.blank();
       },
       "the basin file: the potential evapotranspiration method (pet_method) is 3, read from a "
       "file, but the potential evapotranspiration file name is blank"},
      {"a named file that does not exist", [](ModelState& s) { s.solar_file_name = "none.slr"; },
       "none.slr: cannot open the solar radiation file named in file.cio (No such file or "
       "directory)"},
      {"a precipitation file without its elevation line",
       [](ModelState&) { std::ofstream("daily.pcp") << "t\nt\nt\n"; },
       "daily.pcp line 4: expected the gauge elevation line, found the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempBasinDir dir;
    copy_fixtures("measured_weather");
    auto s = weather_state();
    // Must follow copy_fixtures: one of the changes overwrites daily.pcp, and copying afterwards
    // would put the good file back.
    c.change(*s);
    if (c.message.empty()) {
      EXPECT_NO_THROW(openwth(*s));
    } else {
      EXPECT_EQ(fatal_message([&] { openwth(*s); }), c.message);
    }
  }
}

// A gauge stands on land, between -1000 and 10000 m: the lapse rates shift each elevation
// band's weather by its height above the gauge, and a temperature gauge at 2147483647 m (the
// largest integer its 10 columns hold) would heat the bands by millions of degrees and overflow
// the hourly stream kinetics. The bounds and the elevations within them are read.
TEST(Openwth, GaugeElevationsLieWhereLandLies) {
  struct Case {
    const char* file;
    const char* line4;    // the elevation line
    std::string message;  // empty: read, gauge 2 of the file at `elevation`
    // Looked at only when the message is empty; the refused rows carry 0 as a filler.
    integer elevation;
  };
  const std::string temp =
      "expected a temperature gauge elevation (m) between -1000 and 10000, "
      "where land lies, found ";
  const std::string precip =
      "expected a precipitation gauge elevation (m) between -1000 and "
      "10000, where land lies, found ";
  // Temperature elevations take ten columns each, 8-17 and 18-27; precipitation elevations take
  // five, 8-12 and 13-17. The limits are inclusive: 10000 and -1000 are read, 10001 and -1001 stop
  // the run. 312 followed by 10000 appears as 31210000 because the second field is full.
  const Case cases[] = {
      {"daily.tmp", "              3122147483647",
       "daily.tmp line 4, columns 18-27: " + temp + "2147483647", 0},
      {"daily.tmp", "              312     10001",
       "daily.tmp line 4, columns 18-27: " + temp + "10001", 0},
      {"daily.tmp", "            -1001       450",
       "daily.tmp line 4, columns 8-17: " + temp + "-1001", 0},
      {"daily.pcp", "         31299999", "daily.pcp line 4, columns 13-17: " + precip + "99999", 0},
      {"daily.pcp", "       -1001  450", "daily.pcp line 4, columns 8-12: " + precip + "-1001", 0},
      {"daily.tmp", "              312     10000", "", 10000},
      {"daily.tmp", "              312      9990", "", 9990},
      {"daily.tmp", "              312     -1000", "", -1000},
      {"daily.pcp", "         31210000", "", 10000},
      {"daily.pcp", "         312-1000", "", -1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " \"" + c.line4 + "\"");
    TempBasinDir dir;
    copy_fixtures("measured_weather");
    std::vector<std::string> lines = read_lines(dir.path() / c.file);
    lines.at(3) = c.line4;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    dir.write(c.file, text);
    auto s = weather_state();
    if (c.message.empty()) {
      openwth(*s);
      // Compared as strings, since comparing the char pointers would compare addresses and not
      // names.
      const bool temperature = std::string(c.file) == "daily.tmp";
      EXPECT_EQ(temperature ? s->temp_gauge_elev(2) : s->precip_gauge_elev(2), c.elevation);
    } else {
      EXPECT_EQ(fatal_message([&] { openwth(*s); }), c.message);
    }
  }
}

TEST(MeasuredSubdailyPrecipitation, StepsHoursWholeDaysAndMissingGaugeDays) {
  // Steps of 360 minutes make four records a day, at hours 0, 6, 12 and 18.
  MeasuredBasin basin(2, 360);
  auto& s = basin.s;
  auto& ref = basin.ref;
  EXPECT_EQ(s->precip_gauge_elev(1), 312);
  EXPECT_EQ(s->precip_gauge_elev(2), 450);

  // Day 1, gauge 1: steps 1.0, 2.5, 0.5, 0.0 at hours 0, 6, 12, 18: the day's total is
  // their sum and each step lands in the hour slot of its clock hour.
  basin.read_day(1, pmeas);
  for (integer j : {1, 2}) {
    EXPECT_EQ(s->hru_precip(j), 4.0f);
    const float steps[] = {1.0f, 2.5f, 0.5f, 0.0f};
    real sum = 0.0f;
    for (integer i = 1; i <= 4; ++i) {
      EXPECT_EQ(s->hru_precip_step(j, i), steps[i - 1]);
      sum += s->hru_precip_step(j, i);
    }
    // The sum is built in step order with the same type, so it can be compared exactly with the
    // total.
    EXPECT_EQ(sum, s->hru_precip(j));
    // Slots count from 1 and clock hours from 0, so the 6:00 step is in slot 7 and the 12:00 step
    // in slot 13. The slots between hold 0: a step is not spread over its six hours.
    for (integer h = 1; h <= 24; ++h)
      EXPECT_EQ(s->hru_precip_hour(j, h), h == 1    ? 1.0f
                                          : h == 7  ? 2.5f
                                          : h == 13 ? 0.5f
                                                    : 0.0f)
          << "hour slot " << h;
  }
  // Gauge 2 has one missing step (0 + 0 - 99 + 4 = -95, above the mark): the gauge-day is
  // missing, generated for HRU 3 from zero steps and hours, and shared by HRUs 4 and 5.
  for (integer j : {1, 2}) {
    // The reference gets gauge 1's day by hand. The 18:00 step is 0.0 mm, so step 4 and slot 19
    // are left untouched.
    ref->hru_precip(j) = 4.0f;
    ref->hru_precip_step(j, 1) = ref->hru_precip_hour(j, 1) = 1.0f;
    ref->hru_precip_step(j, 2) = ref->hru_precip_hour(j, 7) = 2.5f;
    ref->hru_precip_step(j, 3) = ref->hru_precip_hour(j, 13) = 0.5f;
  }
  // The only generator call of the day. It has to come before the loop below, which copies HRU 3's
  // total, steps and hours to HRUs 4 and 5.
  pgen(*ref, 3);
  for (integer j : {4, 5}) {
    ref->hru_precip(j) = ref->hru_precip(3);
    for (integer i = 1; i <= 4; ++i) ref->hru_precip_step(j, i) = ref->hru_precip_step(3, i);
    for (integer h = 1; h <= 24; ++h) ref->hru_precip_hour(j, h) = ref->hru_precip_hour(3, h);
  }
  expect_same_weather(*s, *ref, "day 1");
  // A step below 0 here would be the -99 mark left behind in the array after the day was
  // generated.
  for (integer j = 3; j <= 5; ++j)
    for (integer i = 1; i <= 4; ++i) EXPECT_GE(s->hru_precip_step(j, i), 0.0f);

  // Day 2: a whole-day record after the first day gives its values as the day totals.
  start_day(*s, 2);
  pmeas(*s);
  const float day2[] = {7.5f, 7.5f, 2.0f, 2.0f, 2.0f};
  for (integer j = 1; j <= 5; ++j) {
    EXPECT_EQ(s->hru_precip(j), day2[j - 1]);
    // Day 1 left amounts in these steps and hours. A whole-day record supplies none, so they must
    // read 0 and not yesterday's rain.
    for (integer i = 1; i <= 4; ++i) EXPECT_EQ(s->hru_precip_step(j, i), 0.0f);
    for (integer h = 1; h <= 24; ++h) EXPECT_EQ(s->hru_precip_hour(j, h), 0.0f);
  }

  // Day 3: time steps again; gauge 2 sums 1.0 + 1.0 + 0.0 + 0.5.
  start_day(*s, 3);
  pmeas(*s);
  EXPECT_EQ(s->hru_precip(1), 0.0f);
  EXPECT_EQ(s->hru_precip(4), 2.5f);
  EXPECT_EQ(s->hru_precip_hour(4, 1), 1.0f);
  EXPECT_EQ(s->hru_precip_hour(4, 7), 1.0f);
  // The 18:00 step goes to slot 19. With slots 1 and 7 it makes up the 2.5 mm of the day; the
  // 12:00 step is 0.0.
  EXPECT_EQ(s->hru_precip_hour(4, 19), 0.5f);
}

// A missing mark is any value below -97, however far: steps of -9e37 (-9e38 written without a
// point, one implied decimal) make gauge 1's day missing just as one step of -99.9 does, and
// the day is generated alike (four of them summed would be -3.6e38, past the float range).
// Gauge 2 keeps its measured 1.0 + 2.0 + 3.0 + 4.0 = 10.0 mm.
TEST(MeasuredSubdailyPrecipitation, MissingMarksOfAnySizeMakeTheGaugeDayMissing) {
  struct Case {
    const char* name;
    const char* marks[4];  // gauge 1's four steps, columns 13-17
  };
  // In the first row the four steps add up to -96.4, which is above -97, so a check of the sum
  // alone would take the day as measured. The marks have to be recognised step by step.
  const Case cases[] = {
      {"one mark of -99.9", {"  1.0", "-99.9", "  2.0", "  0.5"}},
      {"four marks of -9e37", {"-9e38", "-9e38", "-9e38", "-9e38"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeasuredBasin basin(2, 360);
    const char* clock[] = {" 0:00", " 6:00", "12:00", "18:00"};
    const char* gauge2[] = {"  1.0", "  2.0", "  3.0", "  4.0"};
    std::string text = "t\nt\nt\n\n";
    for (int i = 0; i < 4; ++i)
      text += std::string("2001  1") + clock[i] + c.marks[i] + gauge2[i] + "\n";
    // Written over the fixture's file, and then opened by a new state. The basin itself serves for
    // its directory and its reference state.
    basin.dir.write("subdaily.pcp", text);
    auto s = weather_state(2, 360);
    openwth(*s);
    start_day(*s, 1);
    // The flag stays set once raised, so it is cleared right before pmeas and tested right after
    // it. Anything computed earlier, or later by the reference, does not count.
    std::feclearexcept(FE_OVERFLOW);
    pmeas(*s);
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW), 0);

    auto& ref = *basin.ref;
    start_day(ref, 1);
    // A single call for HRU 1 is enough: HRU 2 shares its day, and HRUs 3 to 5 have a measured
    // one.
    pgen(ref, 1);
    EXPECT_EQ(s->hru_precip(1), ref.hru_precip(1));
    EXPECT_EQ(s->hru_precip(2), ref.hru_precip(1));
    // The generated steps must have replaced the marks, which would show here as values below 0.
    for (integer i = 1; i <= 4; ++i) EXPECT_GE(s->hru_precip_step(1, i), 0.0f);
    for (integer j = 3; j <= 5; ++j) {
      EXPECT_EQ(s->hru_precip(j), 10.0f);
      EXPECT_EQ(s->hru_precip_step(j, 4), 4.0f);
      EXPECT_EQ(s->hru_precip_hour(j, 19), 4.0f);
    }
  }
}

TEST(MeasuredSubdailyPrecipitation, FirstDayAsAWholeDayRecord) {
  TempBasinDir dir;
  copy_fixtures("measured_weather");
  // Columns 8-12, where the clock time would stand, are blank; that is what makes it a whole-day
  // record. The amounts stay in columns 13-17 and 18-22.
  dir.write("subdaily.pcp", "t\nt\nt\n\n2001  1       3.0  4.0\n");
  auto s = weather_state(2, 360);
  openwth(*s);
  start_day(*s, 1);
  pmeas(*s);
  EXPECT_EQ(s->hru_precip(1), 3.0f);
  EXPECT_EQ(s->hru_precip(3), 4.0f);
  // The total is known but not its course over the day, so the step stays 0 and the 3.0 mm is not
  // put into it.
  EXPECT_EQ(s->hru_precip_step(1, 1), 0.0f);
}

TEST(MeasuredSubdailyPrecipitation, BadRecordsStopTheRun) {
  const std::string head = "t\nt\nt\n\n";
  const std::string good_day1 =
      "2001  1 0:00  1.0  1.0\n2001  1 6:00  1.0  1.0\n"
      "2001  112:00  1.0  1.0\n2001  118:00  1.0  1.0\n";
  // The line for day 2, used by the two cases whose dates go wrong on that day.
  const std::string mismatch =
      "          ERROR: Precipitation data dates do not match for simulation year: 2001 and "
      "julian date:   2";
  struct Case {
    const char* name;
    std::string text;
    integer stop_day;
    std::string message;
    std::string input_std;
  };
  const std::vector<Case> cases = {
      {"a day with one step too few takes the next day's first record",
       head + good_day1 +
           "2001  2 0:00  1.0  1.0\n2001  2 6:00  1.0  1.0\n2001  212:00  1.0  1.0\n"
           "2001  3 0:00  1.0  1.0\n",
       2,
       "subdaily.pcp line 12: the record is dated year 2001 day 3; expected year 2001 day 2 "
       "(Precipitation data dates do not match the simulation)",
       mismatch},
      {"a whole-day record of the wrong day", head + good_day1 + "2001  3       1.0  1.0\n", 2,
       "subdaily.pcp line 9: the record is dated year 2001 day 3; expected year 2001 day 2 "
       "(Precipitation data dates do not match the simulation)",
       mismatch},
      {"an hour of 24", head + "2001  1 0:00  1.0  1.0\n2001  124:00  1.0  1.0\n", 1,
       "subdaily.pcp line 6, columns 8-9: expected an hour of 0 to 23, found 24", ""},
      {"a negative hour", head + "2001  1-1:00  1.0  1.0\n", 1,
       "subdaily.pcp line 5, columns 8-9: expected an hour of 0 to 23, found -1", ""},
      {"no record of the first day", head + "2000365       1.0  1.0\n", 1,
       "subdaily.pcp line 6: expected the record of year 2001 day 1, found the end of the file",
       ""},
      {"a step no storm brings", head + "2001  1 0:00 1.e5  1.0\n", 1,
       "subdaily.pcp line 5, columns 13-17: expected a day's precipitation up to this step of at "
       "most 10000 mm (or below -97 for a missing value), found 1e+05",
       ""},
      {"steps that together pass a day's most",
       head + "2001  1 0:005000.  1.0\n"
              "2001  1 6:005000.  1.0\n2001  112:00  0.1  1.0\n",
       1,
       "subdaily.pcp line 7, columns 13-17: expected a day's precipitation up to this step of at "
       "most 10000 mm (or below -97 for a missing value), found 10000.1",
       ""},
      {"a value that does not parse", head + "2001  1 0:00  1.0  1,0\n", 1,
       "subdaily.pcp line 5, columns 18-22: expected a precipitation amount (mm), found \"  1,0\"",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The trailing 2 and 360 select the sub-daily run with four steps a day; the daily cases leave
    // these arguments out.
    const ReadStop stop = read_until_stop("subdaily.pcp", c.text, pmeas, c.stop_day, 2, 360);
    EXPECT_EQ(stop.message, c.message);
    expect_input_std(stop.input_std, c.input_std);
  }
}

}  // namespace
}  // namespace vorn
