#pragma once
// The running day sums of the subbasin whose HRUs are being simulated. Each HRU-day adds its
// share into about thirty sums; as thirty arrays indexed by subbasin they took a cache line
// each (and a line of array headers for every few), on every HRU-day. Held together they take
// two lines. The subbasin's first HRU starts them at 0 and its last one publishes them into
// the subbasin arrays of the same names (sub_precip, ...), which every later reader reads.
// A subbasin command runs all of its HRUs in one go, and each subbasin has one command, so
// the sums of one subbasin are never interleaved with another's.
#include "state/arrays.hpp"

namespace vorn {

// The fields are named and summed exactly as the subbasin arrays they end in.
struct alignas(64) SubDaySums {
  real sub_precip = 0.0f;
  real sub_snomelt = 0.0f;
  real sub_pet = 0.0f;
  real sub_et = 0.0f;
  real sub_sw_fc = 0.0f;
  real sub_sw = 0.0f;
  real sub_perc = 0.0f;
  real sub_runoff_to_channel = 0.0f;
  real sub_gwq = 0.0f;
  real sub_wyld = 0.0f;
  real sub_latq = 0.0f;
  real sub_sed_yield = 0.0f;
  real sub_no3_surq = 0.0f;
  real sub_no3_latq = 0.0f;
  real sub_no3_gwq = 0.0f;
  real sub_solp_surq = 0.0f;
  real sub_solp_gwq = 0.0f;
  real sub_orgn = 0.0f;
  real sub_orgp = 0.0f;
  real sub_sedp_stable = 0.0f;
  real sub_sedp_active = 0.0f;
  real sub_solpst = 0.0f;
  real sub_sorpst = 0.0f;
  real sub_bact_p = 0.0f;
  real sub_bact_lp = 0.0f;
  real sub_chla = 0.0f;
  real sub_cbod = 0.0f;
  real sub_do = 0.0f;
  real sub_water_temp = 0.0f;
};

struct SubDaySumsState {
  SubDaySums sub_running_sums;
};

}  // namespace vorn
