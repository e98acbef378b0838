#include "state/command_hydrograph.hpp"

namespace vorn {

CommandHydrographArrays::CommandHydrographArrays() = default;
CommandHydrographArrays::~CommandHydrographArrays() = default;

void CommandHydrographArrays::allocate_command_hydrograph(const Dimensions& d) {
  // The command-table arrays have an entry for every configuration line.
  hyd_drainage_area.allocate(d.max_hyd_storage);
  cmd_tab_code.allocate(d.command_table_size());
  cmd_tab_hyd_out.allocate(d.command_table_size());
  cmd_tab_arg1.allocate(d.command_table_size());
  cmd_tab_arg2.allocate(d.command_table_size());
  cmd_tab_arg3.allocate(d.command_table_size());
  cmd_tab_arg4.allocate(d.command_table_size());
  hyd_reccnst_name.allocate(d.max_hyd_storage);
  hyd_recmon_name.allocate(d.max_hyd_storage);
  cmd_tab_real_arg.allocate(d.command_table_size());
  hyd_gis_code.allocate(d.max_hyd_storage);
  hyd_run_sums.allocate(7, d.max_hyd_storage);
  hyd_day.allocate(d.hyd_var_count, d.max_hyd_storage);
  hyd_hour.allocate(d.hyd_var_count, d.max_hyd_storage, 24);
}

}  // namespace vorn
