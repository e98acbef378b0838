#pragma once
// Basin-wide input (basin, water-quality, forecast and deposition files) that no starting-value
// routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct BasinInput {
  // Basin file, read on every reading of it (readbsn gives the optional one its starting
  // value 0 itself, as no starting-value routine covers these).
  // Daily curve number: 0 retention from soil water, 1 or more depleted by plant ET.
  integer cn_method = 0;
  // Denitrification exponential rate coefficient.
  real bsn_denit_rate_coef = 0.0f;
  // Soil water (fraction of field capacity) at or above which denitrification occurs.
  real bsn_denit_sw_threshold = 0.0f;
  // Die-off factor of persistent bacteria sorbed to soil at 20 deg C, 1/day.
  real bsn_bact_p_die_sorb = 0.0f;
  // Fraction of applied manure bacteria that is active.
  real bsn_bact_active_frac = 0.0f;
  // Frozen-soil coefficient of the daily curve number (optional line).
  real bsn_cn_frozen_coef = 0.0f;

  // Set by readbsn without being read: the water uptake distribution parameter, the three
  // uptake normalisers 1 - exp(-distribution) and the active share of humus nitrogen.
  real bsn_water_uptake_dist = 0.0f;
  real bsn_water_uptake_norm = 0.0f;
  real bsn_n_uptake_norm = 0.0f;
  real bsn_p_uptake_norm = 0.0f;
  real bsn_active_n_frac = 0.0f;

  // 1 for every forecast region whose block the forecast file gave (by region, sized like
  // the forecast tables when the file is read; empty when no forecast file was read).
  Array1<integer> fcst_region_read{"fcst_region_read"};

  // Whether the forecast file gave statistics for region (a subbasin's region below 1
  // means region 1, as at the forecast switch). The readers of the subbasin-to-region
  // assignment check it, so that a subbasin never draws from a region never read.
  bool forecast_region_read(integer region) const {
    if (region < 1) region = 1;
    return region <= fcst_region_read.extent() && fcst_region_read(region) == 1;
  }
};

}  // namespace vorn
