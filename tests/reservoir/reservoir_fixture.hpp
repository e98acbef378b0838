#pragma once
// A small basin for the reservoir tests: a basin of 2000 ha in two subbasins of 1000 ha,
// subbasin 1 with HRUs 1 and 2 (400 and 600 ha), subbasin 2 with HRU 3 (1000 ha); reservoir 1
// lies in subbasin 1 and is fed by location 2 into location 3.
//
// The reservoir starts without an area relation (coefficient 0: no rain, evaporation or
// seepage), spillways at 1 000 000 and 2 000 000 m3, no spillway release, no monthly limits
// or withdrawals, no settling, and of the lake water-quality parameters only the default bed
// layer of 0.03 m (no pesticide process acts). The day is 10 June 2000, the first simulated year,
// no skip years, monthly printing, the first pass.
#include <gtest/gtest.h>

#include <memory>

#include "reservoir/reservoir.hpp"
#include "reservoir/reservoir_day.hpp"
#include "state/model_state.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {

inline constexpr integer kRes = 1;
inline constexpr integer kResIn = 2;
inline constexpr integer kResOut = 3;

inline std::unique_ptr<ModelState> reservoir_basin() {
  auto s = sized_state([](Dimensions& d) {
    d.max_subbasins = 3;
    d.max_hrus = 3;
    d.max_reservoirs = 2;
    d.max_hyd_storage = 4;
    d.max_years = 3;
    operation_slots(d, 3);
  });
  s->hru_count = 3;
  s->subbasin_count = 2;
  s->reservoir_count = 1;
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
  s->hru_area_ha(1) = 400.0f;
  s->hru_area_ha(2) = 600.0f;
  s->hru_area_ha(3) = 1000.0f;

  for (integer r = 1; r <= 2; ++r) {
    s->res_subbasin(r) = 1;
    s->res_area_coef(r) = 0.0f;
    s->res_area_exp(r) = 0.5f;
    s->res_vol_princ(r) = 1000000.0f;
    s->res_vol_emerg(r) = 2000000.0f;
    s->res_target_days(r) = 1;
    s->res_sed_settle_factor(r) = 1.0f;
    s->res_pst_bed_depth(r) = 0.03f;
  }

  s->cmd_code = 3;
  s->cmd_arg1 = kRes;
  s->cmd_arg2 = kResIn;
  s->cmd_hyd_out = kResOut;

  s->calendar_year = 2000;
  s->year_index = 1;
  s->sim_years = 1;
  s->skip_years = 0;
  s->current_month = 6;
  s->day_of_year = 162;
  s->print_code = 0;
  s->current_run = 1;
  s->rain_runoff_route_opt = 0;
  return s;
}

// Location n holds water w (m3) and the load 10 x slot + n in every other slot, temperature
// included, so that each slot is told apart.
inline void fill_location(ModelState& s, integer n, real water) {
  for (integer k = 1; k <= 33; ++k) s.hyd_day(k, n) = static_cast<real>(10 * k + n);
  s.hyd_day(2, n) = water;
}

}  // namespace vorn::testing
