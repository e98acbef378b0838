// A save file read back as a point source: written by one run (or one state), read by the
// daily or hourly record command of another, and saved again, it gives the same values to
// the last printed digit. And a record file that ends before the run does stops it with one
// line, the files written so far kept.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "reservoir/reservoir.hpp"
#include "tests/reservoir/record_fixture.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// The example's configuration, with `extra` before its finish line.
void write_fig(const std::string& original, const std::string& extra) {
  std::ifstream in(original);
  std::string text;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("finish", 0) == 0) text += extra;
    text += line + "\n";
  }
  std::ofstream("basin.fig", std::ios::binary) << text;
}

// One run of the basin in the current directory: the exit status of the program and what it
// printed on its error stream.
struct Outcome {
  int status;
  std::string err;
};
Outcome run_basin() {
  // The exception flags are sticky: an underflow left by an earlier test would be reported
  // on this run's error stream as if the run had caused it.
  std::feclearexcept(FE_ALL_EXCEPT);
  ModelState s;
  std::FILE* err = std::tmpfile();
  ::testing::internal::CaptureStdout();
  const int status = run_guarded(s, vorn_main, err);
  ::testing::internal::GetCapturedStdout();
  std::string text;
  std::rewind(err);
  for (int c; (c = std::fgetc(err)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(err);
  return {status, text};
}

// The date and the 18 values of each record of a save file in the record layout (its
// temperature column left out).
std::vector<std::string> saved_values(const std::string& name) {
  std::vector<std::string> out;
  const auto lines = testing::file_lines(name);
  for (std::size_t k = 6; k < lines.size(); ++k) out.push_back(lines[k].substr(0, 13 + 18 * 12));
  return out;
}

// Sets the rainfall/runoff/routing option of basin.bsn (3: hourly routing).
void set_route_option(integer option) {
  std::ifstream in("basin.bsn");
  std::string text;
  for (std::string line; std::getline(in, line);) {
    if (line.find("| rainfall/runoff/routing option") != std::string::npos)
      line = std::string(15, ' ') + std::to_string(option) + line.substr(16);
    text += line + "\n";
  }
  in.close();
  std::ofstream("basin.bsn", std::ios::binary) << text;
}

// Run 1 saves the outflow of reach 4 (location 11) every day of 2001, daily or hour by hour;
// run 2 reads that file with the daily or hourly record command into a location of its own
// and saves the location again in the same way.
TEST(SaveRoundTrip, SaveFileReadBackByARecordCommandInASecondRun) {
  struct Case {
    const char* about;
    integer route_option;
    const char* save_line;    // the save commands of both runs
    const char* record_line;  // the record command of run 2
    const char* conc_line;    // a concentration save of the same location in run 1
    std::size_t records;
    double seconds;  // of one line
  };
  const Case cases[] = {
      {"daily lines read by recday", 0, "save           9    11     1     0     0\n",
       "recday        10    15     1                              0.0\n",
       "saveconc      14    11     1     0\n", 365, 86400.0},
      {"hourly lines read by rechour", 3, "save           9    11     1     1     0\n",
       "rechour        6    15     1                              0.0\n",
       "saveconc      14    11     1     1\n", 365 * 24, 3600.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    testing::set_cio_line(8, 1);
    set_route_option(c.route_option);
    fs::rename("basin.fig", "example.fig");
    write_fig("example.fig", std::string(c.save_line) + "          reach4.sav\n" + c.conc_line +
                                 "          reach4.con\n");
    const Outcome first = run_basin();
    ASSERT_EQ(first.status, 0) << first.err;
    fs::rename("reach4.sav", "reach4.rec");
    std::string second_save = c.save_line;
    second_save.replace(20, 2, "15");  // the location the record command fills
    write_fig("example.fig", std::string(c.record_line) + "          reach4.rec\n" + second_save +
                                 "          back.sav\n");
    const Outcome second = run_basin();
    ASSERT_EQ(second.status, 0) << second.err;

    const auto saved = saved_values("reach4.rec");
    const auto read_back = saved_values("back.sav");
    ASSERT_EQ(saved.size(), c.records);
    ASSERT_EQ(read_back.size(), saved.size());
    std::size_t wet = 0;
    for (std::size_t k = 0; k < saved.size(); ++k) {
      EXPECT_EQ(read_back[k], saved[k]) << "record " << k + 1;
      if (saved[k].substr(13, 11) != "0.00000E+00") ++wet;
    }
    EXPECT_GT(wet, c.records * 8 / 10) << "the reach carries water on most days";
    // The concentration save of run 1 shows the same water as a flow, to its 3 digits; its
    // values start after 15 columns on a daily line, 13 on an hourly one.
    const auto conc = testing::file_lines("reach4.con");
    const std::size_t first_value = c.seconds > 3600.0 ? 15 : 13;
    ASSERT_EQ(conc.size(), 6 + saved.size());
    for (std::size_t k = 0; k < saved.size(); ++k) {
      const double water = std::strtod(saved[k].substr(13, 11).c_str(), nullptr);
      const double flow = std::strtod(conc[6 + k].substr(first_value, 11).c_str(), nullptr);
      const double want = water > (c.seconds > 3600.0 ? 0.1 : 0.01) ? water / c.seconds : 0.0;
      ASSERT_NEAR(flow, want, 5e-3 * want) << "record " << k + 1;
    }
    // The read-back location has no temperature.
    EXPECT_EQ(testing::file_lines("back.sav").back().substr(13 + 18 * 12), "        0.0");
  }
}

// A record file that holds fewer days than the run stops it on the first day it lacks, naming
// the file and the line; the save file keeps every day before it.
TEST(SaveRoundTrip, RecordFileEndingBeforeTheRunStopsItWithTheOutputKept) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  testing::set_cio_line(8, 1);
  std::string records = testing::kSixTitles;
  for (int day = 1; day <= 40; ++day)
    records += " " + std::to_string(day) + " 2001 86400 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  dir.write("plant.rec", records);
  fs::rename("basin.fig", "example.fig");
  write_fig("example.fig",
            "recday        10    15     1                              0.0\n"
            "          plant.rec\n"
            "save           9    15     1     0     0\n"
            "          plant.sav\n");
  const auto fig = testing::file_lines("basin.fig");
  std::size_t name_line = 0;
  while (name_line < fig.size() && fig[name_line] != "          plant.rec") ++name_line;
  ASSERT_LT(name_line, fig.size());
  const Outcome run = run_basin();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vorn2003: plant.rec line 47, named on basin.fig line " +
                         std::to_string(name_line + 1) +
                         ": expected the record of day 41 of 2001 (one record a simulated day), "
                         "found the end of the file\n");
  const auto saved = saved_values("plant.sav");
  ASSERT_EQ(saved.size(), 40u);
  EXPECT_EQ(saved.back().substr(0, 24), "  40 2001    0.86400E+05");
}

// With hourly routing: one state saves 24 hourly records a day, another reads them with the
// hourly record command and saves them again, hour by hour.
TEST(SaveRoundTrip, HourlySaveFileReadBackByRechour) {
  testing::TempBasinDir dir;
  const auto sized = [] {
    return testing::sized_state([](Dimensions& d) {
      d.max_hyd_storage = 3;
      d.max_rechour_inputs = 1;
    });
  };
  auto writer = sized();
  writer->rain_runoff_route_opt = 3;
  writer->calendar_year = 2001;
  OutputFile& out = writer->units.open_write(save_unit(1), "hours.sav");
  for (int k = 1; k <= 6; ++k) out.write_line(k == 6 ? "heading" : "");
  writer->cmd_hyd_out = 2;
  writer->cmd_arg1 = 1;
  writer->cmd_arg2 = 1;
  writer->cmd_arg3 = 0;
  for (integer day = 1; day <= 3; ++day) {
    writer->day_of_year = day;
    // Loads of many digits, bacteria in the millions, some tiny values.
    for (integer h = 1; h <= 24; ++h)
      for (integer k = 1; k <= 22; ++k)
        writer->hyd_hour(k, 2, h) =
            static_cast<real>(day * 1000 + h * 37 + k) * (k == 18   ? 12345.678f
                                                          : k == 20 ? 1.0e-6f
                                                                    : 0.0123457f);
    save(*writer);
  }
  writer->units.close(save_unit(1));

  auto reader = sized();
  reader->rain_runoff_route_opt = 3;
  reader->calendar_year = 2001;
  reader->year_first_day = 1;
  InputFile& f = reader->units.open_read(rechour_unit(1), "hours.sav");
  for (int k = 0; k < 6; ++k) skip_record(f, "a title line");
  reader->units.open_write(save_unit(1), "again.sav");
  for (integer day = 1; day <= 3; ++day) {
    reader->day_of_year = day;
    reader->cmd_hyd_out = 3;
    reader->cmd_arg1 = 1;
    rechour(*reader);
    reader->cmd_hyd_out = 3;
    reader->cmd_arg1 = 1;
    reader->cmd_arg2 = 1;
    reader->cmd_arg3 = 0;
    save(*reader);
  }
  reader->units.close(save_unit(1));

  const auto written = testing::file_lines("hours.sav");
  const auto again = testing::file_lines("again.sav");
  ASSERT_EQ(written.size(), 6u + 72u);
  ASSERT_EQ(again.size(), 72u);
  for (std::size_t k = 0; k < again.size(); ++k)
    EXPECT_EQ(again[k].substr(0, 13 + 18 * 12), written[k + 6].substr(0, 13 + 18 * 12)) << k;
}

}  // namespace
}  // namespace vorn
