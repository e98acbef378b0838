#pragma once
// Small basins for the subbasin-day tests: subbasins of consecutive HRUs on a watershed of
// 1000 ha, with the subbasin and HRU shares a test gives.
#include <functional>
#include <memory>
#include <vector>

#include "tests/support/sized_state.hpp"

namespace vorn::testing {

struct SubbasinLayout {
  // Area of each HRU in ha, subbasin by subbasin.
  std::vector<std::vector<real>> hru_ha;
};

// The state of a watershed of 1000 ha (subbasins need not fill it) with the given HRUs,
// all land; storage location i + 1 for subbasin i; one pesticide in use; the counts as
// `adjust` changes them further.
inline std::unique_ptr<ModelState> subbasin_basin(
    const SubbasinLayout& layout, const std::function<void(Dimensions&)>& adjust = {}) {
  integer hrus = 0;
  for (const auto& sub : layout.hru_ha) hrus += static_cast<integer>(sub.size());
  const integer subs = static_cast<integer>(layout.hru_ha.size());
  auto s = sized_state([&](Dimensions& d) {
    d.max_subbasins = subs;
    d.max_hrus = hrus > 0 ? hrus : 1;
    d.max_hyd_storage = subs + 1;
    d.max_pesticides_used = 2;
    if (adjust) adjust(d);
  });
  s->bsn_area_ha = 1000.0f;
  s->year_index = 2;
  s->skip_years = 1;
  s->current_run = 1;
  s->pesticide_count = 1;
  s->day30_slot = 1;  // the day loop's slot of the 30-day rings on a first day
  integer j = 0;
  for (integer i = 1; i <= subs; ++i) {
    const auto& areas = layout.hru_ha[static_cast<std::size_t>(i - 1)];
    real sub_ha = 0.0f;
    for (real a : areas) sub_ha += a;
    s->sub_first_hru(i) = j + 1;
    s->sub_hru_count(i) = static_cast<integer>(areas.size());
    s->sub_area_frac(i) = sub_ha / 1000.0f;
    s->sub_land_frac(i) = sub_ha / 1000.0f;
    for (real a : areas) {
      ++j;
      s->hru_subbasin(j) = i;
      s->hru_area_ha(j) = a;
      s->hru_area_frac(j) = a / 1000.0f;
      s->hru_sub_area_frac(j) = a / sub_ha;
      // Lateral flow leaves its lag store on the day it arrives.
      s->hru_lat_ttime(j) = 1.0f;
      // A full shallow aquifer without recession: the day's groundwater step carries the
      // baseflow a test sets unchanged into the water yield.
      s->hru_gw_alpha_exp(j) = 1.0f;
      s->hru_shallow_aq(j) = 1000.0f;
    }
  }
  return s;
}

// Every schedule pointer of HRU j (fertiliser, pesticide, irrigation, automatic irrigation and
// fertilisation, pothole, continuous fertiliser and pesticide, grazing) at its first slot, as
// the start of a year leaves them.
inline void schedule_pointers_at_first_slot(ModelState& s, integer j) {
  const auto first = [j](auto&... pointer) { ((pointer(j) = 1), ...); };
  first(s.hru_fert_index, s.hru_pest_index, s.hru_irr_index, s.hru_auto_irr_index,
        s.hru_auto_fert_index, s.hru_pothole_index, s.hru_cfrt_index, s.hru_cpst_index,
        s.hru_graze_index);
}

// Day 100 of subbasin `sub` of `layout`, its record written to storage location sub + 1; every
// HRU of the basin with a maximum retention of 100 mm and its schedule pointers at the first
// slot.
inline std::unique_ptr<ModelState> subbasin_day(
    const SubbasinLayout& layout, integer sub,
    const std::function<void(Dimensions&)>& adjust = {}) {
  auto s = subbasin_basin(layout, adjust);
  s->day_of_year = 100;
  s->current_month = 4;  // day 100: the water use reads the month
  s->cmd_arg1 = sub;
  s->cmd_hyd_out = sub + 1;
  integer hrus = 0;
  for (const auto& areas : layout.hru_ha) hrus += static_cast<integer>(areas.size());
  for (integer j = 1; j <= hrus; ++j) {
    s->hru_cn_smax(j) = 100.0f;
    schedule_pointers_at_first_slot(*s, j);
  }
  return s;
}

}  // namespace vorn::testing
