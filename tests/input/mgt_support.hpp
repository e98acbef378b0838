#pragma once
// The state that the management-file tests share: sized as the sizing pass sizes
// tests/fixtures/mgt/every_op.mgt, with the plants and chemicals its records name.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "state/model_state.hpp"

namespace vorn::testing::mgt {

// Sized as the sizing pass sizes every_op.mgt: 2 rotation years (+1), 2 crops (+1), 2
// operations (+1), 1 grazing and 1 harvest (+1); pesticides 2 and 3 in use (+1).
inline std::unique_ptr<ModelState> schedule_state() {
  auto s = std::make_unique<ModelState>();
  s->max_subbasins = 3;
  s->max_hrus = 3;
  s->max_reaches = 3;
  s->max_reservoirs = 1;
  s->max_rechour_inputs = s->max_recmon_inputs = s->max_recyear_inputs = 1;
  s->max_recday_inputs = s->max_reccnst_inputs = 1;
  s->max_hyd_storage = 8;
  s->max_command_lines = 8;
  s->max_crop_db = 2;
  s->max_tillage_db = 2;
  s->max_fertilizer_db = 5;
  s->max_pesticide_db = 3;
  s->max_urban_db = 2;
  s->max_pesticides_used = 3;
  s->max_soil_layers = 4;
  s->max_rotation_years = 3;
  s->max_crops_per_year = 3;
  s->max_ops_per_year = 3;
  s->max_grazings_per_year = 2;
  s->max_harvests_per_year = 2;
  s->max_years = 3;
  s->max_steps_per_day = 1;
  s->max_climate_gauges = 1;
  s->pest_in_use.allocate(3);
  s->pest_in_use(2) = s->pest_in_use(3) = 1;
  allocate_parms(*s);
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
