// The layer codes on a soil as the soil reader leaves it: the layers they name are those of
// the reshaped profile (the 10-mm surface layer, the boundary at the rooting depth), and a
// changed bottom is checked against the layer above it as the reader checks the file's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calibration/calibration.hpp"
#include "input/readers.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::pad;
using testing::right;
using testing::TempBasinDir;

constexpr UnitId kSoilUnit = 107;

std::string layer_line(const std::string& label, const std::vector<std::string>& values) {
  std::string line = pad(label, 27);
  for (const std::string& v : values) line += right(v, 12);
  return line + "\n";
}

// Layers at 300, 600, 1000 and 1500 mm, roots to 800 mm.
std::string soil_text() {
  return " Soil file: test soil\n"
         " Soil Name: CLARION\n"
         " Soil Hydrologic Group: B\n" +
         pad(" Maximum rooting depth(mm)", 28) + right("800.00", 12) + "\n" +
         " Porosity fraction from which anions are excluded: 0.500\n"
         " Crack volume potential of soil: 0.020\n"
         " Texture and layer properties:\n" +
         layer_line(" Depth                [mm]:", {"300.00", "600.00", "1000.00", "1500.00"}) +
         layer_line(" Bulk Density Moist [g/cc]:", {"1.30", "1.40", "1.50", "1.60"}) +
         layer_line(" Ave. AW Incl. Rock Frag  :", {"0.19", "0.17", "0.15", "0.13"}) +
         layer_line(" Ksat. (est.)      [mm/hr]:", {"32.00", "20.00", "11.00", "5.00"}) +
         layer_line(" Organic Carbon [weight %]:", {"2.00", "0.70", "0.20", "0.10"}) +
         layer_line(" Clay           [weight %]:", {"22.00", "26.00", "20.00", "18.00"}) +
         layer_line(" Silt           [weight %]:", {"38.00"}) +
         layer_line(" Sand           [weight %]:", {"40.00"}) +
         layer_line(" Rock Fragments   [vol. %]:", {"2.00"}) +
         layer_line(" Soil Albedo (Moist)      :", {"0.12"}) +
         layer_line(" Erosion K                :", {"0.24"});
}

ParameterEntry entry(integer code, integer method, int line) {
  ParameterEntry e;
  e.code = code;
  e.method = method;
  e.unit_count = 1;
  e.units = {1};
  e.name = "P" + std::to_string(code);
  e.file = "changepar.dat";
  e.line = line;
  return e;
}

class ChangeparOnReadSoil : public ::testing::Test {
 protected:
  void SetUp() override {
    s_ = testing::sized_state([](Dimensions& d) {
      d.max_subbasins = d.max_reaches = d.max_hrus = 1;
      d.max_soil_layers = 6;  // four layers of the file and room for two more
      d.max_rotation_years = d.max_crops_per_year = 1;
      testing::operation_slots(d, 1);
    });
    testing::open_input_std(*s_);
    dir_.write("s.sol", soil_text());
    s_->current_hru = 1;
    s_->units.open_read(kSoilUnit, "s.sol");
    readsol(*s_);  // no rotation: the roots of the soil, 800 mm
  }

  TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(ChangeparOnReadSoil, LayerCodesNameLayersOfTheReshapedProfile) {
  ModelState& s = *s_;
  // 10 mm on top of the 300 mm layer, and the 600-1000 mm layer split at 800 mm.
  ASSERT_EQ(s.hru_layer_count(1), 6);
  const float depths[] = {10.0f, 300.0f, 600.0f, 800.0f, 1000.0f, 1500.0f};
  for (integer k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(s.sol_depth(k, 1), depths[k - 1]) << k;
  // The changes below name layers of this profile.
  ASSERT_FALSE(HasFailure());

  const std::vector<ParameterEntry> entries = {entry(101, 1, 2), entry(402, 2, 3), entry(503, 1, 4),
                                               entry(603, 1, 5)};
  const double set[] = {50.0, 50.0, 0.3, 0.25};
  changepar(s, set, entries);
  check_changed_layers(s, entries);
  // The surface layer's conductivity, not that of the file's first layer (the same 32 mm/h
  // in the layer below it); the root boundary deepened by 50 mm; the lower part of the split
  // layer (its upper part keeps 0.15) and the file's fourth layer, now the sixth.
  EXPECT_FLOAT_EQ(s.sol_ksat(1, 1), 50.0f);
  EXPECT_FLOAT_EQ(s.sol_ksat(2, 1), 32.0f);
  EXPECT_FLOAT_EQ(s.sol_depth(4, 1), 850.0f);
  EXPECT_FLOAT_EQ(s.sol_depth(3, 1), 600.0f);
  EXPECT_FLOAT_EQ(s.sol_awc(5, 1), 0.3f);
  EXPECT_FLOAT_EQ(s.sol_awc(4, 1), 0.15f);
  EXPECT_FLOAT_EQ(s.sol_awc(6, 1), 0.25f);
  EXPECT_EQ(testing::input_std_text(s), "");

  // The root boundary raised to 500 mm lies above the 600 mm bottom of layer 3.
  const std::vector<ParameterEntry> raise = {entry(402, 1, 7)};
  const double to_500[] = {500.0};
  changepar(s, to_500, raise);
  EXPECT_EQ(testing::fatal_message([&] { check_changed_layers(s, raise); }),
            "changepar.dat line 7: parameter P402 (code 402) leaves the bottom of soil layer 4 of "
            "HRU 1 at 500 mm, above that of layer 3 at 600 mm: the layer would have a negative "
            "thickness");
}

}  // namespace
}  // namespace vorn
