#pragma once
// Run controls of the program entry and the "file.cio" values that the sizing pass
// keeps for the counts.
#include <array>

#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct RunControl {
  FixedText<80> program_title;
  integer run_count = 0;
  integer current_run = 0;
  integer cal_method = 0;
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

  // One flag per pesticide database number: 1 when a management or soil-chemistry file
  // applies that pesticide. Allocated by the sizing pass.
  Array1<integer> pest_in_use{"pest_in_use"};

  // Perturbations of the input-uncertainty calibration method (cal_method 9 only).
  Array2<real> hru_pert_precip{"hru_pert_precip"};
  Array2<real> hru_pert_temp{"hru_pert_temp"};
  Array2<real> hru_pert_solar{"hru_pert_solar"};
  Array2<real> hru_pert_humidity{"hru_pert_humidity"};
  Array2<real> hru_pert_fert{"hru_pert_fert"};
  Array2<real> hru_pert_pest{"hru_pert_pest"};
  Array3<real> reccnst_pert{"reccnst_pert"};
  Array1<integer> cal_pert_mode{"cal_pert_mode"};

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
    f(self.hru_pert_precip);
    f(self.hru_pert_temp);
    f(self.hru_pert_solar);
    f(self.hru_pert_humidity);
    f(self.hru_pert_fert);
    f(self.hru_pert_pest);
    f(self.reccnst_pert);
    f(self.cal_pert_mode);
  }
};

}  // namespace vorn
