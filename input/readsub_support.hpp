#pragma once
// Units and checks shared by the subbasin reader and the HRU readers it calls.
#include <span>
#include <string>
#include <string_view>

#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn::subhru_input {

// Fixed units of the files the subbasin file names (the subbasin file itself is on
// kSubbasinFileUnit); each file is read once and closed before its unit is opened again.
inline constexpr UnitId kWeatherGeneratorUnit = 103;
inline constexpr UnitId kPondUnit = 104;
inline constexpr UnitId kWaterUseUnit = 105;
inline constexpr UnitId kSoilChemistryUnit = 106;
inline constexpr UnitId kSoilUnit = 107;
inline constexpr UnitId kHruGeneralUnit = 108;
inline constexpr UnitId kManagementUnit = 109;
inline constexpr UnitId kGroundwaterUnit = 110;

// The HRU (current_hru) and subbasin (sim_day) that an HRU file is read for. Both index
// the state's arrays directly, so a number outside them stops the run naming the file f.
struct HruTarget {
  integer hru;
  integer subbasin;
};
HruTarget hru_target(const ModelState& s, const InputFile& f);

// The subbasin (sim_day) that a subbasin-wide file is read for, and its HRUs
// first..first + count - 1 that the file's values are copied to (count 0: none). A subbasin
// outside 1 to subbasin_limit, or HRUs outside 1 to hru_limit (the extents of the arrays the
// reader indexes), stop the run naming the file f.
struct SubbasinTarget {
  integer subbasin;
  integer first_hru;
  integer hru_count;
};
SubbasinTarget subbasin_target(const ModelState& s, const InputFile& f, integer subbasin_limit,
                               integer hru_limit);

// a x b rounded to a real, exactly as the single-precision product. A product beyond the
// range of a real stops the run naming f, its line (0: no line) and what the product is,
// instead of ending it with an overflow trap.
real real_product(real a, real b, const InputFile& f, int line, std::string_view what);

// Values with an upper bound that no basin comes near, each on its line of f (0: not read,
// not checked): one above `most` stops the run with the read error
// "<file> line <n>: expected <what>, found "<v>"", `what` saying the range.
struct AtMost {
  real value;
  int line;
  real most;
  const char* what;
};
void refuse_above(const InputFile& f, std::span<const AtMost> values);

}  // namespace vorn::subhru_input
