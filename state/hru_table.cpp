#include "state/hru_table.hpp"

#include <algorithm>

namespace vorn {

HruTableArrays::HruTableArrays() = default;
HruTableArrays::~HruTableArrays() = default;

void HruTableArrays::allocate_hru_table(const Dimensions& d) {
  // Written at reach numbers and at subbasin numbers: room for both.
  const integer subbasin_or_reach = std::max(d.max_subbasins, d.max_reaches);
  hru_subsurf_lag.allocate(4, d.max_hrus);
  pnd_n_settle_rate.allocate(2, d.max_hrus);
  wet_n_settle_rate.allocate(2, d.max_hrus);
  pnd_p_settle_rate.allocate(2, d.max_hrus);
  wet_p_settle_rate.allocate(2, d.max_hrus);
  hru_cn_shape.allocate(2, d.max_hrus);
  hru_wgn_resid.allocate(3, d.max_hrus);
  hru_wgn_resid_prev.allocate(3, d.max_hrus);
  hru_surf_lag.allocate(12, d.max_hrus);
  // A column per HRU, and per subbasin: the weather-generator reader draws from the column
  // numbered like the subbasin, and a subbasin without HRUs can outnumber them.
  hru_rand_seed.allocate(10, std::max(d.max_hrus, d.max_subbasins));
  hru_band_precip.allocate(10, d.max_hrus);
  hru_band_snow.allocate(10, d.max_hrus);
  hru_band_snow_init.allocate(10, d.max_hrus);
  hru_band_snow_temp.allocate(10, d.max_hrus);
  hru_band_tmean.allocate(10, d.max_hrus);
  hru_band_tmin.allocate(10, d.max_hrus);
  hru_band_tmax.allocate(10, d.max_hrus);
  hru_wuse_deep.allocate(12, d.max_hrus);
  hru_wuse_pond.allocate(12, d.max_hrus);
  hru_wuse_shallow.allocate(12, d.max_hrus);
  ch_geom_table.allocate(13, subbasin_or_reach);
  hru_wtab_net_30d.allocate(30, d.max_hrus);
  hru_wtab_pet_30d.allocate(30, d.max_hrus);
  hru_pst_foliage_init.allocate(d.max_pesticides_used, d.max_hrus);
  hru_pst_foliage.allocate(d.max_pesticides_used, d.max_hrus);
  hru_pst_enrich_ratio.allocate(d.max_pesticides_used, d.max_hrus);
  hru_sorpst_sed.allocate(d.max_pesticides_used, d.max_hrus);
  hru_solpst_surq.allocate(d.max_pesticides_used, d.max_hrus);
  hru_pst_surf_cap.allocate(d.max_pesticides_used, d.max_hrus);
  hru_pst_lag.allocate(d.max_pesticides_used, 3, d.max_hrus);
  out_hru_pest_aa.allocate(d.max_pesticides_used, 4, d.max_hrus);
  out_hru_pest_day.allocate(d.max_pesticides_used, 4, d.max_hrus);
  out_hru_pest_mon.allocate(d.max_pesticides_used, 4, d.max_hrus);
  out_hru_pest_yr.allocate(d.max_pesticides_used, 4, d.max_hrus);
  out_hru_headings.allocate(d.hru_output_var_count);
  print_hru_cols.allocate(d.hru_output_var_count);
  out_hru_mon.allocate(70, d.max_hrus);
  out_hru_yr.allocate(70, d.max_hrus);
  out_hru_aa.allocate(70, d.max_hrus);
  out_impnd_mon.allocate(40, d.max_hrus);
  out_impnd_yr.allocate(40, d.max_hrus);
  out_impnd_aa.allocate(40, d.max_hrus);
  pst_latq_day.allocate(d.max_pesticides_used);
  pesticide_db_index.allocate(d.max_pesticides_used);
  pst_perc_day.allocate(d.max_pesticides_used);
  bsn_pst_applied.allocate(d.max_pesticides_used);
  out_bsn_pest_decay.allocate(d.max_pesticides_used);
}

}  // namespace vorn
