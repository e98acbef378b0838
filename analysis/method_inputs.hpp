#pragma once
// What the drivers of methods 1, 2, 3 and 8 read and check before they write anything. Each
// driver starts with it; the start-up check of the method makes the same reading ahead of the
// normal run (its report then dropped), so that a stop on any of these inputs comes before
// any file of the folder has changed.
#include <vector>

#include "analysis/search_method.hpp"
#include "calibration/control.hpp"
#include "state/model_state.hpp"

namespace vorn {

// Method 1: the controls of sensin.dat, the objective and response functions and the
// parameters, echoed to sensout.out (open on the report unit).
struct SensitivityInputs {
  double f = 0.0;
  integer m = 0;
  integer seed = 0;
  MetricEntries metrics;
  std::vector<ParameterEntry> parameters;
};
SensitivityInputs read_sensitivity_inputs(ModelState& s, integer param_count,
                                          integer objective_count, integer response_count);

// Methods 2 and 3: the definitions and the search controls of parasolin.dat, echoed to
// parasolout.out (open on the report unit); a control error stops the method naming the file
// at fault and the error.
MethodInputs read_parasol_inputs(ModelState& s, integer param_count, integer objective_count,
                                 integer response_count);

// Method 8: the same from sunglasses.in, echoed to sunglasses.out, and the bias limits of
// sunglasmet.in.
MethodInputs read_sunglasses_inputs(ModelState& s, integer param_count, integer objective_count,
                                    integer response_count);

}  // namespace vorn
