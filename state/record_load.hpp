#pragma once
// Load tables of the constant (reccnst), yearly (recyear) and monthly (recmon) record commands,
// read once at start-up: one table per routed constituent, by record input, year index and calendar
// month.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct RecordLoadArrays {
  // Water, daily load for the whole run; m3 per day (hyd_record slot 2)
  Array1<real> reccnst_flow{"reccnst_flow"};
  // Sediment, daily load for the whole run; t per day (hyd_record slot 3)
  Array1<real> reccnst_sed{"reccnst_sed"};
  // Organic N, daily load for the whole run; kg per day (hyd_record slot 4)
  Array1<real> reccnst_orgn{"reccnst_orgn"};
  // Organic P, daily load for the whole run; kg per day (hyd_record slot 5)
  Array1<real> reccnst_orgp{"reccnst_orgp"};
  // Nitrate N, daily load for the whole run; kg per day (hyd_record slot 6)
  Array1<real> reccnst_no3{"reccnst_no3"};
  // Soluble mineral P, daily load for the whole run; kg per day (hyd_record slot 7)
  Array1<real> reccnst_minp{"reccnst_minp"};
  // Ammonium N, daily load for the whole run; kg per day (hyd_record slot 14)
  Array1<real> reccnst_nh4{"reccnst_nh4"};
  // Nitrite N, daily load for the whole run; kg per day (hyd_record slot 15)
  Array1<real> reccnst_no2{"reccnst_no2"};
  // Persistent bacteria, daily load for the whole run, in the unit of hyd_record slot 18
  Array1<real> reccnst_bact_p{"reccnst_bact_p"};
  // Less-persistent bacteria, daily load for the whole run, in the unit of hyd_record slot 19
  Array1<real> reccnst_bact_lp{"reccnst_bact_lp"};
  // Conservative metal 1, daily load for the whole run; kg per day (hyd_record slot 20)
  Array1<real> reccnst_metal1{"reccnst_metal1"};
  // Conservative metal 2, daily load for the whole run; kg per day (hyd_record slot 21)
  Array1<real> reccnst_metal2{"reccnst_metal2"};
  // Conservative metal 3, daily load for the whole run; kg per day (hyd_record slot 22)
  Array1<real> reccnst_metal3{"reccnst_metal3"};
  // Chlorophyll-a, daily load for the whole run; kg per day (hyd_record slot 13)
  Array1<real> reccnst_chla{"reccnst_chla"};
  // Dissolved oxygen, daily load for the whole run; kg per day (hyd_record slot 17)
  Array1<real> reccnst_do{"reccnst_do"};
  // CBOD, daily load for the whole run; kg per day (hyd_record slot 16)
  Array1<real> reccnst_cbod{"reccnst_cbod"};
  // Soluble pesticide, daily load for the whole run; mg per day (hyd_record slot 11)
  Array1<real> reccnst_solpst{"reccnst_solpst"};
  // Sorbed pesticide, daily load for the whole run; mg per day (hyd_record slot 12)
  Array1<real> reccnst_sorpst{"reccnst_sorpst"};
  // Water, average daily load of each year; m3 per day (hyd_record slot 2)
  Array2<real> recyear_flow{"recyear_flow"};
  // Sediment, average daily load of each year; t per day (hyd_record slot 3)
  Array2<real> recyear_sed{"recyear_sed"};
  // Organic N, average daily load of each year; kg per day (hyd_record slot 4)
  Array2<real> recyear_orgn{"recyear_orgn"};
  // Organic P, average daily load of each year; kg per day (hyd_record slot 5)
  Array2<real> recyear_orgp{"recyear_orgp"};
  // Nitrate N, average daily load of each year; kg per day (hyd_record slot 6)
  Array2<real> recyear_no3{"recyear_no3"};
  // Soluble mineral P, average daily load of each year; kg per day (hyd_record slot 7)
  Array2<real> recyear_minp{"recyear_minp"};
  // Ammonium N, average daily load of each year; kg per day (hyd_record slot 14)
  Array2<real> recyear_nh4{"recyear_nh4"};
  // Nitrite N, average daily load of each year; kg per day (hyd_record slot 15)
  Array2<real> recyear_no2{"recyear_no2"};
  // Persistent bacteria, average daily load of each year, in the unit of hyd_record slot 18
  Array2<real> recyear_bact_p{"recyear_bact_p"};
  // Less-persistent bacteria, average daily load of each year, in the unit of hyd_record slot 19
  Array2<real> recyear_bact_lp{"recyear_bact_lp"};
  // Conservative metal 1, average daily load of each year; kg per day (hyd_record slot 20)
  Array2<real> recyear_metal1{"recyear_metal1"};
  // Conservative metal 2, average daily load of each year; kg per day (hyd_record slot 21)
  Array2<real> recyear_metal2{"recyear_metal2"};
  // Conservative metal 3, average daily load of each year; kg per day (hyd_record slot 22)
  Array2<real> recyear_metal3{"recyear_metal3"};
  // Chlorophyll-a, average daily load of each year; kg per day (hyd_record slot 13)
  Array2<real> recyear_chla{"recyear_chla"};
  // Dissolved oxygen, average daily load of each year; kg per day (hyd_record slot 17)
  Array2<real> recyear_do{"recyear_do"};
  // CBOD, average daily load of each year; kg per day (hyd_record slot 16)
  Array2<real> recyear_cbod{"recyear_cbod"};
  // Soluble pesticide, average daily load of each year; mg per day (hyd_record slot 11)
  Array2<real> recyear_solpst{"recyear_solpst"};
  // Sorbed pesticide, average daily load of each year; mg per day (hyd_record slot 12)
  Array2<real> recyear_sorpst{"recyear_sorpst"};
  // Water, average daily load of each month of each year; m3 per day (hyd_record slot 2)
  Array3<real> recmon_flow{"recmon_flow"};
  // Sediment, average daily load of each month of each year; t per day (hyd_record slot 3)
  Array3<real> recmon_sed{"recmon_sed"};
  // Organic N, average daily load of each month of each year; kg per day (hyd_record slot 4)
  Array3<real> recmon_orgn{"recmon_orgn"};
  // Organic P, average daily load of each month of each year; kg per day (hyd_record slot 5)
  Array3<real> recmon_orgp{"recmon_orgp"};
  // Nitrate N, average daily load of each month of each year; kg per day (hyd_record slot 6)
  Array3<real> recmon_no3{"recmon_no3"};
  // Soluble mineral P, average daily load of each month of each year; kg per day (hyd_record slot
  // 7)
  Array3<real> recmon_minp{"recmon_minp"};
  // Ammonium N, average daily load of each month of each year; kg per day (hyd_record slot 14)
  Array3<real> recmon_nh4{"recmon_nh4"};
  // Nitrite N, average daily load of each month of each year; kg per day (hyd_record slot 15)
  Array3<real> recmon_no2{"recmon_no2"};
  // Persistent bacteria, average daily load of each month of each year, in the unit of hyd_record
  // slot 18
  Array3<real> recmon_bact_p{"recmon_bact_p"};
  // Less-persistent bacteria, average daily load of each month of each year, in the unit of
  // hyd_record slot 19
  Array3<real> recmon_bact_lp{"recmon_bact_lp"};
  // Conservative metal 1, average daily load of each month of each year; kg per day (hyd_record
  // slot 20)
  Array3<real> recmon_metal1{"recmon_metal1"};
  // Conservative metal 2, average daily load of each month of each year; kg per day (hyd_record
  // slot 21)
  Array3<real> recmon_metal2{"recmon_metal2"};
  // Conservative metal 3, average daily load of each month of each year; kg per day (hyd_record
  // slot 22)
  Array3<real> recmon_metal3{"recmon_metal3"};
  // Chlorophyll-a, average daily load of each month of each year; kg per day (hyd_record slot 13)
  Array3<real> recmon_chla{"recmon_chla"};
  // Dissolved oxygen, average daily load of each month of each year; kg per day (hyd_record slot
  // 17)
  Array3<real> recmon_do{"recmon_do"};
  // CBOD, average daily load of each month of each year; kg per day (hyd_record slot 16)
  Array3<real> recmon_cbod{"recmon_cbod"};
  // Soluble pesticide, average daily load of each month of each year; mg per day (hyd_record slot
  // 11)
  Array3<real> recmon_solpst{"recmon_solpst"};
  // Sorbed pesticide, average daily load of each month of each year; mg per day (hyd_record slot
  // 12)
  Array3<real> recmon_sorpst{"recmon_sorpst"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  RecordLoadArrays();
  ~RecordLoadArrays();

  void allocate_record_load(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_record_load(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_record_load(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.reccnst_flow);
    f(self.reccnst_sed);
    f(self.reccnst_orgn);
    f(self.reccnst_orgp);
    f(self.reccnst_no3);
    f(self.reccnst_minp);
    f(self.reccnst_nh4);
    f(self.reccnst_no2);
    f(self.reccnst_bact_p);
    f(self.reccnst_bact_lp);
    f(self.reccnst_metal1);
    f(self.reccnst_metal2);
    f(self.reccnst_metal3);
    f(self.reccnst_chla);
    f(self.reccnst_do);
    f(self.reccnst_cbod);
    f(self.reccnst_solpst);
    f(self.reccnst_sorpst);
    f(self.recyear_flow);
    f(self.recyear_sed);
    f(self.recyear_orgn);
    f(self.recyear_orgp);
    f(self.recyear_no3);
    f(self.recyear_minp);
    f(self.recyear_nh4);
    f(self.recyear_no2);
    f(self.recyear_bact_p);
    f(self.recyear_bact_lp);
    f(self.recyear_metal1);
    f(self.recyear_metal2);
    f(self.recyear_metal3);
    f(self.recyear_chla);
    f(self.recyear_do);
    f(self.recyear_cbod);
    f(self.recyear_solpst);
    f(self.recyear_sorpst);
    f(self.recmon_flow);
    f(self.recmon_sed);
    f(self.recmon_orgn);
    f(self.recmon_orgp);
    f(self.recmon_no3);
    f(self.recmon_minp);
    f(self.recmon_nh4);
    f(self.recmon_no2);
    f(self.recmon_bact_p);
    f(self.recmon_bact_lp);
    f(self.recmon_metal1);
    f(self.recmon_metal2);
    f(self.recmon_metal3);
    f(self.recmon_chla);
    f(self.recmon_do);
    f(self.recmon_cbod);
    f(self.recmon_solpst);
    f(self.recmon_sorpst);
  }
};

}  // namespace vorn
