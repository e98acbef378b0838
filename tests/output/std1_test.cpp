// The run header of the input summary and the headings of output.std, hyd.out and chan.deg,
// against lines written by hand from their layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::file_lines;
using testing::TempBasinDir;
using Lines = std::vector<std::string>;

// All the expected lines are built from fixed columns, so n blanks put the text that follows in
// column n + 1: blanks(4) starts the title in column 5.
std::string blanks(std::size_t n) { return std::string(n, ' '); }
// Needs s.size() <= n. The subtraction is unsigned, so a longer string would wrap to a huge count
// and make the string constructor throw instead of cutting the text.
std::string padded(const std::string& s, std::size_t n) { return s + blanks(n - s.size()); }

// The title block of a run started at 23:59:58 on 31 December 2004.
Lines title_block() {
  // Follows the state set in header_state: the date comes from slots 1 to 3 and the time from
  // slots 5 to 7 of the run date values, and the second of the three title lines is blank there,
  // so it is expected as 80 blanks and not as an empty line.
  return {"1",
          blanks(4) + padded("VORN  Sept '05 VERSION2005", 80) + blanks(20) + "12/31/2004" +
              blanks(5) + "23:59:58",
          "",
          blanks(4) + padded("Upper Wapsi", 80),
          blanks(4) + blanks(80),
          blanks(4) + padded("third title line, all eighty columns used to the last one", 80)};
}

// One run of std1: the option codes to set and the option-dependent lines expected from them. The
// cases fill it by position, so a new or moved integer must be matched in each initialiser; a
// swapped pair of codes would still compile and set other options.
struct OptionCase {
  const char* what;
  integer cycles, precip, route_opt, step, temp, pet, routing, degradation, subbasin_wq, instream,
      crack, second;
  Lines cycles_line;  // the line on the random-number cycles
  Lines options;      // the lines after the nine seeds
};

// Builds the state that std1 reads: the title, date, size and seeds are the same for each case,
// and the codes come from c. The empty lambda leaves the dimensions as sized_state gives them. The
// caller owns the result.
std::unique_ptr<ModelState> header_state(const OptionCase& c) {
  auto sp = testing::sized_state([](Dimensions&) {});
  ModelState& s = *sp;
  s.program_title = "VORN  Sept '05 VERSION2005";
  // Three lines of 80 characters joined into 240, which the loop below cuts into 60 pieces of 4.
  // Piece 20 starts at character 80, the first of the second line, so each title line takes 20
  // pieces.
  const std::string title = padded("Upper Wapsi", 80) + blanks(80) +
                            padded("third title line, all eighty columns used to the last one", 80);
  for (std::size_t k = 0; k < 60; ++k) s.run_title[k].assign(title.substr(4 * k, 4));
  // Slots 4 and 8 hold -300 and 999, which appear nowhere in the expected title block; printing a
  // wrong slot as part of the date or time would therefore show.
  const integer date[] = {2004, 12, 31, -300, 23, 59, 58, 999};
  for (integer k = 1; k <= 8; ++k) s.run_date_values(k) = date[k - 1];
  s.sim_years = 12;
  s.bsn_area_km2 = 1234.5f;
  // The seed column of each stream, and a seed per column for HRU 1.
  const integer column[] = {4, 9, 1, 2, 3, 5, 6, 7, 8};
  // No stream uses the column of its own number, so printing the seeds in column order instead of
  // through this index fails the test.
  for (integer k = 1; k <= 9; ++k) s.rand_stream_index(k) = column[k - 1];
  // The seed tells its column: column 4 holds 4 x 1000000 + 7 = 4000007, the value expected for
  // stream 1. Column 10 is filled too, but no stream points to it.
  for (integer col = 1; col <= 10; ++col) s.hru_rand_seed(col, 1) = 1000000 * col + 7;
  s.rand_cycle_count = c.cycles;
  s.precip_source = c.precip;
  s.rain_runoff_route_opt = c.route_opt;
  s.step_minutes = c.step;
  s.temp_source = c.temp;
  s.pet_method = c.pet;
  s.routing_method = c.routing;
  s.channel_degradation_code = c.degradation;
  s.subbasin_wq_code = c.subbasin_wq;
  s.instream_wq_code = c.instream;
  s.crack_flow_code = c.crack;
  s.second_output_flag = c.second;
  return sp;
}

// The nine seed lines, the first after an empty line: label (46 characters), a blank and
// the seed in 14 columns, from column 10.
Lines seed_lines() {
  // The labels are in stream order, so entry k here, entry k of the seeds below and entry k of the
  // column list in header_state belong together.
  const char* labels[] = {"Initial random number seed: wet/dry day prob  ",
                          "Initial random number seed: radiation         ",
                          "Initial random number seed: precipitation     ",
                          "Initial random number seed: 0.5 hr rainfall   ",
                          "Initial random number seed: wind speed        ",
                          "Initial random number seed: irrigation        ",
                          "Initial random number seed: relative humidity ",
                          "Initial random number seed: max temperature   ",
                          "Initial random number seed: min temperature   "};
  // Worked out from the column list 4, 9, 1, 2, 3, 5, 6, 7, 8 in header_state, each column giving
  // column x 1000000 + 7, right-aligned in 14 characters.
  const char* seeds[] = {"       4000007", "       9000007", "       1000007",
                         "       2000007", "       3000007", "       5000007",
                         "       6000007", "       7000007", "       8000007"};
  Lines lines = {""};
  for (int k = 0; k < 9; ++k) lines.push_back(blanks(9) + labels[k] + " " + seeds[k]);
  return lines;
}

// The number in each name is the column where the text after it starts, one more than the count of
// blanks.
const std::string kT10 = blanks(9), kT11 = blanks(10), kT12 = blanks(11), kT14 = blanks(13);

// Compares whole files and not single lines, so a line too many, such as a text printed for a code
// outside its list, fails as surely as a missing one.
TEST(InputSummaryHeader, OneLinePerChosenOption) {
  // Besides the listed texts, the cases fix what is left out. PET code 4 drops its line together
  // with the empty line after it, while temperature code 0 keeps the heading and loses the gage
  // line. Route option 4 drops the rainfall, runoff and routing lines, and routing, degradation
  // and subbasin codes of 2 print nothing. In-stream code 0 prints "not modeled", but code 2
  // prints no line at all.
  const OptionCase cases[] = {
      {"measured daily rain, curve number",
       0,
       1,
       0,
       60,
       2,
       1,
       0,
       0,
       1,
       2,
       0,
       0,
       {kT10 + "Random number generator cycles: 0, use default numbers"},
       {"", kT10 + "Precipitation data used in run:", kT11 + "Multiple gages read for watershed",
        kT14 + "Daily rainfall data used", "",
        kT10 + "Temperature data used in run:", kT11 + "Multiple gages simulated for watershed", "",
        kT10 + "PET method used: Penman-Monteith", "",
        kT10 + "Rainfall/Runoff/Routing Option:", kT11 + "Daily rainfall data",
        kT11 + "Runoff estimated with curve number method", kT11 + "Daily stream routing",
        kT12 + "Variable Storage routing method", kT12 + "Channel dimensions remain constant",
        kT12 + "Subbasin algae/CBOD loadings modeled"}},
      {"measured sub-daily rain, Green & Ampt, every option on",
       3,
       1,
       2,
       15,
       1,
       4,
       1,
       1,
       0,
       1,
       1,
       1,
       {kT10 + "Random number generator cycles:    3"},
       {"", kT10 + "Precipitation data used in run:", kT11 + "Multiple gages read for watershed",
        kT14 + "Subdaily rainfall data used, summarized every 15min", "",
        kT10 + "Temperature data used in run:", kT11 + "Multiple gages read for watershed", "",
        kT10 + "Rainfall/Runoff/Routing Option:", kT11 + "Subdaily rainfall data",
        kT11 + "Runoff estimated with Green & Ampt method", kT11 + "Daily stream routing",
        kT12 + "Muskingum routing method",
        kT12 + "Channel dimensions change due to deposition/degradation",
        kT12 + "Subbasin algae/CBOD loadings not modeled",
        kT12 + "In-stream nutrient transformations modeled using QUAL2E equations", "",
        kT10 + "Crack flow modeled"}},
      {"generated weather, hourly routing, codes outside their lists",
       -2,
       2,
       3,
       5,
       0,
       0,
       2,
       2,
       2,
       0,
       2,
       2,
       {kT10 + "Random number generator cycles:   -2"},
       {"",
        kT10 + "Precipitation data used in run:", kT11 + "Multiple gages simulated for watershed",
        "", kT10 + "Temperature data used in run:", "", kT10 + "PET method used: Priestley-Taylor",
        "", kT10 + "Rainfall/Runoff/Routing Option:", kT11 + "Subdaily rainfall data",
        kT11 + "Runoff estimated with Green & Ampt method", kT11 + "Hourly stream routing",
        kT12 + "In-stream nutrient transformations not modeled"}},
      {"a route option outside 0-3, a rain source outside 1-2, Hargreaves PET",
       0,
       3,
       4,
       60,
       1,
       2,
       0,
       0,
       0,
       0,
       0,
       0,
       {kT10 + "Random number generator cycles: 0, use default numbers"},
       {"", kT10 + "Precipitation data used in run:", "", kT10 + "Temperature data used in run:",
        kT11 + "Multiple gages read for watershed", "", kT10 + "PET method used: Hargreaves", "",
        kT10 + "Rainfall/Runoff/Routing Option:", kT12 + "Variable Storage routing method",
        kT12 + "Channel dimensions remain constant",
        kT12 + "Subbasin algae/CBOD loadings not modeled",
        kT12 + "In-stream nutrient transformations not modeled"}},
      // Route option 1 is daily rain (the first text carries the blank before "Green").
      {"measured daily rain with Green & Ampt, read-in PET, too many cycles for I4",
       12345,
       1,
       1,
       30,
       1,
       3,
       1,
       0,
       1,
       1,
       0,
       0,
       {kT10 + "Random number generator cycles: ****"},
       {"", kT10 + "Precipitation data used in run:", kT11 + "Multiple gages read for watershed",
        kT14 + "Daily rainfall data used", "", kT10 + "Temperature data used in run:",
        kT11 + "Multiple gages read for watershed", "", kT10 + "PET method used: read in values",
        "", kT10 + "Rainfall/Runoff/Routing Option:", kT11 + "Daily rainfall data",
        kT11 + "Runoff estimated with Green & Ampt method", kT11 + "Daily stream routing",
        kT12 + "Muskingum routing method", kT12 + "Channel dimensions remain constant",
        kT12 + "Subbasin algae/CBOD loadings modeled",
        kT12 + "In-stream nutrient transformations modeled using QUAL2E equations"}},
      // A one-digit step length stands right-aligned in its two columns.
      {"measured 5-minute rain with hourly routing",
       1,
       1,
       3,
       5,
       2,
       0,
       0,
       1,
       0,
       0,
       1,
       0,
       {kT10 + "Random number generator cycles:    1"},
       {"", kT10 + "Precipitation data used in run:", kT11 + "Multiple gages read for watershed",
        kT14 + "Subdaily rainfall data used, summarized every  5min", "",
        kT10 + "Temperature data used in run:", kT11 + "Multiple gages simulated for watershed",
        "", kT10 + "PET method used: Priestley-Taylor", "",
        kT10 + "Rainfall/Runoff/Routing Option:", kT11 + "Subdaily rainfall data",
        kT11 + "Runoff estimated with Green & Ampt method", kT11 + "Hourly stream routing",
        kT12 + "Variable Storage routing method",
        kT12 + "Channel dimensions change due to deposition/degradation",
        kT12 + "Subbasin algae/CBOD loadings not modeled",
        kT12 + "In-stream nutrient transformations not modeled", "",
        kT10 + "Crack flow modeled"}},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that each case works in its own directory. The second case
    // writes output2.std, and the third expects that file not to exist.
    TempBasinDir dir;
    auto sp = header_state(c);
    ModelState& s = *sp;
    open_output_files(s);
    std1(s);
    // Closing comes before any reading, so that buffered lines have reached the files.
    s.units.close_all();

    const Lines run_length = {kT10 + "Number of years in run:   12",
                              kT10 + "Area of watershed:     1234.500 km2"};
    // input.std is expected in a fixed order: title block, run length, cycles line, seeds,
    // options.
    Lines expected = title_block();
    for (const Lines* part : {&run_length, &c.cycles_line})
      expected.insert(expected.end(), part->begin(), part->end());
    const Lines seeds = seed_lines();
    expected.insert(expected.end(), seeds.begin(), seeds.end());
    expected.insert(expected.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(file_lines("input.std"), expected);

    // output.std gets the same title block and run length but none of the cycles, seed or option
    // lines.
    Lines std_out = title_block();
    std_out.insert(std_out.end(), run_length.begin(), run_length.end());
    EXPECT_EQ(file_lines("output.std"), std_out);
    // The flag must be exactly 1: the third case sets 2 and expects no second file.
    if (c.second == 1)
      EXPECT_EQ(file_lines("output2.std"), std_out);
    else
      EXPECT_FALSE(fs::exists("output2.std"));

    // The last two headings touch, "sol. p(kg)sol. pst(mg)", with no blank between them.
    EXPECT_EQ(file_lines("hyd.out"),
              (Lines{" code        hyd" + blanks(26) + "flow (m^3)" + blanks(5) + "sed (t)" +
                     blanks(2) + "org n (kg)" + blanks(2) + "org p (kg)" + blanks(1) +
                     "nitrate(kg)" + blanks(2) + "sol. p(kg)sol. pst(mg)"}));
    EXPECT_EQ(file_lines("chan.deg"), (Lines{"", " Initial Dimen Channel Dimensions ",
                                             " Reach    Depth (m)  Width (m)  Slope (m/m)"}));
  }
}

// A watershed area too wide for its field is printed as asterisks, the rest of the line kept.
TEST(InputSummaryHeader, AnAreaBeyondItsFieldShowsAsterisks) {
  TempBasinDir dir;
  // The two empty lists are the expected lines, which this test doesn't use; the codes just have
  // to let std1 run.
  OptionCase c{"wide", 0, 2, 0, 60, 2, 0, 0, 0, 0, 0, 0, 0, {}, {}};
  auto sp = header_state(c);
  // With three decimals this value takes 13 characters (nine digits, the point and three more),
  // one more than the 12 of the field.
  sp->bsn_area_km2 = 123456789.0f;
  open_output_files(*sp);
  std1(*sp);
  sp->units.close_all();
  // The area line is the last that std1 writes to output.std, so back() finds it.
  EXPECT_EQ(file_lines("output.std").back(), kT10 + "Area of watershed: ************ km2");
}

}  // namespace
}  // namespace vorn
