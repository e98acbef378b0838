/*
 * Puts the daily outflow file of each reservoir that has one open back to its start, so the next
 * pass reads the same records again.
 */
#include <algorithm>

#include "input/rewind_files.hpp"
#include "platform/files.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {
constexpr integer kMeasuredDaily = 3;
constexpr integer kDailyOutflowBase = 350;
}  // namespace

void rewind_outflow_files(ModelState& s) {
  // The smaller bound keeps i inside the method table.
  const integer last = std::min(s.reservoir_count, s.res_outflow_method.extent());
  for (integer i = 1; i <= last; ++i) {
    if (s.res_outflow_method(i) != kMeasuredDaily) continue;
    const UnitId unit = computed_unit(UnitKind::reservoir_outflow, kDailyOutflowBase, i);
    if (!s.units.is_open_for_read(unit)) continue;
    InputFile& f = s.units.in(unit);
    f.rewind();
    // Must follow the rewind: it consumes whichever record comes next.
    skip_record(f, "the title line of the measured daily outflow file");
  }
}

}  // namespace vorn
