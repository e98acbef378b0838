// The daily and yearly resets clear exactly their own values, over every unit, and leave every
// other array of the state as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "sim/simulate.hpp"
#include "sim/varinit.hpp"
#include "tests/state/state_refs.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

std::unique_ptr<ModelState> several_of_each() {
  return testing::sized_state(
      [](Dimensions& d) {
        d.max_hrus = 3;
        d.max_subbasins = 2;
        d.max_reaches = 2;
        d.max_reservoirs = 2;
        d.max_hyd_storage = 4;
        d.max_pesticide_db = 2;
        d.max_pesticides_used = 2;
        d.max_soil_layers = 3;
        d.max_steps_per_day = 4;
      },
      {1, 2});
}

// Every element of the array holds `value` (an array of reals or of integers).
template <class T>
bool all_equal(const testing::ArrayRef& a, T value) {
  const std::size_t n = a.bytes / sizeof(T);
  for (std::size_t i = 0; i < n; ++i) {
    T element;
    std::memcpy(&element, a.data + i * sizeof(T), sizeof(T));
    if (element != value) return false;
  }
  return n > 0;
}

// After `reset`, the arrays named in `zeroed` hold 0, those in `ones` 1 (reals or integers as
// `T`), and every other array its bytes from before.
template <class T>
void expect_only(ModelState& s, const std::set<std::string>& zeroed,
                 const std::set<std::string>& ones, void (*reset)(ModelState&)) {
  for (const testing::ArrayRef& a : testing::arrays_of(s)) a.scribble();
  const auto before = testing::contents(s);
  reset(s);
  const auto arrays = testing::arrays_of(s);
  std::size_t named = 0;
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    const testing::ArrayRef& a = arrays[i];
    if (zeroed.count(a.name) != 0) {
      ++named;
      EXPECT_TRUE(all_equal<T>(a, T(0))) << a.name << " is not cleared";
    } else if (ones.count(a.name) != 0) {
      ++named;
      EXPECT_TRUE(all_equal<T>(a, T(1))) << a.name << " is not set to 1";
    } else {
      EXPECT_TRUE(std::equal(a.data, a.data + a.bytes, before[i].begin())) << a.name << " changed";
    }
  }
  EXPECT_EQ(named, zeroed.size() + ones.size()) << "a name of the lists is no array of the state";
}

TEST(DailyReset, ClearsTheDaysValuesOfEveryUnitAndNothingElse) {
  auto s = several_of_each();
  const std::set<std::string> zeroed = {
      // Weather of every HRU (that of the elevation bands the climate writes whole each day).
      "hru_precip", "hru_tmax", "hru_tmin", "hru_tmean", "hru_solar_rad", "hru_max_solar_rad",
      "hru_rel_humidity", "hru_wind_speed", "hru_day_length", "hru_precip_hour",
      "hru_rad_hour_frac", "hru_precip_step",
      // Runoff, lateral flow and yield of the HRUs (the rest of their day's results wait for
      // each HRU's own reset: see HruReset below).
      "hru_surq", "hru_latq", "hru_wyld",
      // Subbasin sums.
      "sub_precip", "sub_snomelt", "sub_pet", "sub_et", "sub_sw", "sub_sw_fc", "sub_perc",
      "sub_runoff_to_channel", "sub_gwq", "sub_latq", "sub_wyld", "sub_sed_yield", "sub_orgn",
      "sub_orgp", "sub_sedp_active", "sub_sedp_stable", "sub_no3_surq", "sub_no3_latq",
      "sub_no3_gwq", "sub_solp_surq", "sub_solp_gwq", "sub_solpst", "sub_sorpst", "sub_chla",
      "sub_cbod", "sub_do", "sub_bact_p", "sub_bact_lp", "sub_water_temp", "sub_surq_hourly",
      "sub_water_temp_hr", "sub_orgp_layer1", "sub_minp_act_layer1", "sub_minp_sta_layer1",
      // Reach record and basin sums.
      "out_rch_day", "out_bsn_day", "out_bsn_pest_day"};
  // The water stress only: the reach and reservoir irrigation read it before the HRU's day.
  const std::set<std::string> no_stress = {"hru_stress_water"};
  s->current_month = 2;
  s->previous_day_month = 1;
  // Sub-daily rain: the hour and step arrays are the day's too.
  s->rain_runoff_route_opt = 1;
  expect_only<real>(*s, zeroed, no_stress, sim_initday);
  // The month of the day about to run, for the month-end test after it.
  EXPECT_EQ(s->previous_day_month, 2);
  EXPECT_EQ(s->current_month, 2);

  // Daily rain: the hour and step arrays are left as they are (nothing reads them), the rest
  // is cleared as before.
  auto daily = several_of_each();
  daily->rain_runoff_route_opt = 0;
  std::set<std::string> daily_zeroed = zeroed;
  for (const char* name : {"hru_precip_hour", "hru_rad_hour_frac", "hru_precip_step"})
    daily_zeroed.erase(name);
  expect_only<real>(*daily, daily_zeroed, no_stress, sim_initday);
}

// Of the single values only the day's measured potential ET and the month of the day change:
// the values of the one HRU being simulated wait for its HRU-day reset, and the time state,
// the current command and the other scalars stay as they were.
TEST(DailyReset, OfTheSingleValuesOnlyMeasuredPetAndTheMonth) {
  auto s = several_of_each();
  const auto scalars = testing::scalars_of(*s);
  for (const testing::ScalarRef& v : scalars) v.scribble();
  std::vector<std::string> held;
  for (const testing::ScalarRef& v : scalars) held.push_back(v.holds());
  s->visit_hru_day([](const char*, auto& v) { v = 7; });
  s->sim_day = s->day_of_year = 40;
  s->year_index = s->year_first_day = s->year_last_day = 2;
  s->not_leap_year = 1;
  s->current_month = 3;
  s->current_hru = 5;
  s->cmd_code = s->cmd_hyd_out = s->cmd_arg1 = 9;

  sim_initday(*s);

  EXPECT_EQ(s->pet_measured, 0.0f);
  EXPECT_EQ(s->previous_day_month, 3);
  s->visit_hru_day([](const char* name, const auto& v) {
    if (std::string(name) != "pet_measured") EXPECT_EQ(v, 7) << name << " changed";
  });
  for (std::size_t i = 0; i < scalars.size(); ++i)
    EXPECT_EQ(scalars[i].holds(), held[i]) << scalars[i].name << " changed";
  EXPECT_EQ(s->sim_day, 40);
  EXPECT_EQ(s->day_of_year, 40);
  EXPECT_EQ(s->year_index, 2);
  EXPECT_EQ(s->year_first_day, 2);
  EXPECT_EQ(s->year_last_day, 2);
  EXPECT_EQ(s->not_leap_year, 1);
  EXPECT_EQ(s->current_month, 3);
  EXPECT_EQ(s->current_hru, 5);
  EXPECT_EQ(s->cmd_code, 9);
  EXPECT_EQ(s->cmd_hyd_out, 9);
  EXPECT_EQ(s->cmd_arg1, 9);
}

// The results of an HRU's day are read and written by that HRU's day only, so each HRU's
// reset clears its own: its element of each per-HRU array and its whole column of the layer and
// pesticide tables, with no stress but the water stress (which the daily reset sets). The
// other HRUs' values, and every other array but the HRU-day's own series, stay as they were.
TEST(HruReset, ClearsItsOwnDayResultsAndNoOtherHrus) {
  auto s = several_of_each();
  const std::set<std::string> zeroed = {
      "hru_perc_bottom", "hru_sw_start", "hru_cn_day",
      "sol_perc", "sol_lat_flow", "hru_sed_yield", "hru_sed_orgn", "hru_sed_orgp",
      "hru_sed_active_minp", "hru_sed_stable_minp", "hru_surq_no3", "hru_lat_no3", "hru_no3_perc",
      "hru_no3_gwq", "hru_surq_solp", "hru_solp_gwq", "hru_n_uptake", "hru_p_uptake",
      "hru_chla_surq", "hru_cbod_surq", "hru_do_surq", "hru_solpst_surq", "hru_sorpst_sed",
      "pot_surface_area"};
  const std::set<std::string> no_stress = {"hru_stress_n", "hru_stress_p", "hru_stress_temp"};
  // The HRU-day's own series, which the reset starts afresh (Varinit tests them).
  const std::set<std::string> day_series = {"surq_hourly", "pst_latq_day", "pst_perc_day",
                                            "cur_precip_step", "cur_precip_hour"};
  s->rain_runoff_route_opt = 0;
  s->current_hru = 2;
  for (const testing::ArrayRef& a : testing::arrays_of(*s)) a.scribble();
  const auto before = testing::contents(*s);
  varinit(*s);
  const auto arrays = testing::arrays_of(*s);
  std::size_t named = 0;
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    const testing::ArrayRef& a = arrays[i];
    if (day_series.count(a.name) != 0) continue;
    const bool zero = zeroed.count(a.name) != 0;
    if (!zero && no_stress.count(a.name) == 0) {
      EXPECT_TRUE(std::equal(a.data, a.data + a.bytes, before[i].begin())) << a.name << " changed";
      continue;
    }
    ++named;
    // The HRU is the last extent; the rows before it make up one HRU's column.
    const std::size_t count = a.bytes / sizeof(real);
    const std::size_t hrus = static_cast<std::size_t>(a.extents.back());
    ASSERT_EQ(hrus, 3u) << a.name;
    const std::size_t rows = count / hrus;
    for (std::size_t e = 0; e < count; ++e) {
      real value;
      std::memcpy(&value, a.data + e * sizeof(real), sizeof(real));
      const std::size_t hru = e / rows + 1;
      if (hru == 2)
        EXPECT_EQ(value, zero ? 0.0f : 1.0f) << a.name << " element " << e;
      else
        EXPECT_EQ(value, 7.0f) << a.name << " element " << e << " of another HRU";
    }
  }
  EXPECT_EQ(named, zeroed.size() + no_stress.size()) << "a name of the lists is no array";
}

// The pesticide loads belong to HRUs with pesticides: only their day writes or reads them. An
// HRU without leaves its columns as they are; one with has them cleared.
TEST(HruReset, PesticideLoadsOfHrusWithPesticidesOnly) {
  for (const integer has_pesticide : {0, 1}) {
    SCOPED_TRACE(has_pesticide);
    auto s = several_of_each();
    s->rain_runoff_route_opt = 0;
    s->current_hru = 2;
    s->hru_solpst_surq.fill(7.0f);
    s->hru_sorpst_sed.fill(7.0f);
    s->sol_perc.fill(7.0f);
    s->hru_has_pesticide.fill(1);
    s->hru_has_pesticide(2) = has_pesticide;
    varinit(*s);
    const real own = has_pesticide == 1 ? 0.0f : 7.0f;
    for (integer j = 1; j <= 3; ++j) {
      for (integer k = 1; k <= 2; ++k) {
        EXPECT_EQ(s->hru_solpst_surq(k, j), j == 2 ? own : 7.0f) << k << ", " << j;
        EXPECT_EQ(s->hru_sorpst_sed(k, j), j == 2 ? own : 7.0f) << k << ", " << j;
      }
    }
    // The HRU's other results are cleared either way.
    EXPECT_EQ(s->sol_perc(3, 2), 0.0f);
  }
}

TEST(YearlyReset, SchedulesRestartAndYearlySumsClearEveryYear) {
  const std::set<std::string> indices = {
      "hru_fert_index",      "hru_pest_index",   "hru_irr_index",  "hru_auto_irr_index",
      "hru_auto_fert_index", "hru_graze_index",  "hru_cfrt_index", "hru_cpst_index",
      "hru_sweep_seq",       "hru_pothole_index"};
  const std::set<std::string> yearly = {
      "hru_base_hu_frac",   "hru_yield_year",       "hru_bio_year",         "out_hru_laimx_yr",
      "hru_auto_fert_year", "hru_auto_fert_n_year", "hru_auto_fert_p_year", "hru_cfrt_n_year",
      "hru_cfrt_p_year",    "hru_fert_n_year",      "hru_fert_p_year",      "hru_graze_n_year",
      "hru_graze_p_year"};
  const std::set<std::string> output_sums = {"out_hru_mon",    "out_impnd_mon",   "out_sub_mon",
                                             "out_rch_mon",    "out_res_mon",     "out_hru_yld_aa",
                                             "out_hru_bio_aa", "out_hru_laimx_aa"};
  // The output sums clear once per pass, at the start of the first year past the warm-up.
  struct Case {
    integer year_index, skip_years, started_before;
    bool clears_output;
  };
  const Case cases[] = {{1, 0, 0, true},  {3, 2, 0, true},  {4, 2, 1, false},
                        {2, 2, 0, false}, {1, 5, 0, false}, {6, 5, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("year " + std::to_string(c.year_index) + ", skip years " +
                 std::to_string(c.skip_years) + ", started " + std::to_string(c.started_before));
    auto s = several_of_each();
    s->year_index = c.year_index;
    s->skip_years = c.skip_years;
    s->summaries_started = c.started_before;
    std::set<std::string> reals = yearly;
    if (c.clears_output) reals.insert(output_sums.begin(), output_sums.end());
    for (const testing::ArrayRef& a : testing::arrays_of(*s)) a.scribble();
    const auto before = testing::contents(*s);
    sim_inityr(*s);
    const auto arrays = testing::arrays_of(*s);
    std::size_t named = 0;
    for (std::size_t i = 0; i < arrays.size(); ++i) {
      const testing::ArrayRef& a = arrays[i];
      if (indices.count(a.name) != 0) {
        ++named;
        EXPECT_TRUE(all_equal<integer>(a, 1)) << a.name;
      } else if (reals.count(a.name) != 0) {
        ++named;
        EXPECT_TRUE(all_equal<real>(a, 0.0f)) << a.name;
      } else {
        EXPECT_TRUE(std::equal(a.data, a.data + a.bytes, before[i].begin()))
            << a.name << " changed";
      }
    }
    EXPECT_EQ(named, indices.size() + reals.size());
    EXPECT_EQ(s->summaries_started, c.clears_output || c.started_before == 1 ? 1 : 0);
  }
}

// The yearly reset changes no single value but the flag of the started output sums: the time
// state and the run controls it reads stay as they were.
TEST(YearlyReset, OfTheSingleValuesOnlyTheStartedFlag) {
  auto s = several_of_each();
  const auto scalars = testing::scalars_of(*s);
  for (const testing::ScalarRef& v : scalars) v.scribble();
  s->summaries_started = 0;
  s->skip_years = 2;
  std::vector<std::string> held;
  for (const testing::ScalarRef& v : scalars) held.push_back(v.holds());
  s->year_index = 3;
  s->current_month = 1;
  s->day_of_year = 366;

  sim_inityr(*s);

  EXPECT_EQ(s->summaries_started, 1);
  for (std::size_t i = 0; i < scalars.size(); ++i)
    if (scalars[i].name != "summaries_started")
      EXPECT_EQ(scalars[i].holds(), held[i]) << scalars[i].name << " changed";
  EXPECT_EQ(s->year_index, 3);
  EXPECT_EQ(s->skip_years, 2);
  EXPECT_EQ(s->current_month, 1);
  EXPECT_EQ(s->day_of_year, 366);
}
}  // namespace
}  // namespace vorn
