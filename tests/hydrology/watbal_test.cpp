// The two sides of the HRU-day water balance check: storage change and net gain.
#include <gtest/gtest.h>

#include "hydrology/hydrology.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

TEST(Watbal, StorageChangeAndNetGainOfTheirTerms) {
  auto s = testing::sized_state([](Dimensions& d) { d.max_hrus = 2; });
  s->current_hru = 2;
  // Stores at the start and end of the day (multiples of 1/4 mm, exact in single precision).
  s->snow_start_day = 10.0f;
  s->hru_snow_water(2) = 6.0f;  // -4
  s->sw_start_day = 100.0f;
  s->hru_soil_water(2) = 112.5f;  // +12.5
  s->shallow_aq_start_day = 40.0f;
  s->hru_shallow_aq(2) = 41.25f;  // +1.25
  s->deep_aq_start_day = 8.0f;
  s->hru_deep_aq(2) = 8.5f;  // +0.5
  s->surf_lag_water_start = 3.0f;
  s->hru_surf_lag(1, 2) = 2.0f;  // -1
  s->lat_lag_water_start = 0.75f;
  s->hru_subsurf_lag(1, 2) = 1.0f;  // +0.25
  // Fluxes of the day.
  s->hru_precip(2) = 30.0f;
  s->sublimation_day = 0.5f;
  s->runoff_to_channel = 4.0f;
  s->hru_latq(2) = 1.5f;
  s->et_day = 3.0f;
  s->hru_gwq(2) = 0.75f;
  s->revap_day = 0.25f;
  s->pnd_seep_to_aq = 0.5f;
  s->wet_seep_to_aq = 0.25f;
  s->hru_irr_day(2) = 2.0f;
  s->hru_gw_recharge(2) = 1.0f;
  s->tile_flow_day = 1.25f;
  s->hru_perc_bottom(2) = 2.5f;
  // The first HRU's values are not the current HRU's.
  s->hru_precip(1) = 99.0f;
  s->hru_soil_water(1) = 99.0f;

  const HruWaterBalance b = hru_water_balance(*s);
  EXPECT_EQ(b.storage_change, -4.0f + 12.5f + 1.25f + 0.5f - 1.0f + 0.25f);  // 9.5
  // 30 - 0.5 - 4 - 1.5 - 3 - 0.75 - 0.25 + 0.5 + 0.25 + 2 + 1 - 1.25 - 2.5 = 20
  EXPECT_EQ(b.net_gain, 20.0f);

  watbal(*s);  // a check only: it changes no value of the state
  EXPECT_EQ(s->hru_soil_water(2), 112.5f);
  EXPECT_EQ(s->hru_precip(2), 30.0f);
}

}  // namespace
}  // namespace vorn
