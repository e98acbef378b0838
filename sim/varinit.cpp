#include "sim/varinit.hpp"

#include "soilchem/layer_column.hpp"

namespace vorn {
namespace {

// Column j of a (row, HRU) table set to 0: its first-extent values lie together. A table
// without rows (no pesticide in the run) has no column to address.
template <class Table>
void clear_column(Table& table, integer j) {
  const integer rows = table.extent(1);
  real* const column = layer_column(table, rows, j);
  if (column == nullptr) return;
  for (integer k = 0; k < rows; ++k) column[k] = 0.0f;
}

}  // namespace

void varinit(ModelState& s) {
  const integer j = s.current_hru;

#define VORN_SCALAR(type, name) s.name = type{};
#include "state/hru_day.def"
#undef VORN_SCALAR

  // The HRU's results of the day. They were cleared for every HRU at the day's start, 4 KB an
  // array; cleared here they cost one store each, on lines the HRU's day writes anyway. Only
  // the HRU's own day writes or reads them (its subbasin command runs once a day), so the day
  // starts from the same zeros. (Runoff, lateral flow and water yield are still cleared at the
  // day's start, where the subbasin-day tests give them before the HRU's day.)
  s.hru_perc_bottom(j) = 0.0f;
  s.hru_sw_start(j) = 0.0f;
  s.hru_cn_day(j) = 0.0f;
  s.hru_sed_yield(j) = 0.0f;
  s.hru_sed_orgn(j) = 0.0f;
  s.hru_sed_orgp(j) = 0.0f;
  s.hru_sed_active_minp(j) = 0.0f;
  s.hru_sed_stable_minp(j) = 0.0f;
  s.hru_surq_no3(j) = 0.0f;
  s.hru_lat_no3(j) = 0.0f;
  s.hru_no3_perc(j) = 0.0f;
  s.hru_no3_gwq(j) = 0.0f;
  s.hru_surq_solp(j) = 0.0f;
  s.hru_solp_gwq(j) = 0.0f;
  s.hru_n_uptake(j) = 0.0f;
  s.hru_p_uptake(j) = 0.0f;
  s.hru_chla_surq(j) = 0.0f;
  s.hru_cbod_surq(j) = 0.0f;
  s.hru_do_surq(j) = 0.0f;
  s.pot_surface_area(j) = 0.0f;
  // No stress until the day's growth says otherwise (the water stress is reset for every HRU
  // at the day's start: the reach and reservoir irrigation read it).
  s.hru_stress_n(j) = 1.0f;
  s.hru_stress_p(j) = 1.0f;
  s.hru_stress_temp(j) = 1.0f;
  // The HRU's columns of the layer and pesticide tables: the whole first extent, through a
  // pointer to the column's start.
  clear_column(s.sol_perc, j);
  clear_column(s.sol_lat_flow, j);
  // The pesticide loads are written and read only for an HRU with pesticides (an input
  // setting): another HRU's stay as allocated, 0.
  // So are the day's leached and lateral pesticide amounts (pestlch writes them, substor and
  // sumv read them, each for such an HRU only): another HRU's day leaves them as they are.
  if (s.hru_has_pesticide(j) != 0) {
    clear_column(s.hru_solpst_surq, j);
    clear_column(s.hru_sorpst_sed, j);
    s.pst_latq_day.fill(0.0f);
    s.pst_perc_day.fill(0.0f);
  }
  // The 24 hours as a fixed count, unrolled: cleared by plain stores rather than by a string
  // instruction, whose start-up costs more than these 96 bytes.
#pragma GCC unroll 24
  for (integer hour = 1; hour <= 24; ++hour) s.surq_hourly(hour) = 0.0f;

  s.precip_day = s.hru_precip(j);
  // Element 1 stays 0, the start of the day; step k of the day goes to element k + 1.
  s.cur_precip_step.fill(0.0f);
  if (s.rain_runoff_route_opt >= 1) {
    for (integer hour = 1; hour <= 24; ++hour) s.cur_precip_hour(hour) = s.hru_precip_hour(j, hour);
    const integer steps = s.steps_per_day < s.hru_precip_step.extent(2)
                              ? s.steps_per_day
                              : s.hru_precip_step.extent(2);
    for (integer step = 1; step <= steps; ++step)
      s.cur_precip_step(step + 1) = s.hru_precip_step(j, step);
  } else {
    // Daily rain has no hour or step series (the HRUs' stay 0): the day starts from none
    // without reading them, a stride of the HRU table apart each.
#pragma GCC unroll 24
    for (integer hour = 1; hour <= 24; ++hour) s.cur_precip_hour(hour) = 0.0f;
  }

  // Stores at the start of the day, for the HRU's water balance.
  s.deep_aq_start_day = s.hru_deep_aq(j);
  s.shallow_aq_start_day = s.hru_shallow_aq(j);
  s.snow_start_day = s.hru_snow_water(j);
  s.sw_start_day = s.hru_soil_water(j);
}

}  // namespace vorn
