#pragma once
// The standard output files of a run, opened under fixed units by the master-file reader;
// every writer finds its file open under its unit (the writers of routing/, reservoir/ and
// output/ include this from beside the reader).
#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

inline constexpr UnitId kOutputStdUnit = 2;    // "output.std"
inline constexpr UnitId kOutputHruUnit = 3;    // "output.hru"
inline constexpr UnitId kOutputWtrUnit = 4;    // "output.wtr"
inline constexpr UnitId kOutputPstUnit = 5;    // "output.pst"
inline constexpr UnitId kOutputSubUnit = 6;    // "output.sub"
inline constexpr UnitId kOutputRchUnit = 7;    // "output.rch"
inline constexpr UnitId kOutputRsvUnit = 8;    // "output.rsv"
inline constexpr UnitId kWatqualUnit = 82;     // "watqual.out"
inline constexpr UnitId kRchDatUnit = 11;      // "rch.dat"
inline constexpr UnitId kHruDatUnit = 12;      // "hru.dat"
inline constexpr UnitId kSubDatUnit = 13;      // "sub.dat"
inline constexpr UnitId kRsvDatUnit = 14;      // "rsv.dat"
inline constexpr UnitId kHydOutUnit = 11123;   // "hyd.out"
inline constexpr UnitId kChanDegUnit = 16;     // "chan.deg"
inline constexpr UnitId kTempUnit = 17;        // "temp"
inline constexpr UnitId kQstUnit = 18;         // "vorn.qst"
inline constexpr UnitId kTempvelUnit = 141;    // "tempvel"
inline constexpr UnitId kOutput2StdUnit = 19;  // "output2.std", second pass only
inline constexpr UnitId kOutput2RchUnit = 20;  // "output2.rch", second pass only
inline constexpr UnitId kOutput2HruUnit = 21;  // "output2.hru", second pass only
inline constexpr UnitId kOutput2RsvUnit = 22;  // "output2.rsv", second pass only

// Heading line of "watqual.out": 18 blanks and 22 labels with nothing between them.
extern const char* const kWatqualHeading;

// Creates (or empties) the standard output files in the working directory, the four
// second-pass files only when second_output_flag is 1, and writes the heading of
// "watqual.out". A unit that already holds its file (a rerun) keeps it as it is.
void open_output_files(ModelState& s);

}  // namespace vorn

namespace vorn {

// The file that a table line of the current pass goes to: `first` in the first pass,
// `second` in a later pass when the second output is on, none (nullptr) in any other pass.
inline OutputFile* pass_output_file(ModelState& s, UnitId first, UnitId second) {
  if (s.current_run == 1) return &s.units.out(first);
  if (s.second_output_flag == 1) return &s.units.out(second);
  return nullptr;
}

}  // namespace vorn
