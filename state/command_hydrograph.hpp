#pragma once
// The command table, one entry per line of the watershed configuration file in file order (the
// closing code-0 line included), and the hydrograph store by storage location. A transfer line adds
// a line but no location, so the command table takes the larger of the line count and the location
// count.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct CommandHydrographArrays {
  // Area draining to the location, km2
  Array1<real> hyd_drainage_area{"hyd_drainage_area"};
  // Command code of the line (0 to 16); the first line with code 0 ends the table
  Array1<integer> cmd_tab_code{"cmd_tab_code"};
  // Hydrograph storage location that the command writes; for a transfer line the source type (1
  // reach, 2 reservoir)
  Array1<integer> cmd_tab_hyd_out{"cmd_tab_hyd_out"};
  // First integer argument: the subbasin, reach, reservoir, record file, save file or point-file
  // number, or for addh the first location added
  Array1<integer> cmd_tab_arg1{"cmd_tab_arg1"};
  // Second integer argument: the inflow location of route, routres and save, or for addh the second
  // location added
  Array1<integer> cmd_tab_arg2{"cmd_tab_arg2"};
  // Third integer argument
  Array1<integer> cmd_tab_arg3{"cmd_tab_arg3"};
  // Fourth integer argument, the last field of the line: the GIS code of a subbasin line, the
  // amount rule of a transfer line
  Array1<integer> cmd_tab_arg4{"cmd_tab_arg4"};
  // Name of the constant-load record file of the reccnst line that writes the location, as written
  // in the configuration file, from its first character up to and including its first ".", cut to
  // 10 characters; all spaces when the name has no "."
  Array1<FixedText<10>> hyd_reccnst_name{"hyd_reccnst_name"};
  // Name of the monthly record file of the recmon line that writes the location, formed in the same
  // way
  Array1<FixedText<10>> hyd_recmon_name{"hyd_recmon_name"};
  // Real argument of the line: for route the fraction of the inflow removed, for structure the
  // aeration ratio, for transfer the amount
  Array1<real> cmd_tab_real_arg{"cmd_tab_real_arg"};
  // GIS code (cmd_tab_arg4) of the subbasin line that writes the location; 0 for the other
  // locations
  Array1<integer> hyd_gis_code{"hyd_gis_code"};
  // Totals over the run of the values written into the location: slots 1 to 6 sum hyd_record slots
  // 2 to 7 (water, sediment, organic nitrogen, organic phosphorus, nitrate, soluble phosphorus),
  // slot 7 sums slot 11 (soluble pesticide); added after the subbasin, route, routres, addh,
  // rechour, recmon, recyear, recday and reccnst commands
  Array2<real> hyd_run_sums{"hyd_run_sums"};
  // Daily hydrograph store: one hyd_record per location
  Array2<real> hyd_day{"hyd_day"};
  // Hourly hydrograph store: one hyd_record per location and hour of the day (water per hour in
  // slot 2); the commands fill and route it when rain_runoff_route_opt is 3 or more, the rechour
  // command whatever the option
  Array3<real> hyd_hour{"hyd_hour"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  CommandHydrographArrays();
  ~CommandHydrographArrays();

  void allocate_command_hydrograph(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_command_hydrograph(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_command_hydrograph(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.hyd_drainage_area);
    f(self.cmd_tab_code);
    f(self.cmd_tab_hyd_out);
    f(self.cmd_tab_arg1);
    f(self.cmd_tab_arg2);
    f(self.cmd_tab_arg3);
    f(self.cmd_tab_arg4);
    f(self.hyd_reccnst_name);
    f(self.hyd_recmon_name);
    f(self.cmd_tab_real_arg);
    f(self.hyd_gis_code);
    f(self.hyd_run_sums);
    f(self.hyd_day);
    f(self.hyd_hour);
  }
};

}  // namespace vorn
