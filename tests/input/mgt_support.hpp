#pragma once
// The state that the management-file tests share: sized as the sizing pass sizes
// tests/fixtures/mgt/every_op.mgt, with the plants and chemicals its records name.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input/readers.hpp"
#include "state/model_state.hpp"
#include "tests/support/database_entries.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing::mgt {

// Sized as the sizing pass sizes every_op.mgt: 2 rotation years (+1), 2 crops (+1), 2
// operations (+1), 1 grazing and 1 harvest (+1); pesticides 2 and 3 in use (+1). The slots of
// every operation kind are as many as max_ops_per_year unless `slots` sets them. The watershed
// configuration's command table holds subbasins 1 to 3, routes of reaches 1 and 2 (reach 3,
// within the tables, has none) and reservoir 1.
inline std::unique_ptr<ModelState> schedule_state(void (*slots)(Dimensions&) = nullptr) {
  auto s = sized_state(
      [slots](Dimensions& d) {
        d.max_subbasins = 4;  // one more than the subbasin commands
        d.max_hrus = d.max_reaches = 3;
        d.max_hyd_storage = d.max_command_lines = 8;
        d.max_crop_db = d.max_tillage_db = d.max_urban_db = 2;
        d.max_fertilizer_db = 5;
        d.max_pesticide_db = d.max_pesticides_used = 3;
        d.max_soil_layers = 4;
        d.max_rotation_years = d.max_crops_per_year = 3;
        operation_slots(d, 3);
        d.max_grazings_per_year = d.max_harvests_per_year = 2;
        if (slots != nullptr) slots(d);
      },
      {2, 3});
  struct Line {
    integer code, arg1;
  };
  integer k = 0;
  for (const Line& c : {Line{1, 1}, Line{1, 2}, Line{1, 3}, Line{2, 1}, Line{2, 2}, Line{3, 1}}) {
    s->cmd_tab_code(++k) = c.code;
    s->cmd_tab_arg1(k) = c.arg1;
  }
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
  for (integer n : {1, 2}) mark_stored(*s, Database::tillage, n);
  for (integer n : {1, 3, 5}) mark_stored(*s, Database::fertiliser, n);
  for (integer n : {2, 3}) mark_stored(*s, Database::pesticide, n);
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
// schedule_state (with the perturbation arrays of calibration method 9), changed first by
// prepare, with input.std open.
inline std::unique_ptr<ModelState> read_mgt(const std::string& name, integer hru = 2,
                                            const std::function<void(ModelState&)>& prepare = {}) {
  auto s = schedule_state();
  s->allocate_cal_perturbation(*s);
  if (prepare) prepare(*s);
  open_input_std(*s);
  read_mgt_file(*s, name, hru);
  return s;
}

// Columns of an operation record's fields: first column and width.
struct MgtField {
  int col, width;
};
inline constexpr MgtField kMonth{2, 2}, kDay{5, 2}, kHuFrac{8, 8}, kCode{17, 2};
inline constexpr MgtField kInt1{20, 4}, kInt2{25, 3}, kInt3{29, 2};
inline constexpr MgtField kReal1{32, 12}, kReal2{45, 6}, kReal3{52, 11}, kReal4{64, 4};
inline constexpr MgtField kReal5{69, 6}, kReal6{76, 5};

// Line `line` of tests/fixtures/mgt/every_op.mgt with the fields given replaced, each text
// right-aligned in its field's columns ("" blanks the field).
inline std::string every_op(int line, const std::vector<std::pair<MgtField, std::string>>& fields) {
  std::ifstream in(std::filesystem::path(VORN_SOURCE_DIR) / "tests/fixtures/mgt/every_op.mgt");
  std::string record;
  for (int k = 0; k < line; ++k) std::getline(in, record);
  record.resize(std::max<std::size_t>(record.size(), 80), ' ');
  for (const auto& [field, text] : fields) {
    const auto first = static_cast<std::size_t>(field.col - 1);
    const auto width = static_cast<std::size_t>(field.width);
    record.replace(first, width, std::string(width - std::min(width, text.size()), ' ') + text);
  }
  while (!record.empty() && record.back() == ' ') record.pop_back();
  return record;
}

}  // namespace vorn::testing::mgt
