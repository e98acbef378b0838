#pragma once
// The sizing pass: reads the input files once, only to count the units of the basin, and
// sets the dimension counts from which the model state is allocated.
#include "state/model_state.hpp"

namespace vorn {

// Start-up sizing pass: sets every max_* count and allocates and fills pest_in_use.
void getallo(ModelState& s);
// Sizing pass before a rerun: the same counts from the same files; pest_in_use keeps its
// start-up length and only its flags are set again. Input that now needs more room than
// the counts held before the call stops the run: the arrays keep their start-up extents.
void getallo2(ModelState& s);
// Scans the HRU section of the subbasin file open on unit 2 and the soil, management and
// soil-chemistry files of its HRUs; returns the number of HRUs the section describes.
integer hruallo(ModelState& s, integer hru_count);

// Largest values the counts may take: beyond them the state would need absurd memory,
// which always means a wrong number in the input.
inline constexpr std::int64_t kMaxStorageLocation = 100000;
inline constexpr std::int64_t kMaxSimYears = 3000;
inline constexpr std::int64_t kMaxDatabaseNumber = 100000;
inline constexpr std::int64_t kMaxGauges = 100000;
inline constexpr std::int64_t kMaxHrus = 2000000;
inline constexpr std::int64_t kMaxRotationYears = 1000;

}  // namespace vorn
