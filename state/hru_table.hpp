#pragma once
// HRU arrays with a second or third index (lag slots, seasons, bands, months, ring days, pesticides
// in use; the HRU is the last index), the channel geometry table, the HRU and impoundment output
// accumulators and the arrays over the pesticides in use. ch_geom_table is written at reach numbers
// and read at subbasin numbers, so it has a column for every number up to the larger of
// max_subbasins and max_reaches.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct HruTableArrays {
  // Subsurface lag storage (slot, HRU): 1 lateral flow (mm), 2 lateral-flow nitrate (kg N/ha), 3
  // tile flow (mm), 4 tile-flow lag store (mm)
  Array2<real> hru_subsurf_lag{"hru_subsurf_lag"};
  // Pond nitrogen settling rate (season, HRU): 1 settling season, 2 rest of the year; m/day (read
  // in m/year)
  Array2<real> pnd_n_settle_rate{"pnd_n_settle_rate"};
  // Wetland nitrogen settling rate (season, HRU): 1 settling season, 2 rest of the year; m/day
  // (read in m/year)
  Array2<real> wet_n_settle_rate{"wet_n_settle_rate"};
  // Pond phosphorus settling rate (season, HRU): 1 settling season, 2 rest of the year; m/day (read
  // in m/year)
  Array2<real> pnd_p_settle_rate{"pnd_p_settle_rate"};
  // Wetland phosphorus settling rate (season, HRU): 1 settling season, 2 rest of the year; m/day
  // (read in m/year)
  Array2<real> wet_p_settle_rate{"wet_p_settle_rate"};
  // The two shape coefficients of the S-curve of retention parameter against soil water
  // (coefficient, HRU)
  Array2<real> hru_cn_shape{"hru_cn_shape"};
  // Weather-generator residuals of the day (variable, HRU): 1 maximum temperature, 2 minimum
  // temperature, 3 solar radiation
  Array2<real> hru_wgn_resid{"hru_wgn_resid"};
  // Weather-generator residuals of the previous day, same layout as hru_wgn_resid
  Array2<real> hru_wgn_resid_prev{"hru_wgn_resid_prev"};
  // Surface-runoff lag storage (slot, HRU): 1 water (mm), 2-12 sediment and constituent loads
  Array2<real> hru_surf_lag{"hru_surf_lag"};
  // Random-number seeds (column, HRU): the seed of each random stream, the stream's column given by
  // rand_stream_index
  Array2<integer> hru_rand_seed{"hru_rand_seed"};
  // Precipitation of the day in each elevation band (band, HRU); mm
  Array2<real> hru_band_precip{"hru_band_precip"};
  // Snow water in each elevation band (band, HRU); mm
  Array2<real> hru_band_snow{"hru_band_snow"};
  // Snapshot of hru_band_snow taken before the first of several passes
  Array2<real> hru_band_snow_init{"hru_band_snow_init"};
  // Snowpack temperature in each elevation band (band, HRU); deg C
  Array2<real> hru_band_snow_temp{"hru_band_snow_temp"};
  // Mean air temperature of the day in each elevation band (band, HRU); deg C
  Array2<real> hru_band_tmean{"hru_band_tmean"};
  // Minimum air temperature of the day in each elevation band (band, HRU); deg C
  Array2<real> hru_band_tmin{"hru_band_tmin"};
  // Maximum air temperature of the day in each elevation band (band, HRU); deg C
  Array2<real> hru_band_tmax{"hru_band_tmax"};
  // Water taken from the deep aquifer each day of the month (month, HRU); 10^4 m3/day
  Array2<real> hru_wuse_deep{"hru_wuse_deep"};
  // Water taken from the pond each day of the month (month, HRU); 10^4 m3/day
  Array2<real> hru_wuse_pond{"hru_wuse_pond"};
  // Water taken from the shallow aquifer each day of the month (month, HRU); 10^4 m3/day
  Array2<real> hru_wuse_shallow{"hru_wuse_shallow"};
  // The 13 channel geometry and travel-time values of a reach (value, reach), computed from the
  // reach's channel dimensions; the second index is the reach number
  Array2<real> ch_geom_table{"ch_geom_table"};
  // Ring of the last 30 days of (precipitation - runoff - PET) (day of ring, HRU); mm
  Array2<real> hru_wtab_net_30d{"hru_wtab_net_30d"};
  // Ring of the last 30 days of PET (day of ring, HRU); mm
  Array2<real> hru_wtab_pet_30d{"hru_wtab_pet_30d"};
  // Snapshot of hru_pst_foliage taken before the first of several passes
  Array2<real> hru_pst_foliage_init{"hru_pst_foliage_init"};
  // Pesticide on the plant foliage (pesticide in use, HRU); kg/ha
  Array2<real> hru_pst_foliage{"hru_pst_foliage"};
  // Enrichment ratio of sediment-sorbed pesticide (pesticide in use, HRU); values <= 0 use the
  // day's computed ratio
  Array2<real> hru_pst_enrich_ratio{"hru_pst_enrich_ratio"};
  // Pesticide sorbed to the eroded sediment of the day (pesticide in use, HRU); kg/ha
  Array2<real> hru_sorpst_sed{"hru_sorpst_sed"};
  // Soluble pesticide in the surface runoff of the day (pesticide in use, HRU); kg/ha
  Array2<real> hru_solpst_surq{"hru_solpst_surq"};
  // Pesticide holding capacity of soil layer 1 (pesticide in use, HRU); mm
  Array2<real> hru_pst_surf_cap{"hru_pst_surf_cap"};
  // Pesticide lag storage (pesticide in use, k, HRU): k = 1, 2 surface runoff, k = 3 lateral flow;
  // kg/ha
  Array3<real> hru_pst_lag{"hru_pst_lag"};
  // HRU pesticide loads summed over the years after skip_years, same layout as out_hru_pest_day
  Array3<real> out_hru_pest_aa{"out_hru_pest_aa"};
  // HRU pesticide loads of the day (pesticide in use, load term, HRU); the 4 load terms of the HRU
  // pesticide output; mg
  Array3<real> out_hru_pest_day{"out_hru_pest_day"};
  // HRU pesticide loads summed over the month, same layout as out_hru_pest_day
  Array3<real> out_hru_pest_mon{"out_hru_pest_mon"};
  // HRU pesticide loads summed over the year, same layout as out_hru_pest_day
  Array3<real> out_hru_pest_yr{"out_hru_pest_yr"};
  // First character position of each HRU output variable's field in an output.hru line; the heading
  // routine sets it and writes it with the column headings to hru.dat
  Array1<integer> out_hru_headings{"out_hru_headings"};
  // Codes (1-68) of the HRU output variables to print, in print order: up to 20 codes read from
  // "file.cio"; the codes 1 to 68 in order when the first code read is 0 or less
  Array1<integer> print_hru_cols{"print_hru_cols"};
  // HRU output sums of the month (slot, HRU); 70 HRU accumulator slots
  Array2<real> out_hru_mon{"out_hru_mon"};
  // HRU output sums of the year, same 70 slots
  Array2<real> out_hru_yr{"out_hru_yr"};
  // HRU output sums over the years after skip_years, same 70 slots
  Array2<real> out_hru_aa{"out_hru_aa"};
  // Impoundment (pond, wetland, pothole) output sums of the month (slot, HRU); the 40 values of
  // impnd_output_record
  Array2<real> out_impnd_mon{"out_impnd_mon"};
  // Impoundment output sums of the year, same 40 slots
  Array2<real> out_impnd_yr{"out_impnd_yr"};
  // Impoundment output sums over the years after skip_years, same 40 slots
  Array2<real> out_impnd_aa{"out_impnd_aa"};
  // Pesticide leaving the current HRU in lateral flow on the day (pesticide in use); kg/ha
  Array1<real> pst_latq_day{"pst_latq_day"};
  // Pesticide database number of each pesticide in use (index 1 to pesticide_count)
  Array1<integer> pesticide_db_index{"pesticide_db_index"};
  // Pesticide leached below the soil profile of the current HRU on the day (pesticide in use);
  // kg/ha
  Array1<real> pst_perc_day{"pst_perc_day"};
  // Basin total of each pesticide applied after skip_years (amount x HRU area fraction); kg/ha
  Array1<real> bsn_pst_applied{"bsn_pst_applied"};
  // Basin amount of each pesticide degraded (amount x HRU area fraction); kg/ha
  Array1<real> out_bsn_pest_decay{"out_bsn_pest_decay"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  HruTableArrays();
  ~HruTableArrays();

  void allocate_hru_table(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_hru_table(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_hru_table(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.hru_subsurf_lag);
    f(self.pnd_n_settle_rate);
    f(self.wet_n_settle_rate);
    f(self.pnd_p_settle_rate);
    f(self.wet_p_settle_rate);
    f(self.hru_cn_shape);
    f(self.hru_wgn_resid);
    f(self.hru_wgn_resid_prev);
    f(self.hru_surf_lag);
    f(self.hru_rand_seed);
    f(self.hru_band_precip);
    f(self.hru_band_snow);
    f(self.hru_band_snow_init);
    f(self.hru_band_snow_temp);
    f(self.hru_band_tmean);
    f(self.hru_band_tmin);
    f(self.hru_band_tmax);
    f(self.hru_wuse_deep);
    f(self.hru_wuse_pond);
    f(self.hru_wuse_shallow);
    f(self.ch_geom_table);
    f(self.hru_wtab_net_30d);
    f(self.hru_wtab_pet_30d);
    f(self.hru_pst_foliage_init);
    f(self.hru_pst_foliage);
    f(self.hru_pst_enrich_ratio);
    f(self.hru_sorpst_sed);
    f(self.hru_solpst_surq);
    f(self.hru_pst_surf_cap);
    f(self.hru_pst_lag);
    f(self.out_hru_pest_aa);
    f(self.out_hru_pest_day);
    f(self.out_hru_pest_mon);
    f(self.out_hru_pest_yr);
    f(self.out_hru_headings);
    f(self.print_hru_cols);
    f(self.out_hru_mon);
    f(self.out_hru_yr);
    f(self.out_hru_aa);
    f(self.out_impnd_mon);
    f(self.out_impnd_yr);
    f(self.out_impnd_aa);
    f(self.pst_latq_day);
    f(self.pesticide_db_index);
    f(self.pst_perc_day);
    f(self.bsn_pst_applied);
    f(self.out_bsn_pest_decay);
  }
};

}  // namespace vorn
