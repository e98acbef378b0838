#pragma once
// A small basin for the reach tests: subbasin (and reach) 1 of 1000 ha with HRUs 1 and 2,
// subbasin 2 with HRU 3; a route command for reach 1 fed by location 2 into location 3.
// The channel of reach 1 is trapezoidal, 10 m wide and 1 m deep at bankfull: ttcoef gives it
// side slopes of 2 and a bottom of 10 - 2 x 2 x 1 = 6 m.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "input/channel.hpp"
#include "routing/routing.hpp"
#include "state/model_state.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {

inline constexpr integer kReach = 1;
inline constexpr integer kInflow = 2;
inline constexpr integer kOutflow = 3;

// Manning flow of the trapezoidal channel above at depth d (m), computed in double from the
// section: area (6 + 2 d) d, wetted perimeter 6 + 2 d sqrt(5).
inline double channel_flow(double d, double manning_n, double slope) {
  const double area = (6.0 + 2.0 * d) * d;
  const double perimeter = 6.0 + 2.0 * d * std::sqrt(5.0);
  return area * std::pow(area / perimeter, 0.6666) * std::sqrt(slope) / manning_n;
}

inline std::unique_ptr<ModelState> reach_basin(double length_km = 50.0) {
  auto s = sized_state([](Dimensions& d) {
    d.max_subbasins = d.max_reaches = 2;
    d.max_hrus = 3;
    d.max_hyd_storage = 4;
  });
  s->hru_count = 3;
  s->subbasin_count = 2;
  s->bsn_area_ha = 2000.0f;
  s->sub_area_frac(1) = 0.5f;
  s->sub_area_frac(2) = 0.5f;
  s->sub_first_hru(1) = 1;
  s->sub_hru_count(1) = 2;
  s->sub_first_hru(2) = 3;
  s->sub_hru_count(2) = 1;
  s->hru_subbasin(1) = 1;
  s->hru_subbasin(2) = 1;
  s->hru_subbasin(3) = 2;

  s->ch_width(2, kReach) = 10.0f;
  s->ch_depth(kReach) = 1.0f;
  s->ch_slope(2, kReach) = 0.001f;
  s->ch_manning_n(2, kReach) = 0.04f;
  s->ch_length(kReach) = static_cast<real>(length_km);
  s->ch_pst_bed_depth(kReach) = 0.03f;  // m, the readers' default active bed layer
  ttcoef(*s, kReach);
  // No losses and no bank storage unless a test sets them.
  s->ch_hyd_cond(2, kReach) = 0.0f;
  s->bsn_reach_evap_coef = 1.0f;
  s->sub_pet(kReach) = 0.0f;
  s->ch_bank_recession(kReach) = 1.0f;
  s->ch_bank_revap_coef(kReach) = 0.0f;
  s->bsn_msk_x = 0.2f;

  s->rain_runoff_route_opt = 0;
  s->routing_method = 0;
  s->instream_wq_code = 0;
  s->cmd_code = 2;
  s->cmd_arg1 = kReach;
  s->cmd_arg2 = kInflow;
  s->cmd_hyd_out = kOutflow;
  s->cmd_real_arg = 0.0f;
  // A day after the first of the simulation.
  s->year_index = 1;
  s->year_first_day = 1;
  s->sim_day = 2;
  s->current_month = 1;
  return s;
}

// The routing step alone, as route opens it: the day start, then the method.
inline void route_water_only(ModelState& s, void (*method)(ModelState&)) {
  rchinit(s);
  rtover(s);
  s.rch_velocity(s.cmd_arg1) = 0.0f;
  method(s);
}

}  // namespace vorn::testing
