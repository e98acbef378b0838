// A model run repeated in the same process and the same model state over input changed in
// between, as calibration reruns it, writes what a fresh state writes over the changed input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "calibration/parameter_codes.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/forecast_file.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/method_records.hpp"
#include "tests/support/observation_point.hpp"

namespace vorn {
namespace {

// Line n (from 1) of a file of the current directory replaced by text.
void set_line(const std::string& name, std::size_t n, const std::string& text) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  in.close();
  ASSERT_LE(n, lines.size()) << name;
  lines[n - 1] = text;
  std::ofstream out(name, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
}

// The example basin from 1 January 2001 to 20 January 2003: the last run's last days and the
// next run's first days lie in the same month and rotation year.
void shorten_run() { testing::set_cio_line(11, 20); }

// Input changed as a calibration batch rewrites it: the corn-soybean management's curve
// number and its first year's dates (fertiliser, planting, pesticide), and the subbasin's
// January withdrawal from the shallow aquifer.
void change_input() {
  set_line("cornsoy.mgt", 11, "           75.00    | curve number for moisture condition II");
  set_line("cornsoy.mgt", 32,
           "  4 28           3    3           180.00000   0.02                                 "
           "fertiliser: anhydrous ammonia, injected");
  set_line("cornsoy.mgt", 34,
           "  5 12           1    1          1700.00000                                        "
           "plant corn");
  set_line("cornsoy.mgt", 35,
           "  5 14           4    1             1.12000                                        "
           "pesticide: atrazine, pre-emergence");
  set_line("s0001.wus", 8, "      0.50      0.00      0.00      0.00      0.00      0.00");
}

// The files of a run of a fresh state on the shortened example basin as edit changes it.
template <class Edit>
std::map<std::string, std::string> fresh_run(Edit&& edit) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  shorten_run();
  edit(dir);
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  (void)::testing::internal::GetCapturedStdout();
  return testing::run_outputs();
}

TEST(Rerun, SameStateOverChangedInputWritesWhatAFreshStateWrites) {
  const std::map<std::string, std::string> fresh =
      fresh_run([](const testing::TempBasinDir&) { change_input(); });
  ASSERT_GE(fresh.count("output.hru"), 1u);

  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  shorten_run();
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  const std::map<std::string, std::string> first = testing::run_outputs();
  change_input();
  rerun(s, {}, {}, 1, 1);
  (void)::testing::internal::GetCapturedStdout();
  const std::map<std::string, std::string> again = testing::run_outputs();

  // The change shows in the run's results, and the rerun has them all.
  EXPECT_NE(first.at("output.hru"), fresh.at("output.hru"));
  for (const auto& [name, text] : fresh) {
    SCOPED_TRACE(name);
    ASSERT_EQ(again.count(name), 1u);
    EXPECT_TRUE(again.at(name) == text) << name << " differs from the fresh state's";
  }
}

TEST(Rerun, NoParameterReproducesTheNormalRunAndASetRepeatsItself) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  shorten_run();
  testing::add_observation_point(dir);
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  const std::map<std::string, std::string> normal = testing::run_outputs();
  ASSERT_EQ(normal.count("autocal1.out"), 1u);
  rerun(s, {}, {}, 1, 1);
  const std::map<std::string, std::string> unchanged = testing::run_outputs();

  // The surface runoff lag of the basin, and every HRU's baseflow recession 20 % faster.
  std::vector<ParameterEntry> entries(2);
  entries[0].code = 33;
  entries[0].method = 1;
  entries[1].code = 1;
  entries[1].method = 3;
  entries[1].unit_count = 9999;
  const std::vector<double> set = {1.0, 20.0};
  rerun(s, set, entries, 2, 0);
  const std::map<std::string, std::string> once = testing::run_outputs();
  rerun(s, set, entries, 3, 0);
  const std::map<std::string, std::string> twice = testing::run_outputs();
  EXPECT_EQ(testing::runs_shown(::testing::internal::GetCapturedStdout()).size(), 3u);

  testing::expect_same_files(unchanged, normal, "the normal run's");
  EXPECT_EQ(twice, once);
  EXPECT_NE(once.at("output.rch"), normal.at("output.rch"));
}

TEST(Rerun, AForecastRunRerunsAsItsNormalRun) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  shorten_run();
  // One pass with the forecast from day 200 of 2002.
  testing::set_cio_line(31, 2002);
  testing::set_cio_line(32, 200);
  testing::set_cio_line(33, 1);
  set_line("file.cio", 45, "basin.fcst       | weather forecast file");
  testing::write_forecast_file(dir);
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  const std::map<std::string, std::string> normal = testing::run_outputs();
  rerun(s, {}, {}, 1, 1);
  (void)::testing::internal::GetCapturedStdout();
  testing::expect_same_files(testing::run_outputs(), normal, "the normal run's");
}

// Replaces fields (1 = the first) of line n of a file by text, each right-aligned where the
// field ended, as the files align their numbers and the fixed-column databases need. Fields
// are counted after the line's label (up to a ':' before any '|'), where it has one.
void write_fields(const std::string& name, std::size_t n, const std::vector<int>& fields,
                  const std::string& text) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  in.close();
  ASSERT_LE(n, lines.size()) << name;
  std::string& l = lines[n - 1];
  std::size_t from = 0;
  const std::size_t colon = l.find(':');
  if (colon != std::string::npos && colon < l.find('|')) from = colon + 1;
  // [begin, end) of each field, and where the blanks before it begin.
  struct Span {
    std::size_t blanks, begin, end;
  };
  std::vector<Span> spans;
  for (std::size_t i = from;;) {
    const std::size_t begin = l.find_first_not_of(' ', i);
    if (begin == std::string::npos || l[begin] == '|') break;
    const std::size_t end = std::min(l.find(' ', begin), l.size());
    spans.push_back({i, begin, end});
    i = end;
  }
  for (const int k : fields) {
    ASSERT_LE(static_cast<std::size_t>(k), spans.size()) << name << " line " << n;
    const Span& f = spans[static_cast<std::size_t>(k - 1)];
    // The edit changes the value, and leaves a blank before it.
    ASSERT_NE(l.substr(f.begin, f.end - f.begin), text) << name << " line " << n;
    ASSERT_LT(text.size(), f.end - f.blanks) << name << " line " << n;
    l.replace(f.blanks, f.end - f.blanks, std::string(f.end - f.blanks - text.size(), ' ') + text);
  }
  std::ofstream out(name, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
}

// One parameter of a set, and the same value as a user writes it into the input file.
struct CodeEdit {
  integer code;
  integer method;
  double change;
  integer unit;  // 0: a basin code
  const char* file;
  int line;
  std::vector<int> fields;         // the fields of the line that hold the value (soil: every layer)
  std::vector<std::string> texts;  // one per field, or one for them all
};

// The input that every run below starts from, besides the routing: HRU 6 (s0002h03, wheat on
// the Clarion soil) with a Clarion profile that the soil reader takes as it stands (a first
// layer of 10 mm gets no surface layer above it, the rooting depth of 1000 mm, under the
// wheat's 1300, no boundary within it), so that the layer codes name the file's layers; and
// a lateral slope length left to the HRU's slope length.
void common_edits(int route_opt) {
  if (route_opt != 0) write_fields("basin.bsn", 18, {1}, std::to_string(route_opt));
  // Runoff that carries algae, CBOD and oxygen into the reaches, for the algal kinetics to act on.
  write_fields("basin.bsn", 38, {1}, "1");
  write_fields("clarion.sol", 4, {4}, "1000.00");
  write_fields("clarion.sol", 8, {1}, "10.00");
  write_fields("clarion.sol", 8, {2}, "500.00");
  write_fields("clarion.sol", 8, {3}, "1000.00");
  write_fields("s0002h03.hru", 8, {1}, "0.000");
}

// Every code of both tables, in groups that edit different lines and values, with the value a
// user would write: HRU codes on HRU 6 (its soil, soil chemistry and management files are its
// own; HRU 7 is the last of subbasin 2, whose reach keeps its revap coefficient; HRU 9 is the
// urban HRU, whose curve number the management reader blends), reach codes on reach 2 (and
// subbasin 2), crop 3 (wheat) and pesticide 1 (atrazine, the routed one). Methods 2 and 3 on
// values whose sums and products are exact in single precision, and on rates whose hourly
// values come from a single rate per day.
const std::vector<std::vector<CodeEdit>> kCodeGroups = {
    {
        {1, 1, 30.0, 0, "basin.wwq", 4, {1}, {"30.000"}},
        {2, 1, 0.09, 0, "basin.wwq", 5, {1}, {"0.090"}},
        {3, 1, 0.02, 0, "basin.wwq", 6, {1}, {"0.020"}},
        {4, 1, 0.8, 0, "basin.wwq", 7, {1}, {"0.800"}},
        {5, 1, 0.9, 0, "basin.wwq", 8, {1}, {"0.900"}},
        {6, 1, 0.7, 0, "basin.wwq", 9, {1}, {"0.700"}},
        {7, 1, 0.5, 0, "basin.wwq", 10, {1}, {"0.500"}},
        {8, 1, 0.9, 0, "basin.wwq", 11, {1}, {"0.900"}},    // per day
        {9, 3, 100.0, 0, "basin.wwq", 12, {1}, {"0.300"}},  // 0.15 per day doubled
        {10, 1, 0.45, 0, "basin.wwq", 13, {1}, {"0.450"}},
        {11, 1, 0.5, 0, "basin.wwq", 14, {1}, {"0.500"}},  // kJ/(m2 min)
        {12, 1, 0.05, 0, "basin.wwq", 15, {1}, {"0.050"}},
        {13, 1, 0.05, 0, "basin.wwq", 16, {1}, {"0.050"}},
        {14, 1, 0.5, 0, "basin.wwq", 17, {1}, {"0.500"}},
        {15, 1, 0.05, 0, "basin.wwq", 18, {1}, {"0.050"}},
        {16, 1, 0.1, 0, "basin.wwq", 19, {1}, {"0.100"}},
        {17, 1, 5.0, 0, "basin.wwq", 20, {1}, {"1.000"}},  // kept at its upper bound
        {30, 1, 0.0005, 0, "basin.bsn", 23, {1}, {"0.0005"}},
        {31, 1, 1.2, 0, "basin.bsn", 24, {1}, {"1.200"}},
        {33, 3, 50.0, 0, "basin.bsn", 20, {1}, {"6.000"}},  // 4 + 50 %
        {34, 1, 3.0, 0, "basin.bsn", 7, {1}, {"3.000"}},
        {35, 1, 6.0, 0, "basin.bsn", 6, {1}, {"6.000"}},
        {36, 2, 1.0, 0, "basin.bsn", 4, {1}, {"2.000"}},  // 1 + 1
        {37, 1, 1.5, 0, "basin.bsn", 5, {1}, {"1.500"}},
        {38, 1, 0.5, 0, "basin.bsn", 8, {1}, {"0.500"}},
        {39, 1, 0.8, 0, "basin.bsn", 9, {1}, {"0.800"}},
        {40, 1, 0.6, 0, "basin.bsn", 10, {1}, {"0.600"}},
        {41, 1, 0.4, 0, "basin.bsn", 30, {1}, {"0.400"}},
        {42, 1, 15.0, 0, "basin.bsn", 31, {1}, {"15.000"}},
        {43, 1, 150.0, 0, "basin.bsn", 32, {1}, {"150.000"}},
    },
    {
        {1, 1, 0.5, 6, "s0002h03.gw", 5, {1}, {"0.500"}},
        {2, 1, 45.0, 6, "s0002h03.gw", 4, {1}, {"45.0"}},
        {3, 1, 0.2, 7, "s0002h04.gw", 7, {1}, {"0.200"}},  // the reach's bank revap
        {4, 1, 0.2, 6, "s0002h03.gw", 9, {1}, {"0.200"}},
        {5, 1, 100.0, 6, "s0002h03.gw", 8, {1}, {"100.0"}},
        {6, 1, 100.0, 6, "s0002h03.gw", 6, {1}, {"100.0"}},
        {8, 1, 20.0, 6, "s0002h03.gw", 12, {1}, {"20.000"}},  // mg/l, kept as kg/ha
        {55, 1, 100.0, 6, "s0002h03.gw", 14, {1}, {"100.0"}},
        {7, 1, 5.0, 6, "s0002h03.hru", 9, {1}, {"5.000"}},
        {23, 1, 0.15, 6, "s0002h03.hru", 4, {1}, {"0.1500"}},
        {24, 1, 80.0, 6, "s0002h03.hru", 3, {1}, {"80.000"}},  // the lateral length follows
        {27, 1, 0.5, 6, "s0002h03.hru", 10, {1}, {"0.500"}},
        {28, 1, 0.5, 6, "s0002h03.hru", 11, {1}, {"0.500"}},
        {10, 1, 70.0, 9, "urban.mgt", 11, {1}, {"70.00"}},  // blended with the impervious 98
        {25, 1, 0.5, 6, "wwht.mgt", 10, {1}, {"0.50"}},
        {26, 1, 0.5, 6, "wwht.mgt", 12, {1}, {"0.50"}},
        {15, 1, 20.0, 6, "clarion.sol", 11, {1, 2, 3}, {"20.00"}},
        {16, 3, -5.0, 6, "clarion.sol", 8, {1, 2, 3}, {"9.50", "475.00", "950.00"}},
        {17, 1, 0.2, 6, "clarion.sol", 10, {1, 2, 3}, {"0.20"}},
        {22, 1, 0.05, 6, "clarion.sol", 17, {1}, {"0.05"}},  // the reader keeps 0.1
        {18, 1, 15.0, 6, "clarion.chm", 6, {1, 2, 3}, {"15.00"}},
        {19, 1, 1000.0, 6, "clarion.chm", 5, {1, 2, 3}, {"1000.00"}},
        {20, 1, 100.0, 6, "clarion.chm", 7, {1, 2, 3}, {"100.00"}},
        {21, 1, 4.0, 6, "clarion.chm", 4, {1, 2, 3}, {"4.00"}},
    },
    {
        {31, 3, -50.0, 2, "r0002.swq", 3, {1}, {"0.500"}},  // 1 per day halved
        {32, 1, 0.1, 2, "r0002.swq", 4, {1}, {"0.100"}},
        {33, 1, 0.9, 2, "r0002.swq", 5, {1}, {"0.900"}},
        {34, 1, 0.15, 2, "r0002.swq", 6, {1}, {"0.150"}},
        {35, 1, 0.1, 2, "r0002.swq", 7, {1}, {"0.100"}},
        {36, 1, 0.9, 2, "r0002.swq", 10, {1}, {"0.900"}},
        {37, 1, 0.5, 2, "r0002.swq", 11, {1}, {"0.500"}},
        {38, 1, 0.5, 2, "r0002.swq", 12, {1}, {"0.500"}},
        {39, 1, 0.8, 2, "r0002.swq", 13, {1}, {"0.800"}},
        {40, 1, 0.3, 2, "r0002.swq", 14, {1}, {"0.300"}},
        {41, 1, 0.4, 2, "r0002.swq", 15, {1}, {"0.400"}},
        {43, 1, 0.9, 2, "r0002.swq", 16, {1}, {"0.900"}},
        {44, 1, 0.6, 2, "r0002.swq", 17, {1}, {"0.600"}},
        {45, 1, 0.4, 2, "r0002.swq", 18, {1}, {"0.400"}},
        {46, 1, 0.2, 2, "r0002.swq", 19, {1}, {"0.200"}},
        {50, 1, 0.3, 2, "r0002.rte", 8, {1}, {"0.300"}},
        {51, 1, 0.06, 2, "r0002.rte", 6, {1}, {"0.060"}},
        {53, 1, 0.3, 2, "r0002.rte", 9, {1}, {"0.300"}},
        {54, 1, 5.0, 2, "r0002.rte", 7, {1}, {"5.000"}},
        {52, 1, 6.0, 2, "s0002.sub", 22, {1}, {"6.000"}},
        {60, 1, 0.1, 3, "plant.dat", 14, {2}, {"0.100"}},
        {61, 1, 0.9, 3, "plant.dat", 12, {3}, {"0.90"}},
        {62, 1, 500.0, 1, "pest.dat", 1, {3}, {"500.0"}},
        {63, 1, 0.8, 1, "pest.dat", 1, {4}, {"0.80"}},
        {64, 1, 10.0, 1, "pest.dat", 1, {5}, {"10.0"}},
        {65, 1, 30.0, 1, "pest.dat", 1, {6}, {"30.0"}},
        {66, 1, 0.9, 1, "pest.dat", 1, {7}, {"0.90"}},
        {67, 1, 500.0, 1, "pest.dat", 1, {8}, {"500.000"}},
        {101, 1, 20.0, 6, "clarion.sol", 11, {1}, {"20.00"}},
        {203, 1, 0.2, 6, "clarion.sol", 10, {2}, {"0.20"}},
        {302, 1, 900.0, 6, "clarion.sol", 8, {3}, {"900.00"}},
    },
};

// Derived values that a change must carry as the readers derive them, on an input that the
// group edits first (in both runs): the Clarion soil without a rooting depth (0: the reader
// takes its profile bottom, 1400 mm, bounded by the wheat's 1300) and with a moist albedo of
// 0.0625 (the reader keeps 0.1). A -10 % change of the depths gives 9, 450 and 1260 mm and
// with them a rooting depth of 1260; the aquifer's nitrate half-life of 365 days plus 10 is
// 375; the file's albedo plus 0.25 is 0.3125.
const std::vector<CodeEdit> kDerivedBase = {
    {0, 0, 0.0, 0, "clarion.sol", 4, {1}, {"0.00"}},
    {0, 0, 0.0, 0, "clarion.sol", 8, {3}, {"1400.00"}},
    {0, 0, 0.0, 0, "clarion.sol", 17, {1}, {"0.0625"}},
};
const std::vector<CodeEdit> kDerivedGroup = {
    {16, 3, -10.0, 6, "clarion.sol", 8, {1, 2, 3}, {"9.00", "450.00", "1260.00"}},
    {55, 2, 10.0, 6, "s0002h03.gw", 14, {1}, {"375.0"}},
    {22, 2, 0.25, 6, "clarion.sol", 17, {1}, {"0.3125"}},
};

void write_edits(const std::vector<CodeEdit>& edits) {
  for (const CodeEdit& c : edits) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    for (std::size_t k = 0; k < c.fields.size(); ++k)
      write_fields(c.file, static_cast<std::size_t>(c.line), {c.fields[k]},
                   c.texts[c.texts.size() == 1 ? 0 : k]);
  }
}

// changepar.dat of a group: bounds of the file's own (no part in the change), then the unit.
std::string changepar_text(const std::vector<CodeEdit>& group) {
  std::string text = "Parameters changed\n";
  for (const CodeEdit& c : group) {
    char line[80];
    std::snprintf(line, sizeof line, "%10.5f%10.5f%5d%5d%5dCODE%d\n", 0.0, 1.0, c.code, c.method,
                  c.unit > 0 ? 1 : 0, c.code);
    text += line;
    if (c.unit > 0) {
      std::snprintf(line, sizeof line, "%5d\n", c.unit);
      text += line;
    }
  }
  return text;
}

TEST(Rerun, ASetFromTheParameterFileRunsAsTheInputEditedByHand) {
  // The example basin routed by the day and by the hour, with its in-stream kinetics.
  for (const int route_opt : {0, 3}) {
    SCOPED_TRACE("rain/runoff/routing option " + std::to_string(route_opt));
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    shorten_run();
    testing::add_observation_point(dir);
    common_edits(route_opt);
    dir.write("objmet.dat", "");
    dir.write("responsmet.dat", "");
    ModelState s;
    ::testing::internal::CaptureStdout();
    vorn_main(s);
    (void)::testing::internal::GetCapturedStdout();
    ASSERT_EQ(s.rain_runoff_route_opt, route_opt);
    ASSERT_EQ(s.instream_wq_code, 1);
    const std::map<std::string, std::string> unedited = testing::run_outputs();

    // The groups of every code, then the derived values on their own edited input (last, as
    // its edits stay in the directory of the reruns).
    for (std::size_t g = 0; g <= kCodeGroups.size(); ++g) {
      const bool derived = g == kCodeGroups.size();
      const std::vector<CodeEdit>& group = derived ? kDerivedGroup : kCodeGroups[g];
      SCOPED_TRACE("group " + std::to_string(g + 1));
      const std::map<std::string, std::string> edited =
          fresh_run([&](const testing::TempBasinDir& fresh) {
            testing::add_observation_point(fresh);
            common_edits(route_opt);
            if (derived) write_edits(kDerivedBase);
            write_edits(group);
          });
      if (derived) write_edits(kDerivedBase);
      // The edits show in the results.
      EXPECT_NE(edited.at("output.rch"), unedited.at("output.rch"));

      dir.write("changepar.dat", changepar_text(group));
      for (const UnitId unit : {kChangeparUnit, kObjmetUnit, kResponsmetUnit}) s.units.close(unit);
      s.units.open_read(kChangeparUnit, "changepar.dat");
      s.units.open_read(kObjmetUnit, "objmet.dat");
      s.units.open_read(kResponsmetUnit, "responsmet.dat");
      ::testing::internal::CaptureStdout();
      const BatchControls c = batchin(s);
      std::vector<double> set;
      for (const CodeEdit& e : group) set.push_back(e.change);
      if (c.parameters.size() == group.size())
        rerun(s, set, c.parameters, static_cast<integer>(g + 1), 1);
      (void)::testing::internal::GetCapturedStdout();
      ASSERT_EQ(c.parameters.size(), group.size());
      testing::expect_same_files(testing::run_outputs(), edited,
                                 "the fresh run's over the edited input");
    }
  }
}

// Entries that change code by 0, by adding (method 2) and by percent (method 3), basin-wide or
// in every unit of its kind.
void add_zero_changes(std::vector<ParameterEntry>& entries, integer code, bool basin) {
  for (const integer method : {2, 3}) {
    ParameterEntry e;
    e.code = code;
    e.method = method;
    e.unit_count = basin ? 0 : 9999;
    entries.push_back(e);
  }
}

// A curve number changed to nothing (-100 %) is kept at the least the soil set-up takes,
// 1e-20 (a retention of some 6e24 mm, which no rain fills): the run goes to its end without a
// stop or a trap.
TEST(Rerun, ACurveNumberChangedToItsLeastRunsToTheEnd) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  shorten_run();
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  ParameterEntry e;
  e.code = 10;
  e.method = 3;
  e.unit_count = 9999;
  const testing::TrappedFlags flags;
  EXPECT_NO_THROW(rerun(s, std::vector<double>{-100.0}, std::vector<ParameterEntry>{e}, 1, 1));
  (void)::testing::internal::GetCapturedStdout();
  EXPECT_STREQ(flags.raised(), "");
}

// Runs the basin of the current directory, then reruns it with every code of both tables
// changed by 0: one rerun with every code; where it fails, one per code names those at fault.
void expect_changes_of_0_to_keep_the_files() {
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  const std::map<std::string, std::string> normal = testing::run_outputs();

  // Every row, and the layer codes of the three kinds in layers 1 to 4 (the deepest of the
  // example's profiles has 4 or more as reshaped).
  std::vector<std::pair<integer, bool>> codes;
  for (const ParameterCode& row : parameter_codes())
    codes.emplace_back(row.code, row.unit == ChangeUnit::none);
  for (integer layer = 1; layer <= 4; ++layer)
    for (integer kind = 1; kind <= 3; ++kind) codes.emplace_back(100 * layer + kind, false);
  std::vector<ParameterEntry> entries;
  for (const auto& [code, basin] : codes) add_zero_changes(entries, code, basin);
  const std::vector<double> zeros(entries.size(), 0.0);
  rerun(s, zeros, entries, 1, 1);
  const std::map<std::string, std::string> changed = testing::run_outputs();
  std::vector<std::string> moved;
  if (changed != normal) {
    for (const auto& [code, basin] : codes) {
      std::vector<ParameterEntry> one;
      add_zero_changes(one, code, basin);
      rerun(s, std::vector<double>(one.size(), 0.0), one, 2, 1);
      if (testing::run_outputs() != normal)
        moved.push_back((basin ? "basin code " : "code ") + std::to_string(code));
    }
  }
  (void)::testing::internal::GetCapturedStdout();
  for (const std::string& code : moved) ADD_FAILURE() << code << " changed by 0 moves the run";
  testing::expect_same_files(changed, normal, "the normal run's");
}

// A change of 0 acts as the input's own values written into the files: the bounds of every
// code admit the basin's values, and no code takes a value back through a conversion that
// misses it.
TEST(Rerun, EveryCodeChangedByZeroWritesTheNormalRunsFiles) {
  // As the example comes, and routed by the hour with its in-stream kinetics.
  for (const int route_opt : {-1, 3}) {
    SCOPED_TRACE("rain/runoff/routing option " + std::to_string(route_opt));
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    shorten_run();
    testing::add_observation_point(dir);
    if (route_opt >= 0) common_edits(route_opt);
    expect_changes_of_0_to_keep_the_files();
  }
}

// The same on a basin of the generator with every process (a reservoir at the outlet, ponds,
// wetlands and a pothole, crack flow, subbasin loadings, channel degradation, in-stream
// kinetics) in six subbasins, routed by the hour, with values far out in what the readers accept: a
// sediment transport coefficient of 1 with an exponent of 0.5 (1 x 5^0.5 = 2.24 t/m3 at 5 m/s,
// within 2.65), a nitrate half-life of 1000000 days in every aquifer, and pesticide half-lives of
// 30000000 days (which decay by nothing a float holds).
TEST(Rerun, EveryCodeChangedByZeroOnAGeneratedBasinWritesItsNormalRunsFiles) {
  testing::TempBasinDir dir;
  const std::string generate = "python3 '" + std::string(VORN_SOURCE_DIR) +
                               "/bench/gen_basin.py' --hrus 30 --hrus-per-sub 5 "
                               "--all-processes --seed 5 --years 2 --print monthly --out '" +
                               dir.path().string() + "' > generated.txt";
  ASSERT_EQ(std::system(generate.c_str()), 0);
  write_fields("basin.bsn", 18, {1}, "3");
  write_fields("basin.bsn", 23, {1}, "1.0000");
  write_fields("basin.bsn", 24, {1}, "0.500");
  for (const auto& file : std::filesystem::directory_iterator(dir.path()))
    if (file.path().extension() == ".gw")
      write_fields(file.path().filename().string(), 14, {1}, "1000000.0");
  write_fields("pest.dat", 1, {6}, "3.0E+7");
  write_fields("pest.dat", 2, {5}, "3.0E+7");
  expect_changes_of_0_to_keep_the_files();
}

}  // namespace
}  // namespace vorn
