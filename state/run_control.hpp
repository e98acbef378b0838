#pragma once
// Run controls of the program entry and the "file.cio" values that the sizing pass
// keeps for the counts.
#include <array>

#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct RunControl {
  FixedText<80> program_title;
  integer run_count = 0;
  integer current_run = 0;
  integer cal_method = 0;
  // The last random factor drawn for an input perturbation (cal_method 9).
  double cal_pert_factor = 0;
  // The numbers of parameter, objective and response entries of the calibration control
  // files, and the units of the running method's report and control input files: set by the
  // method, kept through its reruns (no starting-value routine touches them).
  integer cal_param_count = 0;
  integer cal_objective_count = 0;
  integer cal_response_count = 0;
  integer cal_report_unit = 0;
  integer cal_input_unit = 0;
  integer cal_sample_seed = 0;  // input-perturbation draws: one stream for the whole process
  integer second_output_flag = 0;
  integer forecast_start_year = 0;
  integer forecast_start_day = 0;
  integer forecast_run_count = 0;

  // Title of the run: three lines of 20 fields of 4 characters.
  std::array<FixedText<4>, 60> run_title{};
  integer precip_file_count = 0;
  integer precip_gauge_count = 0;
  integer precip_gauges_per_file = 0;
  integer temp_file_count = 0;
  integer temp_gauge_count = 0;
  integer temp_gauges_per_file = 0;
  integer solar_gauge_count = 0;
  integer humid_gauge_count = 0;
  integer wind_gauge_count = 0;

  // The counts of the start-up sizing pass, which the arrays are sized by for the whole
  // process; a rerun's sizing pass checks its counts against them.
  Dimensions startup_counts;

  // One flag per pesticide database number: 1 when a management or soil-chemistry file
  // applies that pesticide. Allocated by the sizing pass.
  Array1<integer> pest_in_use{"pest_in_use"};

  // Perturbations of the input-uncertainty calibration method (cal_method 9 only).
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/cal_perturbation.def"
#undef VORN_ARRAY

  // Allocates the perturbation arrays; allocation leaves them at 0.
  void allocate_cal_perturbation(const Dimensions& d);

  // Calls f(array) for pest_in_use and the eight perturbation arrays.
  template <class F>
  void visit_run_control(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_run_control(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.pest_in_use);
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/cal_perturbation.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
