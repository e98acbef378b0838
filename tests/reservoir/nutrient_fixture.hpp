#pragma once
// A lake for the nutrient and pesticide days through routres: the reservoir basin's
// reservoir 1 with a surface-area relation (0.002 x V^0.8 ha: about 150 ha at 1.2 million
// m3), evaporation and seepage, a spillway release of 20 000 m3 a day, suspended sediment
// settling towards 30 mg/L, the mid-year settling period May to September, and pesticide
// parameters under which every process of the water and the bed acts.
#include <cmath>
#include <memory>
#include <string>

#include "input/open_output_files.hpp"
#include "tests/reservoir/reservoir_fixture.hpp"

namespace vorn::testing {

inline std::unique_ptr<ModelState> lake_basin() {
  auto s = reservoir_basin();
  s->res_area_coef(kRes) = 0.002f;
  s->res_area_exp(kRes) = 0.8f;
  s->res_hyd_cond(kRes) = 0.05f;
  s->res_vol_princ(kRes) = 1000000.0f;
  s->res_vol_emerg(kRes) = 3000000.0f;
  s->res_release_rate(kRes) = 20000.0f;
  s->res_volume(kRes) = 1200000.0f;
  s->res_sed_conc(kRes) = 60e-6f;
  s->res_sed_conc_eq(kRes) = 30e-6f;
  s->res_sed_settle_factor(kRes) = 0.5f;
  s->sub_pet(1) = 4.0f;

  s->res_settle_start_month(kRes) = 5;
  s->res_settle_end_month(kRes) = 9;
  s->res_chla_coef(kRes) = 1.0f;
  s->res_secchi_coef(kRes) = 1.0f;

  s->res_pst_partition(kRes) = 0.002f;  // m3/g: a tenth sorbed at 60 mg/L of sediment
  s->res_pst_react_rate(kRes) = 0.01f;
  s->res_pst_volat_coef(kRes) = 0.05f;
  s->res_pst_settle_vel(kRes) = 0.5f;
  s->res_pst_resusp_vel(kRes) = 0.002f;
  s->res_pst_mix_vel(kRes) = 0.001f;
  s->res_pst_bed_react_rate(kRes) = 0.02f;
  s->res_pst_burial_vel(kRes) = 0.002f;
  s->res_pst_bed_depth(kRes) = 0.03f;
  s->res_pst_water_mass(kRes) = 2.0e6f;
  s->res_pst_bed_mass(kRes) = 5.0e6f;
  return s;
}

// The inflow of one day at the reservoir's inflow location: water (m3), sediment (t), the six
// nutrients (kg), chlorophyll-a (kg) and soluble and sorbed pesticide (mg); nothing else.
struct LakeInflow {
  real water = 0, sediment = 0;
  real orgn = 0, orgp = 0, no3 = 0, solp = 0, nh4 = 0, no2 = 0, chla = 0;
  real solpst = 0, sorpst = 0;
};

inline void set_lake_inflow(ModelState& s, const LakeInflow& in) {
  for (integer k = 1; k <= 33; ++k) s.hyd_day(k, kResIn) = 0.0f;
  s.hyd_day(2, kResIn) = in.water;
  s.hyd_day(3, kResIn) = in.sediment;
  s.hyd_day(4, kResIn) = in.orgn;
  s.hyd_day(5, kResIn) = in.orgp;
  s.hyd_day(6, kResIn) = in.no3;
  s.hyd_day(7, kResIn) = in.solp;
  s.hyd_day(11, kResIn) = in.solpst;
  s.hyd_day(12, kResIn) = in.sorpst;
  s.hyd_day(13, kResIn) = in.chla;
  s.hyd_day(14, kResIn) = in.nh4;
  s.hyd_day(15, kResIn) = in.no2;
}

// Daily lines of output.rsv are written (print code 1) into the current directory.
inline void print_daily_rsv_lines(ModelState& s) {
  s.print_code = 1;
  s.units.open_write(kOutputRsvUnit, "output.rsv");
}

// Column c (1 to 41) of a daily line of output.rsv ("RES   ", I8, 1X, I4, then E12.4 each).
inline double rsv_column(const std::string& line, int c) {
  return std::stod(line.substr(19 + 12 * static_cast<std::size_t>(c - 1), 12));
}

// The rounding of a value printed in E12.4: half a unit of the fourth digit.
inline double printed_tolerance(double value) { return 5.0e-4 * std::abs(value) + 1e-30; }

}  // namespace vorn::testing
