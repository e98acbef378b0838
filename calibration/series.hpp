#pragma once
// What the scoring functions share: the records of the point files and observed files as
// written (three significant digits), the column an entry reads, and the walk that pairs the
// two series of a point on equal dates.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "calibration/control.hpp"
#include "input/messages.hpp"
#include "platform/fatal.hpp"
#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

// The print modes of an autocal command (its second argument).
inline constexpr integer kPointDaily = 0;
inline constexpr integer kPointHourly = 1;
inline constexpr integer kPointPeriod = 3;

// One record of a point file or an observed file: its date, the marker of column 7 ("m" on a
// period record), the flow (column 1; read only when asked for) and the value of one column.
struct SeriesRecord {
  std::int32_t key = 0;  // year x 100000 + day x 100 + hour
  integer year = 0;
  integer day = 0;
  integer hour = 0;
  char marker = ' ';
  double flow = 0.0;
  double value = 0.0;
};

// Reads the next record of f: year (columns 2-5), marker (7), day (8-10), hour (12-13), the
// value of `column` (11 columns each from column 14) and, with with_flow, column 1. Blank
// fields read 0. False at the end of the file; a field that is no number stops the run naming
// the file, the line and the columns.
bool next_series_record(InputFile& f, integer column, bool with_flow, SeriesRecord& r);

// The point file of observation point n, rewound for reading (the run that wrote it is over),
// and its observed file, rewound. A point that no autocal command records stops the run,
// naming the entry at `place`.
InputFile& point_file(ModelState& s, integer n, const std::string& place);
InputFile& observed_file(ModelState& s, integer n, const std::string& place);

// The print mode of the autocal command that records point n; -1 when none does.
integer point_print_mode(const ModelState& s, integer n);

// Where messages name entry `index` (from 0) of `file` ("objmet.dat", "responsmet.dat"): its
// line, or, for an entry not read from a file, "<kind> <index + 1> (<file>)".
std::string entry_place(const PointFunction& e, std::string_view file, std::size_t index,
                        std::string_view kind);

// The record column that entry e reads: its variable code, except on a point of period
// records, whose records hold Kjeldahl N, total N and total P as values 14 to 16 where daily
// records hold them as columns 20 to 22. Codes that a record does not hold (outside 1..22, or
// 14 to 19 on a period point) stop the run naming the entry at `place`.
integer entry_column(const ModelState& s, const PointFunction& e, const std::string& place);

// True when e compares loads: the flow times the column's value, on records that hold
// concentrations (a period record holds loads already).
inline bool entry_load(const PointFunction& e) { return e.load_flag == 1 && e.variable != 1; }

// The observed (o) and simulated (sim) values of a pair of records of equal date, false when
// the pair is left out: a negative value, or for a load a negative flow.
inline bool form_pair(const PointFunction& e, const SeriesRecord& obs, const SeriesRecord& sim,
                      double& o, double& sv) {
  if (obs.value < 0.0 || sim.value < 0.0) return false;
  if (sim.marker == 'm' || !entry_load(e)) {
    o = obs.value;
    sv = sim.value;
    return true;
  }
  if (obs.flow < 0.0 || sim.flow < 0.0) return false;
  o = obs.flow * obs.value;
  sv = sim.flow * sim.value;
  return true;
}

// One per-run record on one line: the run number (I5), then up to kMaxRecordValues values
// (E12.5), as the objective, bias and response records are written.
void write_run_record(OutputFile& out, integer run, std::span<const double> values);

// Warns on input.std that the point file of point n, which the entry at `place` reads, holds
// no record, and what the entry reports instead.
void warn_empty_point_file(ModelState& s, integer n, const std::string& place,
                           std::string_view outcome);

// Walks the point file and the observed file of e's point by date key, from their starts,
// and calls pair(o, sim) for every pair that form_pair keeps. Records out of date order or of
// dates in one file only are passed over; the walk ends at the end of either file. Returns the
// number of pairs, or -1 when the point file holds no record (then nothing was paired). An
// observed file without any record stops the run naming it.
template <class Pair>
integer walk_pairs(ModelState& s, const PointFunction& e, integer column, const std::string& place,
                   Pair&& pair) {
  InputFile& observed = observed_file(s, e.point, place);
  InputFile& point = point_file(s, e.point, place);
  const bool with_flow = entry_load(e);
  SeriesRecord obs, sim;
  if (!next_series_record(observed, column, with_flow, obs))
    fatal(file_label(observed) + ": the observed file of observation point " +
          std::to_string(e.point) + " holds no record; " + place +
          " compares the point's series with it (records of year, day, hour and 22 values, "
          "layout (1X,I4,2X,I3,1X,I2,22E11.3))");
  if (!next_series_record(point, column, with_flow, sim)) return -1;
  integer pairs = 0;
  for (;;) {
    if (sim.key == obs.key) {
      double o = 0.0, sv = 0.0;
      if (form_pair(e, obs, sim, o, sv)) {
        ++pairs;
        pair(o, sv);
      }
      if (!next_series_record(point, column, with_flow, sim)) break;
      if (!next_series_record(observed, column, with_flow, obs)) break;
    } else if (sim.key < obs.key) {
      if (!next_series_record(point, column, with_flow, sim)) break;
    } else if (!next_series_record(observed, column, with_flow, obs)) {
      break;
    }
  }
  return pairs;
}

}  // namespace vorn
