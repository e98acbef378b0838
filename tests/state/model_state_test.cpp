// The model state: extents of the arrays over sets of counts, starting values after the
// allocation and after a rerun's reset, the size of the state and the name-table guard.
#include "state/model_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/fatal.hpp"
#include "state/snapshot.hpp"
#include "tests/state/state_refs.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::ArrayRef;
using testing::arrays_of;
using testing::contents;
using testing::other_arrays_of;
using testing::ScalarRef;
using testing::scalars_of;
using testing::table_extents;

// The smallest counts the sizing pass can give: at least 1 each, at least 2 storage locations
// and soil layers, two years beyond no simulated year, and no autocal command.
Dimensions minimum_counts() {
  Dimensions d;
  d.max_subbasins = d.max_hrus = d.max_reaches = d.max_reservoirs = 1;
  d.max_rechour_inputs = d.max_recmon_inputs = d.max_recyear_inputs = 1;
  d.max_recday_inputs = d.max_reccnst_inputs = 1;
  d.max_autocal_inputs = 0;
  d.max_hyd_storage = 2;
  d.max_command_lines = 1;
  d.max_crop_db = d.max_tillage_db = d.max_pesticide_db = 1;
  d.max_fertilizer_db = d.max_urban_db = 1;
  d.max_pesticides_used = 1;
  d.max_soil_layers = 2;
  d.max_rotation_years = d.max_crops_per_year = 1;
  testing::operation_slots(d, 1);
  d.max_grazings_per_year = d.max_harvests_per_year = 1;
  d.max_years = 2;
  d.max_steps_per_day = 1;
  d.max_climate_gauges = 1;
  return d;
}

// Every count different, so that an array sized by the wrong count or with its dimensions
// swapped shows; databases beyond the fixed name capacities; more configuration lines than
// storage locations; more subbasins than reaches.
Dimensions distinct_counts() {
  Dimensions d;
  d.max_subbasins = 7;
  d.max_hrus = 23;
  d.max_reaches = 5;
  d.max_reservoirs = 3;
  d.max_rechour_inputs = 2;
  d.max_recmon_inputs = 4;
  d.max_recyear_inputs = 6;
  d.max_recday_inputs = 8;
  d.max_reccnst_inputs = 9;
  d.max_autocal_inputs = 11;
  d.max_hyd_storage = 13;
  d.max_command_lines = 17;
  d.max_crop_db = 260;
  d.max_tillage_db = 561;
  d.max_pesticide_db = 307;
  d.max_fertilizer_db = 104;
  d.max_urban_db = 52;
  d.max_pesticides_used = 19;
  d.max_soil_layers = 12;
  d.max_rotation_years = 14;
  d.max_crops_per_year = 15;
  d.max_ops_per_year = 16;
  d.max_planting_slots = 27;
  d.max_irr_slots = 28;
  d.max_fert_slots = 29;
  d.max_pest_slots = 30;
  d.max_till_slots = 32;
  d.max_auto_irr_slots = 33;
  d.max_auto_fert_slots = 34;
  d.max_sweep_slots = 35;
  d.max_pot_slots = 36;
  d.max_cfrt_slots = 37;
  d.max_cpst_slots = 38;
  d.max_grazings_per_year = 18;
  d.max_harvests_per_year = 21;
  d.max_years = 22;
  d.max_steps_per_day = 25;
  d.max_climate_gauges = 24;
  return d;
}

std::unique_ptr<ModelState> allocated_state(const Dimensions& counts) {
  return testing::sized_state(counts);
}

// The pass snapshot's copies that the take allocates, not allocate_parms.
std::set<std::string> copies_of_the_take(ModelState& s) {
  std::set<std::string> names;
  s.visit_pass_snapshot([&names](const auto& copy) { names.insert(copy.name()); });
  return names;
}

int larger(int a, int b) { return a > b ? a : b; }

// Extents of an array: the second and third are -1 for arrays of fewer dimensions.
struct Expected {
  const char* array;
  int e1, e2 = -1, e3 = -1;
  std::vector<int> extents() const {
    std::vector<int> out{e1};
    if (e2 >= 0) out.push_back(e2);
    if (e3 >= 0) out.push_back(e3);
    return out;
  }
};

// Representative arrays of every group, with the extents that the counts d give them.
std::vector<Expected> representative_extents(const Dimensions& d) {
  return {
      // Record files, gauges and reaches.
      {"rechour_first", d.max_rechour_inputs},
      {"recday_first", d.max_recday_inputs},
      {"run_date_values", 8},
      {"precip_file_first_read", d.max_climate_gauges},
      {"ch_depth", d.max_subbasins},
      {"rch_storage", d.max_reaches},
      {"sub_wuse_reach", 12, d.max_subbasins},
      {"out_rch_day", 42, d.max_subbasins},
      // Subbasins.
      {"ch_width", 2, d.max_subbasins},
      {"sub_cc_temp_add", d.max_subbasins, 12},
      {"wgn_precip_stats", 12, 3, d.max_subbasins},
      {"wgn_wet_prob", 3, 12, d.max_subbasins},
      {"uh_flow_scratch", 73},
      {"uh_flow_carryover", d.max_subbasins, 49},
      {"sub_uh_ordinates", d.max_subbasins, 49},
      {"sub_pst_layer1", d.max_pesticides_used, d.max_subbasins},
      {"out_sub_mon", 17, d.max_subbasins},
      {"print_sub_cols", 17},
      // Soil layers.
      {"sol_no3", d.max_soil_layers, d.max_hrus},
      {"sol_pst", d.max_pesticides_used, d.max_hrus, d.max_soil_layers},
      // Reservoirs.
      {"res_volume", d.max_reservoirs},
      {"res_n_settle_rate", 2, d.max_reservoirs},
      {"res_target_vol_mon", 12, d.max_reservoirs},
      {"out_res_mon", 41, d.max_reservoirs},
      {"res_meas_outflow_mon", d.max_reservoirs, 12, d.max_years},
      {"out_bsn_res_budget", 7},
      // Databases.
      {"pest_koc", d.max_pesticide_db},
      {"crop_n_frac_curve", 3, d.max_crop_db},
      {"fert_min_n_frac", d.max_fertilizer_db},
      {"urb_imp_cn2", d.max_urban_db},
      {"till_depth", d.max_tillage_db},
      // Management schedule: each operation kind's slots, crop, grazing and harvest slots.
      {"sched_plant_cn2", d.max_rotation_years, d.max_planting_slots, d.max_hrus},
      {"sched_harvkill_cn2", d.max_rotation_years, d.max_planting_slots, d.max_hrus},
      {"sched_irr_unused", d.max_rotation_years, d.max_irr_slots, d.max_hrus},
      {"sched_fert_day", d.max_rotation_years, d.max_fert_slots, d.max_hrus},
      {"sched_pest_amount", d.max_rotation_years, d.max_pest_slots, d.max_hrus},
      {"sched_till_cn2", d.max_rotation_years, d.max_till_slots, d.max_hrus},
      {"sched_auto_irr_thresh", d.max_rotation_years, d.max_auto_irr_slots, d.max_hrus},
      {"sched_auto_fert_hu_frac", d.max_rotation_years, d.max_auto_fert_slots, d.max_hrus},
      {"sched_sweep_curb_frac", d.max_rotation_years, d.max_sweep_slots, d.max_hrus},
      {"sched_pot_action", d.max_rotation_years, d.max_pot_slots, d.max_hrus},
      {"sched_cfrt_freq", d.max_rotation_years, d.max_cfrt_slots, d.max_hrus},
      {"sched_cpst_id", d.max_rotation_years, d.max_cpst_slots, d.max_hrus},
      {"sched_plant_code", d.max_rotation_years, d.max_crops_per_year, d.max_hrus},
      {"sched_graze_day", d.max_rotation_years, d.max_grazings_per_year, d.max_hrus},
      {"sched_harvest_day", d.max_rotation_years, d.max_harvests_per_year, d.max_hrus},
      // Command table (one entry per configuration line) and hydrograph store (by location).
      {"cmd_tab_code", larger(d.max_command_lines, d.max_hyd_storage)},
      {"cmd_tab_real_arg", larger(d.max_command_lines, d.max_hyd_storage)},
      {"hyd_gis_code", d.max_hyd_storage},
      {"hyd_reccnst_name", d.max_hyd_storage},
      {"hyd_run_sums", 7, d.max_hyd_storage},
      {"hyd_day", 33, d.max_hyd_storage},
      {"hyd_hour", 33, d.max_hyd_storage, 24},
      // HRUs.
      {"hru_cn2", d.max_hrus},
      {"print_hru_ids", larger(d.max_hrus, 20)},
      {"rch_drainage_area", larger(d.max_subbasins, d.max_reaches)},
      {"pnd_volume", d.max_hrus},
      {"hru_rot_year", d.max_hrus},
      {"hru_precip_hour", d.max_hrus, 24},
      {"hru_precip_step", d.max_hrus, d.max_steps_per_day},
      {"cur_precip_step", d.max_steps_per_day + 1},
      // HRU tables, HRU output and pesticides in use.
      {"hru_surf_lag", 12, d.max_hrus},
      {"hru_rand_seed", 10, larger(d.max_hrus, d.max_subbasins)},
      {"ch_geom_table", 13, larger(d.max_subbasins, d.max_reaches)},
      {"hru_wtab_net_30d", 30, d.max_hrus},
      {"hru_pst_lag", d.max_pesticides_used, 3, d.max_hrus},
      {"out_hru_pest_day", d.max_pesticides_used, 4, d.max_hrus},
      {"out_hru_mon", 70, d.max_hrus},
      {"out_impnd_mon", 40, d.max_hrus},
      {"print_hru_cols", 68},
      {"pesticide_db_index", d.max_pesticides_used},
      // Record load tables.
      {"reccnst_flow", d.max_reccnst_inputs},
      {"recyear_flow", d.max_recyear_inputs, d.max_years},
      {"recmon_flow", d.max_recmon_inputs, d.max_years, 12},
      // Calendar, hourly reach, basin and calibration arrays.
      {"month_cum_days", 13},
      {"rand_stream_index", 9},
      {"rch_hr_flow_rate", 24},
      {"out_bsn_day", 112},
      {"out_bsn_pest_day", d.max_pesticides_used, 5},
      {"out_bsn_calmon", 12, 8},
      {"rch_water_temp", d.max_reaches},
      {"cal_point_sums", d.max_autocal_inputs, 16},
      {"cal_point_days", d.max_autocal_inputs},
      // Name tables: their fixed capacities, or more for a larger basin or database.
      {"crop_name", larger(250, d.max_crop_db)},
      {"till_name", larger(550, d.max_tillage_db)},
      {"pest_name", larger(300, d.max_pesticide_db)},
      {"fert_name", larger(100, d.max_fertilizer_db)},
      {"urb_name", larger(50, d.max_urban_db)},
      {"hru_irr_mark", larger(6300, d.max_hrus)},
      {"hru_soil_name", larger(6300, d.max_hrus)},
      {"hru_soil_hyd_group", larger(6300, d.max_hrus)},
      {"precip_file_names", 18},
      {"temp_file_names", 18},
      // Outside the allocation: sized by the sizing pass, and by the program entry for
      // calibration method 9.
      {"pest_in_use", d.max_pesticide_db},
      {"hru_pert_precip", d.max_hrus, 2},
      {"reccnst_pert", d.max_reccnst_inputs, 18, 2},
      {"cal_pert_mode", 7},
  };
}

struct CountSet {
  const char* name;
  Dimensions counts;
  // Worked out by hand for the set.
  int print_hru_ids, cur_precip_step, cal_points, crop_names, command_table, hru_irr_marks;
};

Dimensions with(Dimensions d, const std::function<void(Dimensions&)>& change) {
  change(d);
  return d;
}

TEST(ModelState, ExtentsFollowTheCountsInEveryGroup) {
  const CountSet sets[] = {
      {"all minimums", minimum_counts(), 20, 2, 0, 250, 2, 6300},
      {"every count distinct", distinct_counts(), 23, 26, 11, 260, 17, 6300},
      {"5 HRUs", with(minimum_counts(), [](Dimensions& d) { d.max_hrus = 5; }), 20, 2, 0, 250, 2,
       6300},
      {"300 HRUs", with(minimum_counts(), [](Dimensions& d) { d.max_hrus = 300; }), 300, 2, 0, 250,
       2, 6300},
      {"60-minute step",
       with(minimum_counts(), [](Dimensions& d) { d.max_steps_per_day = 1440 / 60 + 1; }), 20, 26,
       0, 250, 2, 6300},
      {"more reaches than subbasins, locations than lines",
       with(distinct_counts(),
            [](Dimensions& d) {
              d.max_reaches = 31;
              d.max_command_lines = 4;
            }),
       23, 26, 11, 260, 13, 6300},
      {"more subbasins than HRUs",
       with(minimum_counts(),
            [](Dimensions& d) {
              d.max_subbasins = 9;
              d.max_hrus = 4;
            }),
       20, 2, 0, 250, 2, 6300},
      {"basin beyond 6300 HRUs", with(minimum_counts(), [](Dimensions& d) { d.max_hrus = 6400; }),
       6400, 2, 0, 250, 2, 6400},
  };
  for (const CountSet& set : sets) {
    SCOPED_TRACE(set.name);
    auto s = allocated_state(set.counts);
    s->allocate_cal_perturbation(*s);  // as the program does for calibration method 9
    // The snapshot's copies are empty until a run of several passes takes the snapshot; they
    // then have their tables' extents, as every other array has from the allocation.
    const std::set<std::string> take = copies_of_the_take(*s);
    for (const ArrayRef& a : arrays_of(*s))
      if (take.count(a.name))
        EXPECT_EQ(a.extents, std::vector<int>(a.extents.size(), 0)) << a.name;
    storeinitial(*s);
    std::map<std::string, std::vector<int>> extents;
    for (const ArrayRef& a : arrays_of(*s)) extents[a.name] = a.extents;
    for (const ArrayRef& a : other_arrays_of(*s)) extents[a.name] = a.extents;
    // The tables give the hand-worked extents, and every array has its table's extents.
    const std::map<std::string, std::vector<int>> tables = table_extents(*s);
    for (const Expected& e : representative_extents(set.counts)) {
      ASSERT_EQ(extents.count(e.array), 1u) << e.array;
      EXPECT_EQ(extents[e.array], e.extents()) << e.array;
      if (e.array != std::string("pest_in_use")) {
        ASSERT_EQ(tables.count(e.array), 1u) << e.array;
        EXPECT_EQ(tables.at(e.array), e.extents()) << e.array;
      }
    }
    for (const auto& [name, table] : tables) {
      ASSERT_EQ(extents.count(name), 1u) << name << " is in a table but not visited";
      EXPECT_EQ(extents[name], table) << name;
    }
    EXPECT_EQ(extents.size(), tables.size() + 1) << "visited arrays outside the tables";
    EXPECT_EQ(s->print_hru_ids.extent(), set.print_hru_ids);
    EXPECT_EQ(s->cur_precip_step.extent(), set.cur_precip_step);
    EXPECT_EQ(s->cal_point_sums.extent(1), set.cal_points);
    EXPECT_EQ(s->cal_point_sums.extent(2), 16);
    EXPECT_EQ(s->crop_name.extent(), set.crop_names);
    EXPECT_EQ(s->cmd_tab_arg4.extent(), set.command_table);
    EXPECT_EQ(s->hru_irr_mark.extent(), set.hru_irr_marks);
  }
}

TEST(ModelState, EveryArrayIsAllocatedOnceUnderItsOwnName) {
  auto s = allocated_state(minimum_counts());
  const std::vector<ArrayRef> arrays = arrays_of(*s);
  std::set<std::string> names, empty;
  for (const ArrayRef& a : arrays) {
    names.insert(a.name);
    if (a.bytes == 0) empty.insert(a.name);
  }
  EXPECT_EQ(arrays.size(), 953u);
  EXPECT_EQ(names.size(), 953u);
  // With the smallest counts only the calibration points, sized by max_autocal_inputs = 0,
  // have no element, and the 77 copies of the pass snapshot, which only the take allocates.
  std::set<std::string> none = copies_of_the_take(*s);
  EXPECT_EQ(none.size(), 77u);
  none.insert({"cal_point_sums", "cal_point_days"});
  EXPECT_EQ(empty, none);
}

// Every element of the array equals v.
template <class A, class T>
::testing::AssertionResult every(const A& array, const T& v) {
  if (array.empty()) return ::testing::AssertionFailure() << array.name() << " is empty";
  for (std::size_t n = 0; n < array.size(); ++n) {
    if (!(array.element(n) == v)) {
      return ::testing::AssertionFailure()
             << array.name() << ": element " << n << " of " << array.size() << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

void expect_starting_values(ModelState& s) {
  // Heat-unit triggers that never fall due.
  const auto all_at = [](const auto& v, const auto&... arrays) {
    ([&] { EXPECT_TRUE(every(arrays, v)); }(), ...);
  };
  all_at(300.0f, s.sched_plant_hu_frac, s.sched_harvkill_hu_frac, s.sched_kill_hu_frac,
         s.sched_harvest_hu_frac, s.sched_till_hu_frac, s.sched_irr_hu_frac,
         s.sched_auto_irr_hu_frac, s.sched_fert_hu_frac, s.sched_auto_fert_hu_frac,
         s.sched_pest_hu_frac, s.sched_graze_hu_frac, s.sched_sweep_hu_frac, s.sched_pot_hu_frac,
         s.sched_cfrt_hu_frac, s.sched_cpst_hu_frac);
  EXPECT_TRUE(every(s.sched_pest_day, 400));
  EXPECT_TRUE(every(s.sched_pot_action, 1));
  EXPECT_TRUE(every(s.wgn_precip_adj, 1.0f));
  EXPECT_TRUE(every(s.hru_auto_n_stress, -1.0f));
  EXPECT_TRUE(every(s.hru_wtab_depth, 0.8f));
  all_at(1, s.hru_crop_index, s.hru_harv_index, s.hru_till_index, s.hru_rot_year,
         s.hru_wet_dry_state, s.sub_precip_region, s.precip_file_first_read,
         s.temp_file_first_read, s.rechour_first, s.recday_first);
  // A few of the arrays that start at 0, from each of the three array routines.
  EXPECT_TRUE(every(s.cmd_tab_code, 0));
  EXPECT_TRUE(every(s.print_hru_ids, 0));
  EXPECT_TRUE(every(s.sol_pst, 0.0f));
  EXPECT_TRUE(every(s.hyd_hour, 0.0f));
  EXPECT_TRUE(every(s.run_date_values, 0));

  // Names blank.
  EXPECT_TRUE(every(s.hyd_reccnst_name, FixedText<10>()));
  EXPECT_TRUE(every(s.hyd_recmon_name, FixedText<10>()));
  EXPECT_TRUE(every(s.crop_name, FixedText<4>()));
  EXPECT_TRUE(every(s.fert_name, FixedText<8>()));
  EXPECT_TRUE(every(s.hru_irr_mark, FixedText<1>()));
  EXPECT_TRUE(every(s.pest_name, FixedText<17>()));
  EXPECT_TRUE(every(s.till_name, FixedText<8>()));
  EXPECT_TRUE(every(s.urb_name, FixedText<4>()));
  EXPECT_TRUE(every(s.hru_soil_name, FixedText<16>()));
  EXPECT_TRUE(every(s.hru_soil_hyd_group, FixedText<1>()));
  EXPECT_TRUE(every(s.precip_file_names, FixedText<13>()));
  EXPECT_TRUE(every(s.temp_file_names, FixedText<13>()));
  for (const auto& field : s.run_title) EXPECT_TRUE(field.is_blank());

  std::vector<integer> month_starts;
  for (integer m = 1; m <= s.month_cum_days.extent(); ++m) {
    month_starts.push_back(s.month_cum_days(m));
  }
  EXPECT_EQ(month_starts,
            (std::vector<integer>{0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}));

  // Scalars: five start at 1, the file names blank, every other 0.
  const std::set<std::string> ones = {"solar_file_first_read", "humid_file_first_read",
                                      "wind_file_first_read", "pet_file_first_read",
                                      "pesticide_count"};
  const std::vector<ScalarRef> scalars = scalars_of(s);
  for (const ScalarRef& scalar : scalars) {
    EXPECT_EQ(scalar.holds(), ones.count(scalar.name) ? "1" : "0") << scalar.name;
  }
  EXPECT_GT(scalars.size(), 200u);
  for (integer control : {s.cal_method, s.second_output_flag, s.forecast_start_year,
                          s.forecast_start_day, s.forecast_run_count}) {
    EXPECT_EQ(control, 0);
  }
}

TEST(ModelState, StartingValuesAfterAllocationAndAgainAfterARun) {
  auto s = allocated_state(distinct_counts());
  {
    SCOPED_TRACE("after allocate_parms");
    expect_starting_values(*s);
  }
  const auto at_start = contents(*s);

  // A run leaves values everywhere; the rerun's sizing pass then counts other numbers.
  for (const ArrayRef& a : arrays_of(*s)) a.scribble();
  for (const ArrayRef& a : other_arrays_of(*s)) a.scribble();
  for (auto& field : s->run_title) field = "RUN ";
  for (const ScalarRef& scalar : scalars_of(*s)) scalar.scribble();
  s->cal_method = 9;
  s->second_output_flag = 1;
  s->forecast_start_year = 2005;
  s->forecast_start_day = 120;
  s->forecast_run_count = 5;
  const auto after_run = contents(*s);
  static_cast<Dimensions&>(*s) = minimum_counts();
  s->max_hrus = 200;

  zero0(*s);
  zero1(*s);
  zero2(*s);
  zeroini(*s);
  {
    SCOPED_TRACE("after the reset of a rerun");
    expect_starting_values(*s);
  }
  EXPECT_EQ(s->sched_plant_hu_frac.extent(3), 23) << "a rerun keeps the extents";

  // Each array is either back at its starting value over its whole extent or, when none of
  // the four routines covers it, still holds what the run left; none is reset in part.
  const auto after_reset = contents(*s);
  const std::vector<ArrayRef> arrays = arrays_of(*s);
  int reset = 0, kept = 0;
  std::string partial;
  for (std::size_t k = 0; k < arrays.size(); ++k) {
    if (after_reset[k] == at_start[k]) {
      ++reset;
    } else if (after_reset[k] == after_run[k]) {
      ++kept;
      // Left to its owner, it started at 0 from the allocation.
      EXPECT_EQ(std::count(at_start[k].begin(), at_start[k].end(), 0),
                static_cast<std::ptrdiff_t>(at_start[k].size()))
          << arrays[k].name;
    } else {
      partial += " " + arrays[k].name;
    }
  }
  EXPECT_EQ(partial, "") << "arrays reset in part";
  EXPECT_EQ(reset, 767);
  EXPECT_EQ(kept, 953 - 767);
  EXPECT_TRUE(every(s->out_rch_day, 7.0f)) << "reset by its owner, not here";
}

// At allocation the starting-value routines leave an array's first clear out where its block is
// untouched zero pages; the state must be what clearing everything gives. A basin of 400 HRUs
// puts most arrays in such blocks; the routines run again as a rerun runs them then clear
// every array, and must find the same values.
TEST(ModelState, StartingValuesWithoutTheFirstClearsOfNewBlocks) {
  auto s = allocated_state(with(minimum_counts(), [](Dimensions& d) {
    d.max_hrus = 400;
    d.max_subbasins = 40;
    d.max_soil_layers = 5;
  }));
  const auto at_allocation = contents(*s);
  zero0(*s);
  zero1(*s);
  zero2(*s);
  zeroini(*s);
  const auto cleared = contents(*s);
  const std::vector<ArrayRef> arrays = arrays_of(*s);
  ASSERT_EQ(cleared.size(), at_allocation.size());
  for (std::size_t k = 0; k < arrays.size(); ++k)
    EXPECT_TRUE(cleared[k] == at_allocation[k]) << arrays[k].name;
}

TEST(ModelState, StateGrowsInProportionToTheCounts) {
  // Equal steps of a count add equal bytes: nothing grows with the square of a count.
  const struct {
    const char* count;
    integer Dimensions::*member;
  } counts[] = {{"max_hrus", &Dimensions::max_hrus},
                {"max_subbasins", &Dimensions::max_subbasins},
                {"max_hyd_storage", &Dimensions::max_hyd_storage},
                {"max_soil_layers", &Dimensions::max_soil_layers}};
  for (const auto& c : counts) {
    SCOPED_TRACE(c.count);
    std::size_t bytes[3];
    for (int step = 0; step < 3; ++step) {
      Dimensions d = minimum_counts();
      d.*(c.member) = 1000 * (step + 1);
      bytes[step] = state_bytes(*allocated_state(d));
    }
    EXPECT_GT(bytes[1], bytes[0]);
    EXPECT_EQ(bytes[1] - bytes[0], bytes[2] - bytes[1]);
  }
}

TEST(ModelState, SizeIsKnownBeforeAllocating) {
  for (const Dimensions& counts : {minimum_counts(), distinct_counts()}) {
    auto s = allocated_state(counts);
    // Everything allocate_parms allocates and the copies that the take of a run of several
    // passes adds; pest_in_use comes from the sizing pass.
    const std::size_t one_pass = state_bytes(*s);
    storeinitial(*s);
    EXPECT_GT(state_bytes(*s), one_pass);
    EXPECT_EQ(state_bytes_needed(counts),
              static_cast<double>(state_bytes(*s) - s->pest_in_use.bytes()));
    EXPECT_NO_THROW(require_state_fits(counts, state_bytes_needed(counts)));
  }
}

TEST(ModelState, AStateBeyondTheMemoryIsRefusedNamingItsSizeAndCounts) {
  // One management file of 1,000 rotation years in a basin of 10,000 HRUs: the schedule
  // alone holds 1,001 x 10,000 slots per operation kind and slot. The kinds of six arrays
  // each, continuous fertilisation and continuous pesticide, lead.
  Dimensions d = minimum_counts();
  d.max_hrus = 10000;
  d.max_rotation_years = 1001;
  testing::operation_slots(d, 10);
  const double needed = state_bytes_needed(d);
  EXPECT_GT(needed, 4.0 * 1024 * 1024 * 1024);
  try {
    require_state_fits(d, 2.0 * 1024 * 1024 * 1024);
    ADD_FAILURE() << "no error";
  } catch (const FatalError& e) {
    const std::string message = e.what();
    for (const char* part : {"the model state of this basin needs ", "more than the 2.0 GiB",
                             "6 arrays of max_rotation_years x max_cfrt_slots x max_hrus (",
                             "6 arrays of max_rotation_years x max_cpst_slots x max_hrus (",
                             "max_hrus = 10000", "max_rotation_years = 1001"}) {
      EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
    }
  }
}

TEST(ModelState, NameTablesRefuseNumbersOutsideThem) {
  auto s = allocated_state(minimum_counts());
  table_entry(s->crop_name, 250, "plant.dat line 9: plant number") = "CORN";
  EXPECT_EQ(s->crop_name(250), "CORN");
  struct Case {
    std::int64_t number;
    const char* message;
  } cases[] = {
      {251, "plant.dat line 9: plant number 251 is outside the 250 entries of crop_name"},
      {0, "plant.dat line 9: plant number 0 is outside the 250 entries of crop_name"},
  };
  for (const Case& c : cases) {
    try {
      table_entry(s->crop_name, c.number, "plant.dat line 9: plant number");
      ADD_FAILURE() << "no error for " << c.number;
    } catch (const FatalError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace vorn
