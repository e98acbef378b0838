// The run files of an earlier search checked before methods 6 and 9 write anything.
#include "analysis/analysis.hpp"
#include "analysis/search_method.hpp"

namespace vorn {

void check_stored_runs(ModelState& s, integer param_count, integer objective_count,
                       integer response_count, std::span<const ParameterEntry> bounds) {
  if (s.cal_method != 6 && s.cal_method != 9) return;
  (void)read_stored_runs(s, param_count, objective_count, response_count, bounds);
}

}  // namespace vorn
