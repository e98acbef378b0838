#pragma once
// Reservoirs by reservoir number (the first argument of the routres command): geometry and
// operating rules, water, sediment, nutrient and pesticide state, monthly tables (month,
// reservoir), measured monthly outflows (reservoir, month, year), pass snapshot copies and the
// reservoir output accumulators.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct ReservoirArrays {
  // Coefficient a of the surface-area relation area (ha) = a x volume (m3)^b, fitted through the
  // principal and the emergency spillway points
  Array1<real> res_area_coef{"res_area_coef"};
  // Exponent b of that relation, at most 0.9
  Array1<real> res_area_exp{"res_area_exp"};
  // Chlorophyll-a production coefficient
  Array1<real> res_chla_coef{"res_chla_coef"};
  // Last month of the flood season (target-storage outflow method)
  Array1<integer> res_flood_end_month{"res_flood_end_month"};
  // First month of the flood season; the season may run over the end of the year
  Array1<integer> res_flood_start_month{"res_flood_start_month"};
  // First month of the mid-year nutrient-settling period
  Array1<integer> res_settle_start_month{"res_settle_start_month"};
  // Last month of the mid-year nutrient-settling period
  Array1<integer> res_settle_end_month{"res_settle_end_month"};
  // How the daily outflow is found: 0 spillway rule, 1 measured monthly outflow, 2 target storage,
  // 3 measured daily outflow file
  Array1<integer> res_outflow_method{"res_outflow_method"};
  // Calendar year in which the reservoir begins to operate; before it the inflow passes through
  // unchanged
  Array1<integer> res_start_year{"res_start_year"};
  // Concentration of the routed pesticide in the reservoir water, mg/m3
  Array1<real> res_pst_conc{"res_pst_conc"};
  // Partition coefficient of pesticide between water and suspended sediment, m3/g
  Array1<real> res_pst_partition{"res_pst_partition"};
  // Diffusive mixing velocity of pesticide between water and bed, m/day
  Array1<real> res_pst_mix_vel{"res_pst_mix_vel"};
  // Reaction rate of pesticide in the water, 1/day
  Array1<real> res_pst_react_rate{"res_pst_react_rate"};
  // Resuspension velocity of pesticide from the bed, m/day
  Array1<real> res_pst_resusp_vel{"res_pst_resusp_vel"};
  // Settling velocity of sorbed pesticide, m/day
  Array1<real> res_pst_settle_vel{"res_pst_settle_vel"};
  // Volatilisation mass-transfer coefficient of pesticide, m/day
  Array1<real> res_pst_volat_coef{"res_pst_volat_coef"};
  // Depth of the active bed-sediment layer, m
  Array1<real> res_pst_bed_depth{"res_pst_bed_depth"};
  // Burial velocity of pesticide out of the active bed layer, m/day
  Array1<real> res_pst_burial_vel{"res_pst_burial_vel"};
  // Pesticide concentration in the active bed sediment, mg/m3
  Array1<real> res_pst_bed_conc{"res_pst_bed_conc"};
  // Reaction rate of pesticide in the bed sediment, 1/day
  Array1<real> res_pst_bed_react_rate{"res_pst_bed_react_rate"};
  // Month of res_start_year from which the reservoir operates
  Array1<integer> res_start_month{"res_start_month"};
  // Number of days over which the water above the target storage is released
  Array1<integer> res_target_days{"res_target_days"};
  // Snapshot of res_pst_conc
  Array1<real> res_pst_conc_init{"res_pst_conc_init"};
  // Snapshot of res_pst_bed_conc
  Array1<real> res_pst_bed_conc_init{"res_pst_bed_conc_init"};
  // Snapshot of res_nh4
  Array1<real> res_nh4_init{"res_nh4_init"};
  // Snapshot of res_no2
  Array1<real> res_no2_init{"res_no2_init"};
  // Snapshot of res_no3
  Array1<real> res_no3_init{"res_no3_init"};
  // Snapshot of res_orgn
  Array1<real> res_orgn_init{"res_orgn_init"};
  // Snapshot of res_orgp
  Array1<real> res_orgp_init{"res_orgp_init"};
  // Snapshot of res_sed_conc
  Array1<real> res_sed_conc_init{"res_sed_conc_init"};
  // Snapshot of res_solp
  Array1<real> res_solp_init{"res_solp_init"};
  // Snapshot of res_volume
  Array1<real> res_volume_init{"res_volume_init"};
  // Less-persistent bacteria concentration in the reservoir, used only by the reservoir bacteria
  // routine, which no command calls
  Array1<real> res_bact_lp{"res_bact_lp"};
  // Persistent bacteria concentration in the reservoir, used in the same way
  Array1<real> res_bact_p{"res_bact_p"};
  // Chlorophyll-a held in the reservoir, kg
  Array1<real> res_chla{"res_chla"};
  // Surface area at the emergency spillway, ha; a point of the area fit
  Array1<real> res_area_emerg{"res_area_emerg"};
  // Volume at the emergency spillway, m3
  Array1<real> res_vol_emerg{"res_vol_emerg"};
  // Hydraulic conductivity of the reservoir bottom, mm/h
  Array1<real> res_hyd_cond{"res_hyd_cond"};
  // Ammonium nitrogen held in the reservoir, kg
  Array1<real> res_nh4{"res_nh4"};
  // Nitrite nitrogen held in the reservoir, kg
  Array1<real> res_no2{"res_no2"};
  // Nitrate nitrogen held in the reservoir, kg
  Array1<real> res_no3{"res_no3"};
  // Equilibrium sediment concentration toward which the water settles, t/m3
  Array1<real> res_sed_conc_eq{"res_sed_conc_eq"};
  // Organic nitrogen held in the reservoir, kg
  Array1<real> res_orgn{"res_orgn"};
  // Organic phosphorus held in the reservoir, kg
  Array1<real> res_orgp{"res_orgp"};
  // Surface area at the principal spillway, ha; a point of the area fit
  Array1<real> res_area_princ{"res_area_princ"};
  // Volume at the principal spillway, m3
  Array1<real> res_vol_princ{"res_vol_princ"};
  // Average daily principal-spillway release, m3 per day
  Array1<real> res_release_rate{"res_release_rate"};
  // Secchi-disk depth of the reservoir water, m
  Array1<real> res_secchi_depth{"res_secchi_depth"};
  // Sediment concentration of the reservoir water, t/m3
  Array1<real> res_sed_conc{"res_sed_conc"};
  // Soluble mineral phosphorus held in the reservoir, kg
  Array1<real> res_solp{"res_solp"};
  // Number of the subbasin in which the reservoir lies (its rain, soil water and the HRUs that
  // receive its seepage)
  Array1<integer> res_subbasin{"res_subbasin"};
  // Water stored in the reservoir, m3
  Array1<real> res_volume{"res_volume"};
  // Water-clarity coefficient of the Secchi-depth relation
  Array1<real> res_secchi_coef{"res_secchi_coef"};
  // Share of the sediment concentration above equilibrium that is left after one day, exp(-0.184 x
  // median particle size)
  Array1<real> res_sed_settle_factor{"res_sed_settle_factor"};
  // Share of the day's withdrawal that is added to the outflow
  Array1<real> res_withdrawal_return{"res_withdrawal_return"};
  // Pesticide held in the reservoir water, mg
  Array1<real> res_pst_water_mass{"res_pst_water_mass"};
  // Pesticide held in the active bed sediment, mg
  Array1<real> res_pst_bed_mass{"res_pst_bed_mass"};
  // Nitrogen settling rate, m/day; period 1 = the months res_settle_start_month to
  // res_settle_end_month, period 2 = the other months
  Array2<real> res_n_settle_rate{"res_n_settle_rate"};
  // Phosphorus settling rate, m/day; periods as for nitrogen
  Array2<real> res_p_settle_rate{"res_p_settle_rate"};
  // Largest daily outflow in each month, m3 per day
  Array2<real> res_max_outflow_mon{"res_max_outflow_mon"};
  // Smallest daily outflow in each month, m3 per day
  Array2<real> res_min_outflow_mon{"res_min_outflow_mon"};
  // Target storage in each month (target-storage method), m3
  Array2<real> res_target_vol_mon{"res_target_vol_mon"};
  // Water withdrawn on each day of the month, m3
  Array2<real> res_withdrawal_mon{"res_withdrawal_mon"};
  // Start column of each 12-character value field of the reservoir output records; the heading
  // routine sets it and writes it with the column headings to rsv.dat
  Array1<integer> out_res_headings{"out_res_headings"};
  // Reservoir output summed over the current month; slot k is value k of res_output_record
  Array2<real> out_res_mon{"out_res_mon"};
  // Reservoir output summed over the years after the skip years, divided by the number of years at
  // the end of the run; slots as in out_res_mon
  Array2<real> out_res_aa{"out_res_aa"};
  // Reservoir output summed over the current year; slots as in out_res_mon
  Array2<real> out_res_yr{"out_res_yr"};
  // Basin reservoir budget: 1 evaporation, 2 seepage, 3 rain on the reservoirs, 4 inflow water, 5
  // inflow sediment, 6 outflow water, 7 outflow sediment, each the sum over all reservoirs of
  // out_res_aa slot 17, 18, 19, 20, 3, 21 and 4 respectively; water in mm over the basin area,
  // sediment in t/ha
  Array1<real> out_bsn_res_budget{"out_bsn_res_budget"};
  // Measured average daily outflow of each month of each simulated year (outflow method 1), m3 per
  // day; the reservoir is the first index and the year index the third
  Array3<real> res_meas_outflow_mon{"res_meas_outflow_mon"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  ReservoirArrays();
  ~ReservoirArrays();

  void allocate_reservoir(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_reservoir(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_reservoir(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.res_area_coef);
    f(self.res_area_exp);
    f(self.res_chla_coef);
    f(self.res_flood_end_month);
    f(self.res_flood_start_month);
    f(self.res_settle_start_month);
    f(self.res_settle_end_month);
    f(self.res_outflow_method);
    f(self.res_start_year);
    f(self.res_pst_conc);
    f(self.res_pst_partition);
    f(self.res_pst_mix_vel);
    f(self.res_pst_react_rate);
    f(self.res_pst_resusp_vel);
    f(self.res_pst_settle_vel);
    f(self.res_pst_volat_coef);
    f(self.res_pst_bed_depth);
    f(self.res_pst_burial_vel);
    f(self.res_pst_bed_conc);
    f(self.res_pst_bed_react_rate);
    f(self.res_start_month);
    f(self.res_target_days);
    f(self.res_pst_conc_init);
    f(self.res_pst_bed_conc_init);
    f(self.res_nh4_init);
    f(self.res_no2_init);
    f(self.res_no3_init);
    f(self.res_orgn_init);
    f(self.res_orgp_init);
    f(self.res_sed_conc_init);
    f(self.res_solp_init);
    f(self.res_volume_init);
    f(self.res_bact_lp);
    f(self.res_bact_p);
    f(self.res_chla);
    f(self.res_area_emerg);
    f(self.res_vol_emerg);
    f(self.res_hyd_cond);
    f(self.res_nh4);
    f(self.res_no2);
    f(self.res_no3);
    f(self.res_sed_conc_eq);
    f(self.res_orgn);
    f(self.res_orgp);
    f(self.res_area_princ);
    f(self.res_vol_princ);
    f(self.res_release_rate);
    f(self.res_secchi_depth);
    f(self.res_sed_conc);
    f(self.res_solp);
    f(self.res_subbasin);
    f(self.res_volume);
    f(self.res_secchi_coef);
    f(self.res_sed_settle_factor);
    f(self.res_withdrawal_return);
    f(self.res_pst_water_mass);
    f(self.res_pst_bed_mass);
    f(self.res_n_settle_rate);
    f(self.res_p_settle_rate);
    f(self.res_max_outflow_mon);
    f(self.res_min_outflow_mon);
    f(self.res_target_vol_mon);
    f(self.res_withdrawal_mon);
    f(self.out_res_headings);
    f(self.out_res_mon);
    f(self.out_res_aa);
    f(self.out_res_yr);
    f(self.out_bsn_res_budget);
    f(self.res_meas_outflow_mon);
  }
};

}  // namespace vorn
