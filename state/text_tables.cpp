#include "state/text_tables.hpp"

#include <algorithm>
#include <string>

#include "platform/fatal.hpp"

namespace vorn {

void TextTables::allocate_text_tables(const Dimensions& d) {
  crop_name.allocate(std::max(250, d.max_crop_db));
  fert_name.allocate(std::max(100, d.max_fertilizer_db));
  hru_irr_mark.allocate(std::max(6300, d.max_hrus));
  pest_name.allocate(std::max(300, d.max_pesticide_db));
  till_name.allocate(std::max(550, d.max_tillage_db));
  urb_name.allocate(std::max(50, d.max_urban_db));
  hru_soil_name.allocate(std::max(6300, d.max_hrus));
  hru_soil_hyd_group.allocate(std::max(6300, d.max_hrus));
  precip_file_names.allocate(18);
  temp_file_names.allocate(18);
}

void table_entry_outside(const char* table, std::int64_t extent, std::int64_t number,
                         std::string_view what) {
  fatal(std::string(what) + " " + std::to_string(number) + " is outside the " +
        std::to_string(extent) + " entries of " + table);
}

}  // namespace vorn
