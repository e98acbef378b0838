// The HRU-day reset: every value of its table is cleared, the HRU's precipitation series and
// start-of-day stores are copied, and nothing else of the HRU-day group is touched.
#include "sim/varinit.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// The values the reset sets to 0, by group.
const char* const kCleared[] = {
    // water
    "pet_day", "et_day", "transpiration_day", "transp_max_day", "soil_evap_day", "canopy_evap_day",
    "sublimation_day", "snowfall_day", "snowmelt_day", "infiltration_day", "runoff_to_channel",
    "surq_fraction_day", "tile_flow_day", "tloss_day", "revap_day", "deep_recharge_day",
    "surf_lag_water_start", "lat_lag_water_start", "crack_volume", "crack_bypass_flow",
    "layer_perc", "layer_lat_flow", "layer_excess_water", "vapour_pressure_deficit", "albedo_day",
    // erosion
    "peak_runoff_rate", "rain_halfhr_frac", "usle_ei_day", "usle_soil_loss_day", "sed_enrich_ratio",
    // nutrients
    "minn_fresh_day", "minn_humus_day", "minp_fresh_day", "minp_humus_day", "n_act_to_sta_day",
    "p_act_to_sta_day", "p_sol_to_act_day", "denitrif_day", "rain_no3_day", "n_fixed_day",
    "fert_n_day", "fert_p_day", "auto_fert_n_day", "auto_fert_p_day", "cfrt_n_day", "cfrt_p_day",
    "graze_n_day", "graze_p_day",
    // plant
    "plant_bio_increment", "plant_n_demand", "plant_root_depth",
    // bacteria and oxygen
    "bact_p_surq_day", "bact_lp_surq_day", "bact_p_sed_day", "bact_lp_sed_day", "bact_p_perc_day",
    "bact_lp_perc_day", "oxygen_saturation",
    // ponds
    "pnd_precip_day", "pnd_inflow_day", "pnd_outflow_day", "pnd_evap_day", "pnd_seep_day",
    "pnd_seep_to_aq", "pnd_sed_in_day", "pnd_sed_out_day", "pnd_sed_settled_day",
    // wetlands
    "wet_precip_day", "wet_inflow_day", "wet_outflow_day", "wet_evap_day", "wet_seep_day",
    "wet_seep_to_aq", "wet_sed_in_day", "wet_sed_out_day", "wet_sed_settled_day",
    // potholes
    "pot_precip_day", "pot_outflow_day", "pot_evap_day", "pot_seep_day", "pot_sed_out_day",
    // shallow-aquifer nitrate leaving the model
    "gw_revap_no3_day", "gw_deep_no3_day"};

std::map<std::string, real> hru_day_values(ModelState& s) {
  std::map<std::string, real> out;
  s.visit_hru_day([&out](const char* name, real& value) { out[name] = value; });
  return out;
}

TEST(Varinit, ClearsTheHruDayValuesAndCopiesTheHrusStartOfDay) {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 2;
    d.max_steps_per_day = 4;
    d.max_pesticides_used = 2;
  });
  s->steps_per_day = 3;
  // Sub-daily rain: the HRU's hour and step series are the day's.
  s->rain_runoff_route_opt = 1;
  s->visit_hru_day([](const char*, real& value) { value = 7.0f; });
  s->surq_hourly.fill(7.0f);
  s->pst_latq_day.fill(7.0f);
  s->pst_perc_day.fill(7.0f);
  s->cur_precip_step.fill(7.0f);
  s->cur_precip_hour.fill(7.0f);
  for (integer hour = 1; hour <= 24; ++hour) {
    s->hru_precip_hour(1, hour) = 100.0f + static_cast<real>(hour);
    s->hru_precip_hour(2, hour) = 200.0f + static_cast<real>(hour);
  }
  for (integer step = 1; step <= 4; ++step) {
    s->hru_precip_step(1, step) = 10.0f + static_cast<real>(step);
    s->hru_precip_step(2, step) = 20.0f + static_cast<real>(step);
  }
  s->hru_precip(2) = 12.5f;
  s->hru_deep_aq(2) = 1000.0f;
  s->hru_shallow_aq(2) = 400.0f;
  s->hru_snow_water(2) = 33.0f;
  s->hru_soil_water(2) = 150.0f;
  s->hru_has_pesticide(2) = 1;
  s->current_hru = 2;

  varinit(*s);

  const std::map<std::string, real> values = hru_day_values(*s);
  std::set<std::string> named;
  for (const char* name : kCleared) {
    named.insert(name);
    ASSERT_TRUE(values.count(name)) << name;
    EXPECT_EQ(values.at(name), 0.0f) << name;
  }
  // The rest of the group: the copies of HRU 2, and the measured PET, which the daily reset
  // clears, not the HRU-day reset.
  const std::map<std::string, real> rest = {
      {"precip_day", 12.5f},     {"deep_aq_start_day", 1000.0f}, {"shallow_aq_start_day", 400.0f},
      {"snow_start_day", 33.0f}, {"sw_start_day", 150.0f},       {"pet_measured", 7.0f}};
  for (const auto& [name, value] : values) {
    if (named.count(name)) continue;
    ASSERT_TRUE(rest.count(name)) << name << " is neither cleared nor copied";
    EXPECT_EQ(value, rest.at(name)) << name;
  }
  EXPECT_EQ(values.size(), named.size() + rest.size());

  for (integer hour = 1; hour <= 24; ++hour) {
    EXPECT_EQ(s->cur_precip_hour(hour), 200.0f + static_cast<real>(hour));
    EXPECT_EQ(s->surq_hourly(hour), 0.0f);
  }
  // Element 1 is the start of the day; steps 1-3 of HRU 2 follow; the fourth is not a step of
  // this run and stays 0.
  const float steps[] = {0.0f, 21.0f, 22.0f, 23.0f, 0.0f};
  for (integer k = 1; k <= 5; ++k) EXPECT_EQ(s->cur_precip_step(k), steps[k - 1]) << k;
  for (integer k = 1; k <= 2; ++k) {
    EXPECT_EQ(s->pst_latq_day(k), 0.0f);
    EXPECT_EQ(s->pst_perc_day(k), 0.0f);
  }
}

struct StepCase {
  integer steps_per_day;
  float steps[5];  // cur_precip_step after the reset
};

// The sub-daily series is cleared whatever the run's time step: with no sub-daily steps nothing
// is copied, with every step in use element 1 stays the start of the day.
TEST(Varinit, SubDailySeriesByTimeStep) {
  const StepCase cases[] = {{0, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
                            {1, {0.0f, 11.0f, 0.0f, 0.0f, 0.0f}},
                            {4, {0.0f, 11.0f, 12.0f, 13.0f, 14.0f}}};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.steps_per_day);
    auto s = testing::sized_state([](Dimensions& d) {
      d.max_hrus = 1;
      d.max_steps_per_day = 4;
    });
    s->steps_per_day = c.steps_per_day;
    s->rain_runoff_route_opt = 1;
    s->cur_precip_step.fill(7.0f);
    for (integer step = 1; step <= 4; ++step)
      s->hru_precip_step(1, step) = 10.0f + static_cast<real>(step);
    s->current_hru = 1;
    varinit(*s);
    for (integer k = 1; k <= 5; ++k) EXPECT_EQ(s->cur_precip_step(k), c.steps[k - 1]) << k;
  }
}

// The day's leached and lateral pesticide amounts are started afresh for an HRU with
// pesticides; another HRU's day neither writes nor reads them, and its reset leaves them.
TEST(Varinit, PesticideDaySeriesOfHrusWithPesticidesOnly) {
  for (const integer has_pesticide : {0, 1}) {
    SCOPED_TRACE(has_pesticide);
    auto s = testing::sized_state([](Dimensions& d) {
      d.max_hrus = 2;
      d.max_pesticides_used = 3;
    });
    s->pst_latq_day.fill(7.0f);
    s->pst_perc_day.fill(5.0f);
    s->hru_has_pesticide(1) = 1;
    s->hru_has_pesticide(2) = has_pesticide;
    s->current_hru = 2;
    varinit(*s);
    for (integer k = 1; k <= 3; ++k) {
      EXPECT_EQ(s->pst_latq_day(k), has_pesticide == 1 ? 0.0f : 7.0f) << k;
      EXPECT_EQ(s->pst_perc_day(k), has_pesticide == 1 ? 0.0f : 5.0f) << k;
    }
  }
}

// Daily rain has no hour or step series: yesterday's series (the snowmelt and run-on spread
// over the day) is gone and every hour and step starts from 0, whatever the HRU's arrays hold.
TEST(Varinit, DailyRainStartsTheDayWithoutHourOrStepRain) {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 2;
    d.max_steps_per_day = 4;
  });
  s->rain_runoff_route_opt = 0;
  s->steps_per_day = 4;
  s->cur_precip_hour.fill(7.0f);
  s->cur_precip_step.fill(7.0f);
  s->hru_precip_hour.fill(3.0f);
  s->hru_precip_step.fill(3.0f);
  s->hru_precip(2) = 12.5f;
  s->current_hru = 2;
  varinit(*s);
  EXPECT_EQ(s->precip_day, 12.5f);
  for (integer hour = 1; hour <= 24; ++hour) EXPECT_EQ(s->cur_precip_hour(hour), 0.0f) << hour;
  for (integer k = 1; k <= 5; ++k) EXPECT_EQ(s->cur_precip_step(k), 0.0f) << k;
}

}  // namespace
}  // namespace vorn
