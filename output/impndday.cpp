// The impoundment output record and the daily lines of the impoundment table.
#include <span>

#include "input/open_output_files.hpp"
#include "output/crop_code.hpp"
#include "output/impnd_line.hpp"
#include "output/output.hpp"

namespace vorn {

bool impnd_hru(const ModelState& s, integer j) {
  return s.pnd_drain_frac(j) >= 0.01f || s.wet_drain_frac(j) >= 0.01f || s.hru_pothole_hru(j) == j;
}

void fill_impnd_state_columns(const ModelState& s, integer j, ImpndRecord& r) {
  // Concentrations in mg/l (kg/m3 x 1000), only for water bodies holding more than 1 m3.
  const real pond = s.pnd_volume(j);
  r(8) = pond;
  if (pond > 1.0f) {
    r(9) = s.pnd_orgn(j) * 1000.0f / pond;
    r(10) = (s.pnd_no3_surq(j) + s.pnd_no3_latq(j) + s.pnd_no3_gw(j)) * 1000.0f / pond;
    r(11) = s.pnd_orgp(j) * 1000.0f / pond;
    r(12) = (s.pnd_solp_surq(j) + s.pnd_minp_sed(j) + s.pnd_solp(j)) * 1000.0f / pond;
    r(13) = s.pnd_chla(j) * 1000.0f / pond;
  } else {
    for (integer k = 9; k <= 13; ++k) r(k) = 0.0f;
  }
  r(14) = s.pnd_secchi(j);

  const real wetland = s.wet_volume(j);
  r(22) = wetland;
  if (wetland > 1.0f) {
    r(23) = s.wet_orgn(j) * 1000.0f / wetland;
    r(24) = (s.wet_no3_surq(j) + s.wet_no3_latq(j) + s.wet_no3_gw(j)) * 1000.0f / wetland;
    r(25) = s.wet_orgp(j) * 1000.0f / wetland;
    r(26) = (s.wet_solp_surq(j) + s.wet_solp(j) + s.wet_minp_sed(j)) * 1000.0f / wetland;
    r(27) = s.wet_chla(j) * 1000.0f / wetland;
  } else {
    for (integer k = 23; k <= 27; ++k) r(k) = 0.0f;
  }
  r(28) = s.wet_secchi(j);

  r(36) = s.pot_volume(j);
  r(37) = s.pot_surface_area(j);
}

const Layout& impnd_line_layout() {
  static const Layout layout(
      "(A4,I4,1X,I8,1X,I4,1X,I4,1X,I4,8F10.3,E10.4,13F10.3,E10.4,13F10.3,E10.4,5F10.3)");
  return layout;
}

const Layout& impnd_average_line_layout() {
  static const Layout layout(
      "(A4,I4,1X,I8,1X,I4,1X,I4,1X,F4.1,8F10.3,E10.4,13F10.3,E10.4,13F10.3,E10.4,5F10.3)");
  return layout;
}

void write_impnd_line(ModelState& s, const Layout& layout, integer j, integer subbasin,
                      LayoutItem time, const ImpndRecord& record) {
  // Every pass appends to output.wtr: the table has no second-pass file.
  const LayoutItem items[] = {
      hru_crop_code(s, j), j,    s.hru_gis_code(j), subbasin,
      s.hru_mgt_code(j),   time, s.hru_area_km2(j), std::span<const real>(record.value)};
  write_layout(s.units.out(kOutputWtrUnit), layout, items);
}

void impndday(ModelState& s) {
  const integer j = s.current_hru;
  const integer subbasin = s.cmd_arg1;
  if (!impnd_hru(s, j)) return;

  ImpndRecord r;
  fill_impnd_state_columns(s, j, r);
  // Pond and wetland water in m3 becomes mm over the HRU, sediment in t becomes t/ha; the
  // pothole's own amounts are kept in mm already, its inflow in m3.
  const real area_ha = s.hru_area_ha(j);
  const real volume_factor = 10.0f * area_ha;
  r(1) = s.pnd_precip_day / volume_factor;
  r(2) = s.pnd_inflow_day / volume_factor;
  r(3) = s.pnd_sed_in_day / area_ha;
  r(4) = s.pnd_evap_day / volume_factor;
  r(5) = s.pnd_seep_day / volume_factor;
  r(6) = s.pnd_outflow_day / volume_factor;
  r(7) = s.pnd_sed_out_day / area_ha;
  r(15) = s.wet_precip_day / volume_factor;
  r(16) = s.wet_inflow_day / volume_factor;
  r(17) = s.wet_sed_in_day / area_ha;
  r(18) = s.wet_evap_day / volume_factor;
  r(19) = s.wet_seep_day / volume_factor;
  r(20) = s.wet_outflow_day / volume_factor;
  r(21) = s.wet_sed_out_day / area_ha;
  r(29) = s.pot_precip_day;
  r(30) = s.hru_pot_inflow(j) / volume_factor;
  r(31) = s.hru_pot_sed_in(j) / area_ha;
  r(32) = s.pot_evap_day;
  r(33) = s.pot_seep_day;
  r(34) = s.pot_outflow_day;
  r(35) = s.pot_sed_out_day / area_ha;
  // The HRU's surface runoff counted before the transmission losses take their share.
  r(38) = s.runoff_to_channel + s.tloss_day;
  r(39) = s.transpiration_day;
  r(40) = s.soil_evap_day;

  write_impnd_line(s, impnd_line_layout(), j, subbasin, s.day_of_year, r);
}

}  // namespace vorn
