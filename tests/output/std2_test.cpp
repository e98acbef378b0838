// The subbasin, HRU and channel tables of the input summary and the initial channel
// dimensions of chan.deg, against lines written by hand from their layouts; and the plant
// code that the HRU tables print.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "output/crop_code.hpp"
#include "output/output.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::file_lines;
using testing::TempBasinDir;
using Lines = std::vector<std::string>;

std::string blanks(std::size_t n) { return std::string(n, ' '); }
// Must stay above kHruTables, which is built from it: both are set up at program start, in the
// order of their definitions.
const std::string kT10 = blanks(9);

// Covers both lookups: crop_code by plant number, and hru_crop_code, which first finds the plant
// in the HRU's current rotation year and crop slot. Either one falls back to "NOCR" when an index
// is out of range.
TEST(CropCode, PlantNumbersOutsideThePlantTablePrintNocr) {
  auto sp = testing::sized_state([](Dimensions& d) {
    d.max_crop_db = 300;  // the plant table grows past its 250 entries with the database
    d.max_hrus = 4;
    d.max_rotation_years = 2;
    d.max_crops_per_year = 3;
  });
  ModelState& s = *sp;
  s.crop_name(1) = "AGRL";
  s.crop_name(300) = "LAST";
  // Plants 1 and 300 are the two ends of the table and 0 and 301 the first numbers outside it.
  // Plant 2 lies inside but was given no name, so its four blanks are expected and not "NOCR".
  const struct {
    integer plant;
    const char* code;
  } plants[] = {{1, "AGRL"}, {300, "LAST"}, {2, "    "}, {0, "NOCR"}, {-1, "NOCR"}, {301, "NOCR"}};
  for (const auto& p : plants) EXPECT_EQ(crop_code(s, p.plant), p.code) << p.plant;

  // The HRU's current slot: rotation year 2, crop 3 of HRU 1; slots beyond the schedule.
  s.sched_plant_code(2, 3, 1) = 300;
  // The schedule is indexed by rotation year, crop slot and HRU, so this is year 1, slot 1 of HRU
  // 2: a valid slot without a plant.
  s.sched_plant_code(1, 1, 2) = 0;
  // With 2 rotation years and 3 crops a year, the last three rows leave the schedule in turn: year
  // 0, slot 4 and year 3. HRU 3 appears twice, which works because the loop sets its year and slot
  // again before each check.
  const struct {
    integer hru, year, slot;
    const char* code;
  } hrus[] = {{1, 2, 3, "LAST"},
              {2, 1, 1, "NOCR"},
              {3, 0, 1, "NOCR"},
              {4, 1, 4, "NOCR"},
              {3, 3, 1, "NOCR"}};
  for (const auto& h : hrus) {
    s.hru_rot_year(h.hru) = h.year;
    s.hru_crop_index(h.hru) = h.slot;
    EXPECT_EQ(hru_crop_code(s, h.hru), h.code) << h.hru;
  }
  // One past the 4 HRUs of this state: the HRU number itself is checked before its year and slot
  // are looked up.
  EXPECT_EQ(hru_crop_code(s, 5), "NOCR");
}

// Two subbasins: subbasin 1 with HRUs 1 to 3, subbasin 2 without HRUs. Values chosen so that
// every printed digit can be worked out by hand.
class InputSummaryTables : public ::testing::Test {
 protected:
  // Fills the state with everything the tables print. Each test then changes the routing method or
  // the reach count before calling run_std2.
  InputSummaryTables() {
    s_ = testing::sized_state([](Dimensions& d) {
      // One more than the two subbasins and reaches in use.
      // AReachCountBeyondTheTablesStopsAtTheirEnd relies on this 3 as the number of reaches that
      // the tables hold.
      d.max_subbasins = d.max_reaches = 3;
      d.max_hrus = 3;
      d.max_crop_db = 3;
      d.max_rotation_years = d.max_crops_per_year = 2;
    });
    ModelState& s = *s_;
    s.subbasin_count = 2;
    s.hru_count = 3;
    s.reach_count = 2;
    s.crop_name(2) = "CORN";

    s.sub_latitude(1) = 42.06f;
    s.sub_elevation(1) = 335.0f;
    s.sub_hru_count(1) = 3;
    s.sub_first_hru(1) = 1;
    // An elevation band with a share above zero gives subbasin 1 its mark under Elevbnds; subbasin
    // 2 has none and its column stays blank.
    s.sub_band_frac(1, 1) = 0.25f;
    s.sub_latitude(2) = -3.5f;
    s.sub_elevation(2) = 1200.5f;
    // A subbasin without HRUs still gets its row, with 0 under #HRUs, no marks and a tributary
    // length of 0.00.
    s.sub_hru_count(2) = 0;
    s.sub_first_hru(2) = 0;  // no HRU

    for (integer j = 1; j <= 3; ++j) {
      s.hru_subbasin(j) = 1;
      s.hru_rot_year(j) = 1;
      s.hru_crop_index(j) = 1;
    }
    s.sched_plant_code(1, 1, 1) = 2;    // CORN
    s.sched_plant_code(1, 1, 2) = 0;    // no plant
    s.sched_plant_code(1, 1, 3) = 251;  // beyond the plant table

    // The arrays below hold one value per HRU, in HRU order, and the loop after them copies them
    // into the state.
    const real area[] = {1012.0f, 506.0f, 322.0f};
    const real slope[] = {0.09f, 0.025f, 0.0f};
    const real slope_length[] = {30.5f, 91.5f, 9.0f};
    const real overland_n[] = {0.4f, 0.15f, 0.01f};
    const real cn1[] = {60.0f, 52.5f, 98.0f}, cn2[] = {77.0f, 71.0f, 99.0f};
    const real cn3[] = {89.5f, 85.0f, 100.0f};
    const real tconc[] = {1.234f, 0.5f, 12.0f};
    const real esco[] = {0.95f, 0.75f, 1.0f}, epco[] = {1.0f, 0.5f, 0.0f};
    // The second name is longer than its columns: the CN table shows its first 8 characters,
    // "NICOLLET", and table 2 its first 16, "NICOLLET CLAY LO".
    const char* soil[] = {"FAYETTE", "NICOLLET CLAY LOAM", "WATER"};
    const char* group[] = {"B", "C", "D"};
    // Field capacity is expected twice: as 250.5 in the CN table and as 250.500 under ProfileAWC
    // in table 2.
    const real wp[] = {120.0f, 95.5f, 0.0f}, fc[] = {250.5f, 210.0f, 0.0f};
    const real sat[] = {400.0f, 380.5f, 0.0f}, water[] = {180.25f, 105.0f, 0.0f};
    const real root[] = {1520.0f, 2000.0f, 0.0f}, albedo[] = {0.13f, 0.01f, 0.23f};
    const real usle_k[] = {0.28f, 0.24f, 0.0f}, usle_p[] = {1.0f, 0.5f, 1.0f};
    const real usle_ls[] = {1.25f, 0.5f, 0.0f}, biomix[] = {0.2f, 0.0f, 1.0f};
    const real gw_delay[] = {31.0f, 60.0f, 0.0f}, gw_alpha[] = {0.048f, 1.0f, 0.0f};
    const real gwq_min[] = {500.0f, 0.0f, 1.5f}, revap[] = {0.1f, 0.2f, 0.02f};
    const real revap_min[] = {750.0f, 1.0f, 0.0f}, deep[] = {0.05f, 0.0f, 1.0f};
    const real no3[] = {0.0f, 2.5f, 0.0f}, solp[] = {0.02f, 0.0f, 0.5f};
    for (integer j = 1; j <= 3; ++j) {
      // The state arrays count from 1 and the C arrays from 0.
      const std::size_t i = static_cast<std::size_t>(j - 1);
      s.hru_area_ha(j) = area[i];
      s.hru_slope(j) = slope[i];
      s.hru_slope_length(j) = slope_length[i];
      s.hru_overland_n(j) = overland_n[i];
      s.hru_cn1(j) = cn1[i];
      s.hru_cn2(j) = cn2[i];
      s.hru_cn3(j) = cn3[i];
      s.hru_tconc(j) = tconc[i];
      s.hru_soil_evap_comp(j) = esco[i];
      s.hru_plant_uptake_comp(j) = epco[i];
      s.hru_soil_name(j) = soil[i];
      s.hru_soil_hyd_group(j) = group[i];
      s.hru_soil_wp(j) = wp[i];
      s.hru_soil_fc(j) = fc[i];
      s.hru_soil_sat(j) = sat[i];
      s.hru_soil_water(j) = water[i];
      s.hru_root_depth_max(j) = root[i];
      s.hru_soil_albedo(j) = albedo[i];
      s.hru_usle_k(j) = usle_k[i];
      s.hru_usle_p(j) = usle_p[i];
      s.hru_usle_ls(j) = usle_ls[i];
      s.hru_biomix_eff(j) = biomix[i];
      s.hru_gw_delay(j) = gw_delay[i];
      s.hru_gw_alpha(j) = gw_alpha[i];
      s.hru_gwq_min(j) = gwq_min[i];
      s.hru_revap_coef(j) = revap[i];
      s.hru_revap_min(j) = revap_min[i];
      s.hru_deep_perc_frac(j) = deep[i];
      s.hru_gw_no3_conc(j) = no3[i];
      s.hru_gw_solp_conc(j) = solp[i];
    }
    // Ponds and wetlands by the first HRU only: HRU 2's wetland does not mark subbasin 1.
    s.pnd_drain_frac(1) = 0.3f;
    s.wet_drain_frac(2) = 0.5f;
    s.hru_urban_method(2) = 1;
    // The irrigation mark is held as text in the state, unlike the other marks of table 3, which
    // follow from numbers.
    s.hru_irr_mark(3) = "x";
    s.hru_drain_depth(1) = 1000.0f;
    s.hru_pothole_hru(1) = 3;  // HRU 1 drains into the pothole HRU 3
    // The pothole mark goes to the HRU that names itself. HRU 3 gets it, while HRU 1, which names
    // HRU 3, stays unmarked.
    s.hru_pothole_hru(3) = 3;
    s.hru_has_pesticide(2) = 1;

    // Tributary 4.8 km long, HRU 1 holding half of the subbasin and as much of the length.
    s.hru_sub_area_frac(1) = 0.5f;
    // The expected tributary length is this value divided by the HRU's share of the subbasin: 2.4
    // / 0.5 = 4.80 km.
    s.hru_trib_ch_length(1) = 2.4f;
    const real trib_slope[] = {0.012f, 0.02f}, trib_width[] = {3.2f, 2.0f};
    const real trib_cond[] = {0.5f, 0.25f}, trib_n[] = {0.05f, 0.1f};
    const real main_length[] = {7.2f, 3.5f}, main_slope[] = {0.004f, 0.006f};
    // Digits are chosen to tell the two files apart: width 7.404 and depth 0.417 are rounded to
    // 7.40 and 0.42 in input.std but keep four decimals, 7.4040 and 0.4170, in chan.deg.
    const real main_width[] = {7.404f, 12.5f}, main_depth[] = {0.417f, 1.25f};
    const real main_cond[] = {1.0f, 0.0f}, main_n[] = {0.04f, 0.035f};
    const real k_bankfull[] = {4.0f, 2.0f}, k_low[] = {8.0f, 6.0f};
    for (integer i = 1; i <= 2; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      // The first index of the channel arrays picks the channel: 1 is the tributary and 2 the main
      // channel. Length and depth of the main channel have arrays without that index.
      s.ch_slope(1, i) = trib_slope[k];
      s.ch_width(1, i) = trib_width[k];
      s.ch_hyd_cond(1, i) = trib_cond[k];
      s.ch_manning_n(1, i) = trib_n[k];
      s.ch_length(i) = main_length[k];
      s.ch_slope(2, i) = main_slope[k];
      s.ch_width(2, i) = main_width[k];
      s.ch_depth(i) = main_depth[k];
      s.ch_hyd_cond(2, i) = main_cond[k];
      s.ch_manning_n(2, i) = main_n[k];
      // Rows 10 and 13 of the geometry table are the two terms of MSK_K, weighted by the
      // coefficients set after this loop.
      s.ch_geom_table(10, i) = k_bankfull[k];
      s.ch_geom_table(13, i) = k_low[k];
    }
    s.bsn_msk_co1 = 0.75f;
    s.bsn_msk_co2 = 0.25f;
  }

  // Runs std2 alone and returns the lines of input.std. Since std1 isn't called, neither file has
  // its headings, and chan.deg starts with reach 1. Tests must call this before they read
  // chan.deg.
  Lines run_std2() {
    open_output_files(*s_);
    std2(*s_);
    s_->units.close_all();
    return file_lines("input.std");
  }

  // Declared before s_, so the directory is set up before the state and, as members are destroyed
  // in reverse order, outlives it.
  TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

// The part of input.std that is the same for both routing methods; each test appends its channel
// table. Lines are compared exactly, so the trailing blanks of rows without marks count. HRUs 2
// and 3 show "NOCR" because their plant numbers, 0 and 251, name no plant.
const Lines kHruTables = {
    "",
    kT10 + "Subbasin Input Summary:",
    kT10 + " Sub Latitude  Elev(m) #HRUs Ponds Elevbnds Wetlnd",
    kT10 + "   1    42.06   335.00     3   x      x        ",
    kT10 + "   2    -3.50  1200.50     0                   ",
    "",
    kT10 + "HRU Input Summary Table 1:",
    kT10 + " Sub   HRU   Area(ha) Slope SlpLgth(m) Ovrlnd_N CondII_CN TimeConc(hr) ESCO EPCO",
    kT10 + "   1     1    1012.00 0.090      30.50    0.400     77.00        1.234 0.95 1.00",
    kT10 + "   1     2     506.00 0.025      91.50    0.150     71.00        0.500 0.75 0.50",
    kT10 + "   1     3     322.00 0.000       9.00    0.010     99.00       12.000 1.00 0.00",
    "",
    kT10 + "HRU CN Input Summary Table:",
    kT10 +
        " Sub   HRU   Area(ha)  LULC      Soil    CN1    CN2    CN3  Wilting Point (mm H2O)"
        "  Field Capacity (mm H2O)  Saturation (mm H2O)",
    kT10 + "   1     1    1012.00  CORN  FAYETTE    60.0   77.0   89.5" + blanks(18) + " 120.0" +
        blanks(19) + " 250.5" + blanks(15) + " 400.0",
    kT10 + "   1     2     506.00  NOCR  NICOLLET   52.5   71.0   85.0" + blanks(18) + "  95.5" +
        blanks(19) + " 210.0" + blanks(15) + " 380.5",
    kT10 + "   1     3     322.00  NOCR  WATER      98.0   99.0  100.0" + blanks(18) + "   0.0" +
        blanks(19) + "   0.0" + blanks(15) + "   0.0",
    "",
    kT10 + "HRU Input Summary Table 2:",
    kT10 +
        " Sub   HRU   Area(ha)         SoilName Hydgrp MaxRtDpth(mm) Albedo USLE_K USLE_P"
        " USLE_LS ProfileAWC(mm) IniSoilH2O(mm)",
    kT10 +
        "   1     1    1012.00 FAYETTE            B          1520.00   0.13   0.28   1.00"
        "    1.25    250.500        180.250",
    kT10 +
        "   1     2     506.00 NICOLLET CLAY LO   C          2000.00   0.01   0.24   0.50"
        "    0.50    210.000        105.000",
    kT10 +
        "   1     3     322.00 WATER              D             0.00   0.23   0.00   1.00"
        "    0.00      0.000          0.000",
    "",
    kT10 + "HRU Input Summary Table 3:",
    kT10 + " Sub   HRU   Area(ha) Urban Irrig DrainTiles Pothole Pstcide Biomix",
    // Marks at columns 34 (urban), 40 (irrigation), 49 (drains), 58 (pothole), 65 (pesticide).
    kT10 + "   1     1    1012.00" + blanks(18) + "x" + blanks(21) + "  0.20",
    kT10 + "   1     2     506.00" + blanks(3) + "x" + blanks(30) + "x" + blanks(5) + "  0.00",
    kT10 + "   1     3     322.00" + blanks(9) + "x" + blanks(17) + "x" + blanks(12) + "  1.00",
    "",
    kT10 + "HRU Input Summary Table 4 (Groundwater):",
    kT10 +
        " Sub   HRU   Area(ha) GWdelay(days), GWalpha(days) GWQmin(mm) GWrevap Revapmin(mm)"
        " Deepfr NO3(ppm) SolP(ppm)",
    kT10 +
        "   1     1    1012.00        31.000         0.048    500.000   0.100      750.000"
        "  0.050    0.000     0.020",
    kT10 +
        "   1     2     506.00        60.000         1.000      0.000   0.200        1.000"
        "  0.000    2.500     0.000",
    kT10 +
        "   1     3     322.00         0.000         0.000      1.500   0.020        0.000"
        "  1.000    0.000     0.500",
    "",
    kT10 + "Tributary/Main Channel Characteristics",
};

// Routing method 1 widens the channel table by the MSK_K column, both in the two heading lines and
// in each row.
TEST_F(InputSummaryTables, MuskingumRoutingAddsTheStorageConstant) {
  s_->routing_method = 1;
  Lines expected = kHruTables;
  for (const std::string& l :
       Lines{kT10 + "     |--------------Tributary--------------------|" +
                 "---------------------Main---------------------------" + "-------|",
             kT10 + " Sub  Length(km) Slope Width(m) Cond(mm/hr)     N Length(km) Slope Width(m)"
                    " Depth(m) Cond(mm/hr)     N  MSK_K",
             // K = 0.75 x 4 + 0.25 x 8 = 5 h; 0.75 x 2 + 0.25 x 6 = 3 h.
             kT10 + "   1        4.80 0.012     3.20      0.5000 0.050       7.20 0.004     7.40"
                    "     0.42      1.0000 0.040  5.000",
             // No HRU: no tributary share to turn back into a length.
             kT10 + "   2        0.00 0.020     2.00      0.2500 0.100       3.50 0.006    12.50"
                    "     1.25      0.0000 0.035  3.000"})
    expected.push_back(l);
  EXPECT_EQ(run_std2(), expected);
  // The columns are reach, depth, width and slope, all of the main channel.
  EXPECT_EQ(file_lines("chan.deg"), (Lines{"   1      0.4170      7.4040      0.0040",
                                           "   2      1.2500     12.5000      0.0060"}));
}

TEST_F(InputSummaryTables, OtherRoutingEndsAfterTheMainChannelN) {
  s_->routing_method = 0;
  // The reach count may differ from the subbasin count: chan.deg lists reaches.
  s_->reach_count = 1;
  // Subbasin 2 keeps its row in input.std although one reach is left, since that table runs over
  // the subbasins.
  Lines expected = kHruTables;
  for (const std::string& l :
       Lines{kT10 + "     |--------------Tributary--------------------|"
                    "---------------------Main---------------------------|",
             kT10 + " Sub  Length(km) Slope Width(m) Cond(mm/hr)     N Length(km) Slope Width(m)"
                    " Depth(m) Cond(mm/hr)     N",
             kT10 + "   1        4.80 0.012     3.20      0.5000 0.050       7.20 0.004     7.40"
                    "     0.42      1.0000 0.040",
             kT10 + "   2        0.00 0.020     2.00      0.2500 0.100       3.50 0.006    12.50"
                    "     1.25      0.0000 0.035"})
    expected.push_back(l);
  EXPECT_EQ(run_std2(), expected);
  EXPECT_EQ(file_lines("chan.deg"), (Lines{"   1      0.4170      7.4040      0.0040"}));
}

// Two route commands on one reach count twice: chan.deg stops at the reaches the tables hold.
TEST_F(InputSummaryTables, AReachCountBeyondTheTablesStopsAtTheirEnd) {
  // Five reaches against tables sized for three. The fixture gives reach 3 no values, so the test
  // counts the lines and doesn't compare their text.
  s_->reach_count = 5;
  // Called for the chan.deg it writes; the returned lines of input.std aren't needed here.
  run_std2();
  EXPECT_EQ(file_lines("chan.deg").size(), 3u);
}

}  // namespace
}  // namespace vorn
