// The pass snapshot: what storeinitial takes comes back bit for bit, whatever a pass wrote
// in between; and the reset between passes puts every measured input file back before its
// first data record, or stops naming a file too short for its header.
#include "state/snapshot.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "app/run.hpp"
#include "state/weather_random.hpp"
#include "climate/weather_read.hpp"
#include "input/channel.hpp"
#include "input/readfig_support.hpp"
#include "tests/state/state_refs.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::ArrayRef;
using testing::arrays_of;
using testing::extents_of;

// Counts that differ from one another, so that an array sized by the wrong count would show.
std::unique_ptr<ModelState> distinct_state() {
  return testing::sized_state([](Dimensions& d) {
    d.max_hrus = 7;
    d.max_subbasins = 3;
    d.max_reaches = 4;
    d.max_reservoirs = 2;
    d.max_soil_layers = 5;
    d.max_pesticides_used = 2;
    d.max_rotation_years = 2;
    d.max_crops_per_year = 3;
    d.max_autocal_inputs = 2;
    d.max_hyd_storage = 6;
  });
}

// Every byte of the array set from its position and a seed: values that differ element by
// element, NaNs with payloads and denormals among them, which only a plain copy keeps.
void fill_bytes(const ArrayRef& a, unsigned seed) {
  std::vector<unsigned char> bytes(a.bytes);
  for (std::size_t k = 0; k < a.bytes; ++k)
    bytes[k] = static_cast<unsigned char>((k * 131u + seed * 17u + (k >> 3)) & 0xffu);
  a.write(bytes.data());
}

std::vector<unsigned char> bytes_of(const ArrayRef& a) { return a.read(); }

struct PairNames {
  std::set<std::string> states, copies;
};

PairNames pair_names(ModelState& s) {
  PairNames names;
  visit_snapshot_pairs(s, [&names](int, const auto& state, const auto& copy) {
    names.states.insert(state.name());
    names.copies.insert(copy.name());
  });
  return names;
}

TEST(PassSnapshot, RestoresEveryTakenValueBitForBitAndNothingElse) {
  auto s = distinct_state();
  const std::vector<ArrayRef> arrays = arrays_of(*s);
  unsigned seed = 1;
  for (const ArrayRef& a : arrays) fill_bytes(a, seed++);
  s->calendar_year = 2001;
  s->precip_source = 1;
  s->temp_source = 2;
  s->humidity_source = 1;
  s->solar_source = 2;
  s->wind_source = 1;
  s->day30_slot = 17;
  s->rand_cycle_count = 4;
  s->bsn_sw_balance = 312.5f;
  s->bsn_pnd_vol_init = 1.0e6f;
  s->bsn_res_vol_init = 2.5e7f;
  s->bsn_res_sed_init = 40.25f;
  s->bsn_pnd_sed_init = 3.125f;

  storeinitial(*s);
  PairNames names = pair_names(*s);
  // The snapshot storage of the scalars.
  names.copies.insert({"run_codes_init", "bsn_storage_init"});
  std::vector<std::vector<unsigned char>> at_take;
  for (const ArrayRef& a : arrays) at_take.push_back(bytes_of(a));

  // A pass writes over everything: every array but the snapshot copies, every scalar.
  for (const ArrayRef& a : arrays)
    if (!names.copies.count(a.name)) a.scribble();
  s->calendar_year = 2004;
  s->precip_source = s->temp_source = s->humidity_source = s->solar_source = s->wind_source = 2;
  s->day30_slot = 3;
  s->rand_cycle_count = 7;
  s->bsn_sw_balance = s->bsn_pnd_vol_init = s->bsn_res_vol_init = -1.0f;
  s->bsn_res_sed_init = s->bsn_pnd_sed_init = -1.0f;
  std::vector<std::vector<unsigned char>> after_pass;
  for (const ArrayRef& a : arrays) after_pass.push_back(bytes_of(a));

  for (int group = 1; group <= 13; ++group) restore_snapshot(*s, group);

  for (std::size_t k = 0; k < arrays.size(); ++k) {
    const ArrayRef& a = arrays[k];
    const std::vector<unsigned char> now = bytes_of(a);
    if (names.states.count(a.name) || names.copies.count(a.name))
      EXPECT_TRUE(now == at_take[k]) << a.name << " is not as at the take";
    else
      EXPECT_TRUE(now == after_pass[k]) << a.name << " was restored but is not in the snapshot";
  }
  EXPECT_EQ(s->calendar_year, 2001);
  EXPECT_EQ(s->precip_source, 1);
  EXPECT_EQ(s->temp_source, 2);
  EXPECT_EQ(s->humidity_source, 1);
  EXPECT_EQ(s->solar_source, 2);
  EXPECT_EQ(s->wind_source, 1);
  EXPECT_EQ(s->day30_slot, 17);
  EXPECT_EQ(s->rand_cycle_count, 4);
  EXPECT_EQ(s->bsn_sw_balance, 312.5f);
  EXPECT_EQ(s->bsn_pnd_vol_init, 1.0e6f);
  EXPECT_EQ(s->bsn_res_vol_init, 2.5e7f);
  EXPECT_EQ(s->bsn_res_sed_init, 40.25f);
  EXPECT_EQ(s->bsn_pnd_sed_init, 3.125f);
}

TEST(PassSnapshot, CarriesTheDayToDayStateThatAPassWouldHandOn) {
  auto s = distinct_state();
  storeinitial(*s);
  const PairNames names = pair_names(*s);
  // State that the next pass would otherwise start from the previous pass's end values.
  for (const char* carried :
       {"hru_gw_height",      "hru_shallow_aq_no3", "hru_no3_recharge", "hru_wtab_depth",
        "hru_wtab_net_30d",   "hru_wtab_pet_30d",   "hru_tile_lag_out", "uh_flow_carryover",
        "hru_tree_age",       "hru_cpst_active",    "hru_cpst_days",    "hru_cpst_days_since",
        "res_pst_water_mass", "res_pst_bed_mass",   "rch_water_temp",   "res_pst_conc",
        "res_pst_bed_conc",   "hru_shallow_aq",     "sol_pst",          "sched_phu",
        "sched_plant_code",   "sched_hi_target"})
    EXPECT_TRUE(names.states.count(carried)) << carried;
  // At the take each copy has the shape of its state array, so a whole-array copy fits
  // either way.
  visit_snapshot_pairs(*s, [](int group, const auto& state, const auto& copy) {
    EXPECT_EQ(extents_of(state), extents_of(copy)) << state.name();
    EXPECT_GE(group, 1);
    EXPECT_LE(group, 13);
  });
  EXPECT_TRUE(s->res_pst_water_mass_init.size() == 2u &&
              s->uh_flow_carryover_init.size() == 3u * 49u);
}

// The copies that only the take allocates: those of the snapshot's own group.
std::set<std::string> copies_of_the_take(ModelState& s) {
  std::set<std::string> names;
  s.visit_pass_snapshot([&names](const auto& copy) { names.insert(copy.name()); });
  return names;
}

// The bytes of every copy of a snapshot pair, and of those that only the take allocates.
struct CopyBytes {
  std::size_t all = 0, of_the_take = 0;
};

CopyBytes copy_bytes(ModelState& s) {
  const std::set<std::string> take = copies_of_the_take(s);
  CopyBytes bytes;
  visit_snapshot_pairs(s, [&](int, const auto&, const auto& copy) {
    bytes.all += copy.bytes();
    if (take.count(copy.name())) bytes.of_the_take += copy.bytes();
  });
  return bytes;
}

TEST(PassSnapshot, CopiesHoldNoMemoryUntilTheTakeThenTheShapeOfTheirState) {
  auto s = distinct_state();
  const std::set<std::string> take = copies_of_the_take(*s);
  // Every copy of the group is a pair's copy, so the take allocates each; a pair's copy outside
  // the group is allocated with its own table, with the shape of its state array.
  const PairNames names = pair_names(*s);
  for (const std::string& copy : take) EXPECT_TRUE(names.copies.count(copy)) << copy;
  EXPECT_GE(take.size(), 70u);
  visit_snapshot_pairs(*s, [&take](int, const auto& state, const auto& copy) {
    if (take.count(copy.name())) {
      EXPECT_EQ(copy.size(), 0u) << copy.name() << " is allocated before the take";
      EXPECT_EQ(extents_of(copy), std::vector<int>(extents_of(state).size(), 0)) << copy.name();
    } else {
      EXPECT_EQ(extents_of(copy), extents_of(state)) << copy.name();
    }
  });
  const std::size_t before = state_bytes(*s);
  EXPECT_EQ(copy_bytes(*s).of_the_take, 0u);

  storeinitial(*s);

  // 7 HRUs, 5 layers, 2 pesticides: sol_pst's copy holds 2 x 7 x 5 reals.
  EXPECT_EQ(s->sol_pst_init.bytes(), 70u * sizeof(real));
  EXPECT_EQ(extents_of(s->wgn_wet_prob_init), (std::vector<int>{3, 12, 3}));
  EXPECT_EQ(extents_of(s->hru_wtab_net_30d_init), (std::vector<int>{30, 7}));
  visit_snapshot_pairs(*s, [](int, const auto& state, const auto& copy) {
    EXPECT_EQ(extents_of(copy), extents_of(state)) << copy.name();
    EXPECT_FALSE(copy.in_records()) << copy.name() << " lies in the HRU records";
  });
  // The state grew by the copies of the take and by nothing else.
  const CopyBytes after = copy_bytes(*s);
  EXPECT_GT(after.of_the_take, 0u);
  EXPECT_EQ(state_bytes(*s), before + after.of_the_take);
}

TEST(PassSnapshot, NoCopyIsListedInTheHruRecords) {
  // A copy allocated at the take has no place in the records, which are laid out at the
  // allocation of the state.
  const std::set<std::string> listed = {
#define VORN_HRU_RECORD(name) #name,
#include "state/hru_record.def"
#undef VORN_HRU_RECORD
  };
  auto s = distinct_state();
  ASSERT_TRUE(listed.count("sol_no3"));
  for (const std::string& copy : pair_names(*s).copies) EXPECT_FALSE(listed.count(copy)) << copy;
}

TEST(PassSnapshot, ARestoreBeforeTheTakeStopsTheRunAsAnInternalError) {
  for (int group : {1, 6, 13}) {
    auto s = distinct_state();
    s->sol_no3.fill(5.0f);
    const std::string message = testing::fatal_message([&] { restore_snapshot(*s, group); });
    EXPECT_NE(message.find("internal error: the pass snapshot is restored before it was taken"),
              std::string::npos)
        << message;
    EXPECT_EQ(s->sol_no3(1, 1), 5.0f) << "nothing restored";
  }
}

TEST(PassSnapshot, ASecondTakeReplacesTheFirst) {
  auto s = distinct_state();
  s->sol_no3.fill(1.0f);
  s->res_pst_water_mass.fill(2.0f);
  s->calendar_year = 2001;
  storeinitial(*s);
  s->sol_no3.fill(3.0f);
  s->res_pst_water_mass.fill(4.0f);
  s->calendar_year = 2002;
  storeinitial(*s);
  EXPECT_EQ(extents_of(s->sol_no3_init), (std::vector<int>{5, 7}));
  // A pass writes over them; the restore gives the second take's values.
  s->sol_no3.fill(9.0f);
  s->res_pst_water_mass.fill(9.0f);
  s->calendar_year = 2009;
  for (int group = 1; group <= 13; ++group) restore_snapshot(*s, group);
  EXPECT_EQ(s->sol_no3(5, 7), 3.0f);
  EXPECT_EQ(s->sol_no3(1, 1), 3.0f);
  EXPECT_EQ(s->res_pst_water_mass(2), 4.0f);
  EXPECT_EQ(s->calendar_year, 2002);
}

TEST(PassSnapshot, TheStartingValuesOfARerunClearTheTakenCopies) {
  auto s = distinct_state();
  s->sol_no3.fill(1.5f);
  s->hru_tree_age.fill(12);
  storeinitial(*s);
  ASSERT_EQ(s->sol_no3_init(3, 4), 1.5f);
  ASSERT_EQ(s->hru_tree_age_init(7), 12);
  // A calibration rerun gives the state its starting values again: the copies stay allocated
  // and hold 0, and nothing reads them after.
  zero0(*s);
  zero1(*s);
  zero2(*s);
  zeroini(*s);
  visit_snapshot_pairs(*s, [](int, const auto& state, const auto& copy) {
    EXPECT_EQ(extents_of(copy), extents_of(state)) << copy.name();
    using T = std::remove_cvref_t<decltype(copy.element(0))>;
    for (std::size_t n = 0; n < copy.size(); ++n)
      ASSERT_EQ(copy.element(n), T{}) << copy.name() << " element " << n;
  });
}

// The example basin over one year by the program's own start-up and pass loop: a run of one
// pass never allocates the copies; a run with the second output pass takes them.
TEST(PassSnapshot, OnlyARunOfSeveralPassesAllocatesTheCopies) {
  struct Case {
    integer second_output;
    integer passes;
    bool taken;
  };
  for (const Case& c : {Case{0, 1, false}, Case{1, 2, true}}) {
    SCOPED_TRACE(c.second_output);
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    testing::set_cio_line(8, 1);  // one year
    testing::set_cio_line(55, c.second_output);
    ModelState s;
    ::testing::internal::CaptureStdout();
    vorn_main(s);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.run_count, c.passes);
    const CopyBytes bytes = copy_bytes(s);
    if (c.taken) {
      EXPECT_GT(bytes.of_the_take, 13u * 2u * sizeof(real)) << "13 HRUs, at least 2 layers";
      visit_snapshot_pairs(s, [](int, const auto& state, const auto& copy) {
        EXPECT_EQ(extents_of(copy), extents_of(state)) << copy.name();
      });
    } else {
      EXPECT_EQ(bytes.of_the_take, 0u);
    }
  }
}

// The reset between passes on a state of one HRU, reach and reservoir whose measured input
// files stand open under their units: written in a temporary directory, opened as the
// start-up readers open them.
class RewindInit : public ::testing::Test {
 protected:
  testing::TempBasinDir dir;
  std::unique_ptr<ModelState> s = testing::sized_state([](Dimensions&) {});

  static void write(const std::string& name, int lines) {
    std::ofstream out(name);
    for (int k = 1; k <= lines; ++k) out << "record " << k << "\n";
  }
  // Opens the file on its unit and reads `consumed` records, as a pass leaves it.
  InputFile& open(UnitId unit, const std::string& name, int consumed) {
    InputFile& f = s->units.open_read(unit, name);
    std::string_view rec;
    for (int k = 0; k < consumed; ++k) f.next(rec);
    return f;
  }
};

TEST_F(RewindInit, PutsEveryMeasuredFileBeforeItsFirstDataRecord) {
  // One daily record file, one precipitation and one temperature file, the four single
  // weather files and a measured daily reservoir outflow file.
  write("day.txt", 9);
  write("rain.pcp", 9);
  write("air.tmp", 9);
  write("sun.slr", 5);
  write("damp.hmd", 5);
  write("wind.wnd", 5);
  write("evap.pet", 5);
  write("res.flo", 5);
  s->max_hyd_storage = 2;
  s->cmd_tab_code(1) = 10;
  s->cmd_tab_arg1(1) = 1;
  s->cmd_tab_hyd_out(1) = 1;
  s->precip_file_count = 1;
  s->precip_file_names(1) = "rain.pcp";
  s->temp_file_count = 1;
  s->temp_file_names(1) = "air.tmp";
  s->solar_file_name = "sun.slr";
  s->humid_file_name = "damp.hmd";
  s->wind_file_name = "wind.wnd";
  s->pet_file_name = "evap.pet";
  s->reservoir_count = 1;
  s->res_outflow_method(1) = 3;
  struct Expect {
    InputFile* file;
    int header;
  };
  const std::vector<Expect> files = {
      {&open(recday_unit(1), "day.txt", 8), 6},
      {&open(precip_unit(1), "rain.pcp", 7), 4},
      {&open(temp_unit(1), "air.tmp", 7), 4},
      {&open(kSolarUnit, "sun.slr", 3), 1},
      {&open(kHumidUnit, "damp.hmd", 3), 1},
      {&open(kWindUnit, "wind.wnd", 3), 1},
      {&open(kPetUnit, "evap.pet", 3), 1},
      {&open(computed_unit(UnitKind::reservoir_outflow, 350, 1), "res.flo", 4), 1},
  };
  s->recday_first(1) = 0;
  s->precip_file_first_read(1) = 0;
  s->solar_file_first_read = 0;

  storeinitial(*s);
  rewind_init(*s);

  for (const Expect& e : files) {
    // The next record read is the first after the header: the one pass 1 read first.
    EXPECT_EQ(e.file->line_number(), e.header) << e.file->name();
    std::string_view rec;
    ASSERT_TRUE(e.file->next(rec)) << e.file->name();
    EXPECT_EQ(rec, "record " + std::to_string(e.header + 1)) << e.file->name();
  }
  EXPECT_EQ(s->recday_first(1), 1);
  EXPECT_EQ(s->precip_file_first_read(1), 1);
  EXPECT_EQ(s->solar_file_first_read, 1);
  // The command walk leaves the current command at the table's last entry.
  EXPECT_EQ(s->cmd_code, 0);
  EXPECT_EQ(s->cmd_arg1, 0);
}

TEST_F(RewindInit, AFileShorterThanItsHeaderStopsTheRunNamingIt) {
  struct Case {
    const char* name;
    int lines;
    void (*set_up)(ModelState&);
    UnitId unit;
  };
  const Case cases[] = {
      {"short.pcp", 3,
       [](ModelState& st) {
         st.precip_file_count = 1;
         st.precip_file_names(1) = "short.pcp";
       },
       precip_unit(1)},
      {"short.txt", 5,
       [](ModelState& st) {
         st.cmd_tab_code(1) = 10;
         st.cmd_tab_arg1(1) = 1;
       },
       recday_unit(1)},
      {"short.flo", 0,
       [](ModelState& st) {
         st.reservoir_count = 1;
         st.res_outflow_method(1) = 3;
       },
       computed_unit(UnitKind::reservoir_outflow, 350, 1)},
  };
  for (const Case& c : cases) {
    s = testing::sized_state([](Dimensions&) {});
    write(c.name, c.lines);
    open(c.unit, c.name, c.lines);
    c.set_up(*s);
    storeinitial(*s);
    const std::string message = testing::fatal_message([&] { rewind_init(*s); });
    EXPECT_NE(message.find(c.name), std::string::npos) << message;
  }
}

TEST(RewindInitState, StartsTheNextPassWhereTheFirstStarted) {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_autocal_inputs = 2;
    d.max_hyd_storage = 3;
  });
  s->hru_count = 1;
  s->hru_cn2(1) = 75.0f;
  s->hru_soil_fc(1) = 120.0f;
  s->hru_soil_sat(1) = 200.0f;
  // The random seeds of the start of the run come from the cycle count before pass 1.
  s->rand_cycle_count = 3;
  gcycl(*s);
  const std::vector<integer> seeds(s->hru_rand_seed.data(),
                                   s->hru_rand_seed.data() + s->hru_rand_seed.size());
  storeinitial(*s);

  // As a pass leaves them: the forecast added its pass number to the cycle count and drew
  // seeds of its own, the plant ET retention ran down, an observation point holds half a
  // period, the command walk stopped inside the table.
  s->rand_cycle_count = 5;
  gcycl(*s);
  ASSERT_FALSE(std::equal(seeds.begin(), seeds.end(), s->hru_rand_seed.data()));
  s->hru_cn_retention(1) = 12.0f;
  s->cal_point_sums.fill(4.0f);
  s->cal_point_days.fill(3);
  s->cmd_tab_code(1) = 5;
  s->cmd_tab_arg1(1) = 2;
  s->cmd_tab_code(2) = 0;
  s->cmd_tab_code(3) = 7;
  s->cmd_tab_arg1(3) = 9;
  s->cmd_tab_real_arg(3) = 0.5f;
  s->cmd_code = 5;
  s->cmd_arg1 = 2;

  rewind_init(*s);

  EXPECT_EQ(s->rand_cycle_count, 3);
  EXPECT_TRUE(std::equal(seeds.begin(), seeds.end(), s->hru_rand_seed.data()));
  // CN1 = 75 - 20 x 25 / (25 + exp(2.533 - 0.0636 x 25)) = 56.863; Smax = 254 (100 / CN1 - 1)
  // = 192.69 mm; each pass starts the retention parameter at 0.9 Smax = 173.42 mm.
  EXPECT_NEAR(s->hru_cn_retention(1), 173.42f, 0.01f);
  EXPECT_NEAR(s->hru_cn_smax(1), 192.69f, 0.01f);
  ASSERT_EQ(s->cal_point_sums.size(), 32u);
  EXPECT_TRUE(std::all_of(s->cal_point_sums.data(), s->cal_point_sums.data() + 32,
                          [](real v) { return v == 0.0f; }));
  EXPECT_EQ(s->cal_point_days(1), 0);
  EXPECT_EQ(s->cal_point_days(2), 0);
  // Every entry up to max_hyd_storage is walked, past the code-0 line: the current command is
  // the last entry's.
  EXPECT_EQ(s->cmd_code, 7);
  EXPECT_EQ(s->cmd_arg1, 9);
  EXPECT_EQ(s->cmd_real_arg, 0.5f);
}

TEST(RewindInitChannels, RouteReachesGetTheirAsReadChannelsBackTheOthersKeepTheirs) {
  // Three subbasins, two reaches; a route command read reach 2 only.
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_subbasins = 3;
    d.max_reaches = 2;
  });
  s->reach_count = 2;
  s->cmd_tab_code(1) = 2;
  s->cmd_tab_arg1(1) = 2;
  s->ch_depth_init(2) = 1.5f;
  s->ch_slope_init(2) = 0.002f;
  s->ch_width_init(2) = 12.0f;
  s->ch_depth(2) = 1.5f;
  s->ch_slope(2, 2) = 0.002f;
  s->ch_width(2, 2) = 12.0f;
  s->ch_manning_n(2, 2) = 0.04f;
  s->ch_length(2) = 6.0f;
  ttcoef(*s, 2);
  std::vector<real> as_read;
  for (integer slot = 1; slot <= 13; ++slot) as_read.push_back(s->ch_geom_table(slot, 2));
  ASSERT_GT(as_read[9], 0.0f) << "a travel time at bankfull depth";
  storeinitial(*s);

  // A pass deepened, widened and flattened reach 2; reach 1, which no command read, holds a
  // table of its own; the tributary entries are the subbasins'.
  s->ch_depth.fill(2.5f);
  s->ch_slope(2, 2) = 0.001f;
  s->ch_width(2, 2) = 15.0f;
  s->ch_slope(1, 2) = 0.02f;
  s->ch_width(1, 2) = 3.0f;
  for (integer slot = 1; slot <= 13; ++slot) {
    s->ch_geom_table(slot, 1) = 5.0f;
    s->ch_geom_table(slot, 2) = 9.0f;
  }

  rewind_init(*s);

  // Depth as read where a reach has one, 0 where none was read and beyond the reaches.
  EXPECT_EQ(s->ch_depth(1), 0.0f);
  EXPECT_EQ(s->ch_depth(2), 1.5f);
  EXPECT_EQ(s->ch_depth(3), 0.0f);
  EXPECT_EQ(s->ch_slope(2, 2), 0.002f);
  EXPECT_EQ(s->ch_width(2, 2), 12.0f);
  EXPECT_EQ(s->ch_slope(1, 2), 0.02f);
  EXPECT_EQ(s->ch_width(1, 2), 3.0f);
  for (integer slot = 1; slot <= 13; ++slot) {
    EXPECT_EQ(s->ch_geom_table(slot, 2), as_read[static_cast<std::size_t>(slot - 1)]) << slot;
    EXPECT_EQ(s->ch_geom_table(slot, 1), 5.0f) << slot;
  }
}

// A one-value array of the HRU records allocated again after the state's allocation has a block
// of its own, stepping by the HRU's line like the records: the take and the restore copy it
// value by value.
TEST(PassSnapshot, AOneValueRecordArrayInABlockOfItsOwnComesBack) {
  auto s = distinct_state();
  s->hru_snow_water.allocate(s->max_hrus);
  ASSERT_FALSE(s->hru_snow_water.in_records());
  for (integer j = 1; j <= s->max_hrus; ++j) s->hru_snow_water(j) = 10.0f * static_cast<real>(j);
  storeinitial(*s);
  for (integer j = 1; j <= s->max_hrus; ++j) s->hru_snow_water(j) = -1.0f;
  for (int group = 1; group <= 13; ++group) restore_snapshot(*s, group);
  for (integer j = 1; j <= s->max_hrus; ++j)
    EXPECT_EQ(s->hru_snow_water(j), 10.0f * static_cast<real>(j)) << "HRU " << j;
}

}  // namespace
}  // namespace vorn
