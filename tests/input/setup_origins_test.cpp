// The set-ups' stops name the file and line their value was read from: the readers note where
// each value the set-ups check stood, and the stop starts with that place.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "input/channel.hpp"
#include "input/curves.hpp"
#include "input/origins.hpp"
#include "input/readers.hpp"
#include "state/model_state.hpp"
#include "tests/input/subhru_support.hpp"

namespace vorn {
namespace {

using namespace testing::subhru;

// The subbasin file's line 62 names the HRU's files, as readsub opens them.
const NamedOn kNamedOnSub{"first.sub", 62, "first.sub line 62, columns 1-13"};

class SetupOrigins : public SubhruFileTest {
 protected:
  // Reads file (on line 62 of first.sub) with reader for HRU 1 of subbasin 1 (2 km2).
  void read_hru(void (*reader)(ModelState&), UnitId unit, const std::string& file) {
    s_->sub_area_km2(1) = 2.0f;
    s_->units.open_read(unit, file, kNamedOnSub);
    s_->current_hru = 1;
    s_->sim_day = 1;
    s_->hru_pothole_hru(1) = 2;  // crop.hru routes runoff into a pothole: HRU 2 holds it
    reader(*s_);
  }
};

TEST_F(SetupOrigins, APlaceIsTheFileAndLineOfTheValueWithWhereTheFileWasNamed) {
  ModelState& s = *s_;
  const InputFile& hru = s.units.open_read(108, "crop.hru", kNamedOnSub);
  note_read(s, HruValue::slope, 3, hru, 4);
  const InputFile& wus = s.units.open_read(105, "wells.wus");
  note_read(s, SubbasinValue::wuse_deep, 2, wus, 10);
  // A value of the first file again, after the second: each keeps its own file.
  note_read(s, HruValue::overland_n, 3, hru, 5);

  EXPECT_EQ(at_read(s, HruValue::slope, 3, "HRU 3"),
            "crop.hru line 4, named on first.sub line 62: HRU 3");
  EXPECT_EQ(at_read(s, HruValue::overland_n, 3, "HRU 3"),
            "crop.hru line 5, named on first.sub line 62: HRU 3");
  // Months 7-12 stand on the line after months 1-6.
  EXPECT_EQ(at_read(s, SubbasinValue::wuse_deep, 2, "subbasin 2", 1),
            "wells.wus line 11: subbasin 2");
  // Nothing noted: the text alone.
  EXPECT_EQ(at_read(s, HruValue::slope, 2, "HRU 2"), "HRU 2");
  EXPECT_EQ(at_read(s, HruValue::slope, 0, "HRU 0"), "HRU 0");
  EXPECT_EQ(at_read(s, HruValue::slope, 99, "HRU 99"), "HRU 99");
  EXPECT_EQ(at_read(s, ReachValue::width, 1, "reach 1"), "reach 1");
}

// An HRU number outside the tables (only a file changed since the sizing pass gets there)
// stops naming the file and the subbasin file's line that names it.
TEST_F(SetupOrigins, AnHruOutsideTheTablesNamesTheLineThatNamesItsFile) {
  ModelState& s = *s_;
  s.units.open_read(108, "crop.hru", kNamedOnSub);
  s.current_hru = 9;
  s.sim_day = 1;
  EXPECT_EQ(fatal_message([&] { readhru(s); }),
            "crop.hru, named on first.sub line 62: read for HRU 9, outside the HRUs 1 to 5 that "
            "the sizing pass counted");
}

// A negative Manning's n of overland flow passes the HRU reader (nothing there divides by
// it) and stops the hydrology set-up, which names the HRU file's line 5.
TEST_F(SetupOrigins, HydrologySetupNamesTheHruFileLine) {
  edit_line("crop.hru", 5, "          -0.140    | Manning's n of overland flow");
  read_hru(readhru, 108, "crop.hru");
  ModelState& s = *s_;
  s.hru_count = 1;
  s.hru_subbasin(1) = 1;
  s.sub_first_hru(1) = 1;
  s.bsn_area_km2 = 4.0f;
  s.sub_area_frac(1) = 0.5f;
  s.ch_slope(1, 1) = 0.01f;
  s.ch_manning_n(1, 1) = 0.05f;
  s.hru_trib_ch_length(1) = 1.0f;
  EXPECT_EQ(fatal_message([&] { hydroinit(s); }),
            "crop.hru line 5, named on first.sub line 62: hydrology set-up: HRU 1: the overland "
            "flow time needs a slope greater than 0 and a slope length and Manning's n of 0 or "
            "more, found slope 0.012, slope length 91.5 m, n -0.14");
}

// The pothole's share of the HRU's surface runoff above 1 would take more runoff than the
// HRU yields.
TEST_F(SetupOrigins, AShareOfRunoffAboveOneStopsWhereTheHruFileGivesIt) {
  edit_line("crop.hru", 15, "           1.500    | fraction of surface runoff to the pothole");
  EXPECT_EQ(fatal_message([&] { read_hru(readhru, 108, "crop.hru"); }),
            "crop.hru line 15, named on first.sub line 62: the fraction of the HRU's surface "
            "runoff draining into the pothole 1.5 is outside 0 to 1: the pothole would take more "
            "runoff, sediment and nutrients than the HRU yields, or give back what it never "
            "took");
}

// The curve numbers' set-up names the management file's line 11.
TEST_F(SetupOrigins, CurveNumberSetupNamesTheManagementFileLine) {
  ModelState& s = *s_;
  const InputFile& mgt = s.units.open_read(109, "fallow.mgt", kNamedOnSub);
  note_read(s, HruValue::cn2, 1, mgt, 11);
  EXPECT_EQ(fatal_message([&] { curno(s, 100.0f, 1); }),
            "fallow.mgt line 11, named on first.sub line 62: HRU 1: moisture condition II curve "
            "number 100 is outside the range above 0 and below 100");
}

// A channel whose flows lie beyond single precision, set after the reach reader (which refuses
// such a width or depth itself): the travel-time set-up names the line of the value at fault.
TEST_F(SetupOrigins, TravelTimeSetupNamesTheReachFileLineOfTheValueAtFault) {
  testing::copy_fixtures("channel");
  struct Fault {
    const char* name;
    void (*set)(ModelState&);
    int line;
  };
  const Fault faults[] = {
      {"width 1e30 m", [](ModelState& m) { m.ch_width(2, 1) = 1e30f; }, 2},
      {"depth 1e-30 m", [](ModelState& m) { m.ch_depth(1) = 1e-30f; }, 3},
      {"depth 1e20 m", [](ModelState& m) { m.ch_depth(1) = 1e20f; }, 3},
      {"length 1e38 km", [](ModelState& m) { m.ch_length(1) = 1e38f; }, 5},
      {"n 1e35", [](ModelState& m) { m.ch_manning_n(2, 1) = 1e35f; }, 6},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    reset();
    testing::copy_fixtures("channel");
    ModelState& s = *s_;
    s.units.open_read(103, "reach.rte", NamedOn{"basin.fig", 9, "basin.fig line 9"});
    s.sim_day = 1;
    readrte(s);
    fault.set(s);
    const std::string message = fatal_message([&] { ttcoef(s, 1); });
    EXPECT_EQ(message.rfind("reach.rte line " + std::to_string(fault.line) +
                                ", named on basin.fig line 9: reach 1: the channel's flow and "
                                "travel time lie beyond the range of single precision",
                            0),
              0u)
        << message;
  }
}

// The soil set-ups' stops name the soil file's layer depths (line 8) of the HRU.
TEST_F(SetupOrigins, SoilSetupNamesTheSoilFile) {
  read_hru(readsol, 107, "loam.sol");
  ModelState& s = *s_;
  s.hru_count = 1;
  s.sim_day = 1;
  s.bsn_area_km2 = 0.0f;  // no subbasin read
  EXPECT_EQ(fatal_message([&] { soil_phys(s); }),
            "loam.sol line 8, named on first.sub line 62: soil physical set-up: HRU 1: the "
            "watershed area is 0 km2; the HRU's share of the basin's starting soil water needs "
            "an area above 0");
}

// A configuration command's stop names its line of the configuration file.
TEST_F(SetupOrigins, RoutingSetupNamesTheCommandLine) {
  ModelState& s = *s_;
  std::ofstream("basin.fig") << "configuration\n";
  const InputFile& fig = s.units.open_read(102, "basin.fig");
  note_read(s, CommandValue::line, 1, fig, 7);
  s.cmd_tab_code(1) = 1;  // subbasin
  s.cmd_tab_hyd_out(1) = 1;
  s.cmd_tab_arg1(1) = 9;
  s.bsn_area_km2 = 10.0f;
  EXPECT_EQ(fatal_message([&] { rteinit(s); }),
            "basin.fig line 7: watershed configuration, command 1: subbasin number 9 is outside "
            "1 to 3");
}

// The HRU's share of a subbasin's withdrawals: the water-use set-up names the line of the
// withdrawal (months 7-12 of the shallow aquifer: line 9) when the product is beyond single
// precision. The HRU reader refuses a share above 1, so only a share changed after reading
// gets here; the set-up still must not trap.
TEST_F(SetupOrigins, WaterUseSetupNamesTheWithdrawalLine) {
  testing::copy_fixtures("wuspnd");
  edit_line("wells.wus", 9, "      0.15    3.0e38                0.15      0.15      0.15");
  ModelState& s = *s_;
  s.hru_count = 3;
  s.sub_first_hru(2) = 3;
  s.sub_hru_count(2) = 1;
  s.hru_subbasin(3) = 2;
  s.units.open_read(105, "wells.wus", NamedOn{"second.sub", 34, "second.sub line 34"});
  s.sim_day = 2;
  readwus(s);
  s.hru_sub_area_frac(3) = 2.0f;
  EXPECT_EQ(fatal_message([&] { h2omgt_init(s); }),
            "wells.wus line 9, named on second.sub line 34: water-use set-up: HRU 3: the shallow "
            "aquifer withdrawal of month 8, 3e+38 x 10^4 m3/day, times the HRU's share of the "
            "subbasin 2 is beyond the range of single precision");
}

}  // namespace
}  // namespace vorn
