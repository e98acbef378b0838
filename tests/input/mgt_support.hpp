#pragma once
// The state that the management-file tests share: sized as the sizing pass sizes
// tests/fixtures/mgt/every_op.mgt, with the plants and chemicals its records name.
#include <filesystem>
#include <memory>
#include <string>

#include "input/readers.hpp"
#include "state/model_state.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing::mgt {

// Sized as the sizing pass sizes every_op.mgt: 2 rotation years (+1), 2 crops (+1), 2
// operations (+1), 1 grazing and 1 harvest (+1); pesticides 2 and 3 in use (+1).
inline std::unique_ptr<ModelState> schedule_state() {
  auto s = sized_state(
      [](Dimensions& d) {
        d.max_subbasins = d.max_hrus = d.max_reaches = 3;
        d.max_hyd_storage = d.max_command_lines = 8;
        d.max_crop_db = d.max_tillage_db = d.max_urban_db = 2;
        d.max_fertilizer_db = 5;
        d.max_pesticide_db = d.max_pesticides_used = 3;
        d.max_soil_layers = 4;
        d.max_rotation_years = d.max_crops_per_year = d.max_ops_per_year = 3;
        d.max_grazings_per_year = d.max_harvests_per_year = 2;
      },
      {2, 3});
  s->crop_entry_status.allocate(2);
  s->crop_entry_status.fill(kCropUsable);
  s->crop_yield_n_frac(1) = 0.014f;  // a grain: N target = yield N x RUE x 350
  s->crop_rue(1) = 39.0f;
  s->crop_harvest_index(1) = 0.5f;
  s->crop_yield_n_frac(2) = 0.065f;  // harvest index >= 1: x 1000
  s->crop_rue(2) = 25.0f;
  s->crop_harvest_index(2) = 1.25f;
  s->till_name(1) = "ZEROTILL";
  s->till_name(2) = "FLDCULTV";
  s->fert_name(1) = "Elem-N";
  s->fert_name(3) = "Anh-NH3";
  s->fert_name(5) = "Beef-Fr";
  s->pest_name(2) = "S-Metolachlor";
  s->pest_name(3) = "Glyphosate";
  return s;
}

// Copies tests/fixtures/mgt/<name> into the current directory (a TempBasinDir).
inline void copy_mgt_fixture(const std::string& name) {
  std::filesystem::copy_file(fixture_path("mgt", name), name,
                             std::filesystem::copy_options::overwrite_existing);
}

// Reads the management file `name` of the current directory for HRU hru, as the subbasin
// reader hands it over on unit 109.
inline void read_mgt_file(ModelState& s, const std::string& name, integer hru) {
  s.units.open_read(109, name);
  s.current_hru = hru;
  readmgt(s);
}

// The management file `name` of the current directory read for HRU hru of a fresh
// schedule_state, with input.std open.
inline std::unique_ptr<ModelState> read_mgt(const std::string& name, integer hru = 2) {
  auto s = schedule_state();
  open_input_std(*s);
  read_mgt_file(*s, name, hru);
  return s;
}

}  // namespace vorn::testing::mgt
