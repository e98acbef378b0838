#pragma once
// HRU arrays of the ponds, the wetland coefficients, the potholes and irrigation. A pothole's state
// lives at the index of the pothole HRU (hru_pothole_hru of the HRUs draining into it). Pond
// volumes are the HRU's share, in m3.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct HruImpoundmentArrays {
  // Fraction of the area that drains into the ponds; 0 switches the ponds off
  Array1<real> pnd_drain_frac{"pnd_drain_frac"};
  // Pond volume at the principal spillway, m3 (the HRU's share)
  Array1<real> pnd_princ_volume{"pnd_princ_volume"};
  // Pond surface area at the principal spillway, ha (the HRU's share)
  Array1<real> pnd_princ_area{"pnd_princ_area"};
  // Pond volume at the emergency spillway, m3 (the HRU's share); what exceeds it spills
  Array1<real> pnd_emerg_volume{"pnd_emerg_volume"};
  // Pond surface area at the emergency spillway, ha (the HRU's share)
  Array1<real> pnd_emerg_area{"pnd_emerg_area"};
  // Coefficient of the pond surface area-volume relation, area = coefficient x volume ^
  // pnd_area_exp
  Array1<real> pnd_area_coef{"pnd_area_coef"};
  // Exponent of the pond surface area-volume relation, fitted through the two spillway points
  Array1<real> pnd_area_exp{"pnd_area_exp"};
  // Water stored in the ponds, m3
  Array1<real> pnd_volume{"pnd_volume"};
  // Hydraulic conductivity of the pond bottom, mm/h
  Array1<real> pnd_bottom_k{"pnd_bottom_k"};
  // Number of days in which the ponds are brought back to their target storage
  Array1<integer> pnd_target_days{"pnd_target_days"};
  // First month bound: in the months strictly after it and strictly before pnd_nonflood_end_mon
  // (wrapping past the year end when it is not the smaller) the ponds' target storage is the
  // emergency-spillway volume; in the other months it is the principal-spillway volume plus (1 -
  // min(1, hru_soil_water / hru_soil_fc)) / 2 of the difference between the two spillway volumes
  Array1<integer> pnd_nonflood_begin_mon{"pnd_nonflood_begin_mon"};
  // Second month bound of that season
  Array1<integer> pnd_nonflood_end_mon{"pnd_nonflood_end_mon"};
  // First month of the settling season: from this month to pnd_settle_end_mon, both included and
  // without wrapping past the year end, ponds and wetlands use their first nutrient-settling rate,
  // in the other months their second
  Array1<integer> pnd_settle_begin_mon{"pnd_settle_begin_mon"};
  // Last month of that settling season
  Array1<integer> pnd_settle_end_mon{"pnd_settle_end_mon"};
  // Sediment concentration of the pond water, t/m3 (read in mg/l)
  Array1<real> pnd_sed_conc{"pnd_sed_conc"};
  // Normal (equilibrium) sediment concentration of the pond water, t/m3 (read in mg/l)
  Array1<real> pnd_sed_normal_conc{"pnd_sed_normal_conc"};
  // Nitrate held in the ponds that came with surface runoff, kg N
  Array1<real> pnd_no3_surq{"pnd_no3_surq"};
  // Nitrate held in the ponds that came with lateral flow, kg N
  Array1<real> pnd_no3_latq{"pnd_no3_latq"};
  // Nitrate held in the ponds that came with groundwater flow, kg N
  Array1<real> pnd_no3_gw{"pnd_no3_gw"};
  // Organic nitrogen held in the ponds, kg N
  Array1<real> pnd_orgn{"pnd_orgn"};
  // Organic phosphorus held in the ponds, kg P
  Array1<real> pnd_orgp{"pnd_orgp"};
  // Soluble phosphorus held in the ponds that came with surface runoff, kg P
  Array1<real> pnd_solp_surq{"pnd_solp_surq"};
  // Soluble phosphorus held in the ponds that came with groundwater flow, kg P
  Array1<real> pnd_solp{"pnd_solp"};
  // Mineral phosphorus on sediment held in the ponds, kg P
  Array1<real> pnd_minp_sed{"pnd_minp_sed"};
  // Chlorophyll-a held in the ponds, kg
  Array1<real> pnd_chla{"pnd_chla"};
  // Secchi-disk depth of the pond water, m
  Array1<real> pnd_secchi{"pnd_secchi"};
  // Chlorophyll-a production coefficient of the ponds
  Array1<real> pnd_chla_coef{"pnd_chla_coef"};
  // Water clarity coefficient of the ponds
  Array1<real> pnd_secchi_coef{"pnd_secchi_coef"};
  // Coefficient of the wetland surface area-volume relation
  Array1<real> wet_area_coef{"wet_area_coef"};
  // Exponent of the wetland surface area-volume relation
  Array1<real> wet_area_exp{"wet_area_exp"};
  // Chlorophyll-a production coefficient of the wetlands
  Array1<real> wet_chla_coef{"wet_chla_coef"};
  // Water clarity coefficient of the wetlands
  Array1<real> wet_secchi_coef{"wet_secchi_coef"};
  // Settling factor of the sediment in ponds, wetlands and potholes, from the particle size of the
  // surface soil
  Array1<real> hru_sed_settle_frac{"hru_sed_settle_frac"};
  // Fraction of the HRU's surface runoff, with its sediment and nutrients, routed into the pothole
  // of HRU hru_pothole_hru
  Array1<real> hru_pot_frac{"hru_pot_frac"};
  // Water stored in the pothole, m3 (read in mm over the HRU)
  Array1<real> pot_volume{"pot_volume"};
  // Largest volume of the pothole, m3 (read in mm over the HRU); what exceeds it spills
  Array1<real> pot_volume_max{"pot_volume_max"};
  // Largest daily outflow of the pothole through tiles, m3 (read in mm over the HRU)
  Array1<real> pot_tile_max{"pot_tile_max"};
  // Surface area of the pothole, ha, at most the HRU's area
  Array1<real> pot_surface_area{"pot_surface_area"};
  // Sediment held in the pothole, t
  Array1<real> pot_sed{"pot_sed"};
  // Normal sediment concentration of the pothole water, mg/l
  Array1<real> pot_sed_normal_conc{"pot_sed_normal_conc"};
  // Nitrate held in the pothole, kg N
  Array1<real> pot_no3{"pot_no3"};
  // Fraction of the pothole's nitrate lost per day
  Array1<real> pot_no3_decay{"pot_no3_decay"};
  // Water routed into the pothole today, m3
  Array1<real> hru_pot_inflow{"hru_pot_inflow"};
  // Sediment routed into the pothole today, t
  Array1<real> hru_pot_sed_in{"hru_pot_sed_in"};
  // Source of irrigation water: 1 reach, 2 reservoir, 3 shallow aquifer, 4 deep aquifer, 5 outside
  // the watershed
  Array1<integer> hru_irr_source{"hru_irr_source"};
  // Number of the source reach or reservoir, or of the subbasin whose aquifers supply the water
  Array1<integer> hru_irr_source_id{"hru_irr_source_id"};
  // Flow that must stay in the source reach before water is diverted, m3/s
  Array1<real> hru_irr_min_flow{"hru_irr_min_flow"};
  // Largest daily diversion from the reach: a value of 0 or more is a depth in mm over the HRU, a
  // negative value is a volume in 10^4 m3 (its absolute value)
  Array1<real> hru_irr_max_div{"hru_irr_max_div"};
  // Fraction of the reach flow above hru_irr_min_flow that may be diverted
  Array1<real> hru_irr_flow_frac{"hru_irr_flow_frac"};
  // Irrigation water applied today, mm
  Array1<real> hru_irr_day{"hru_irr_day"};
  // Irrigation water taken from the shallow aquifer today, mm
  Array1<real> hru_irr_shallow{"hru_irr_shallow"};
  // Irrigation water taken from the deep aquifer today, mm
  Array1<real> hru_irr_deep{"hru_irr_deep"};
  // Irrigation water applied, summed over the run; at the end divided by the number of years
  // averaged, mm
  Array1<real> out_hru_irr_aa{"out_hru_irr_aa"};
  // Number of irrigation applications, summed over the run; at the end divided by the number of
  // years averaged and truncated toward zero
  Array1<integer> out_hru_irr_count{"out_hru_irr_count"};
  // Snapshot of pnd_volume
  Array1<real> pnd_volume_init{"pnd_volume_init"};
  // Snapshot of pnd_sed_conc
  Array1<real> pnd_sed_conc_init{"pnd_sed_conc_init"};
  // Snapshot of pnd_no3_surq
  Array1<real> pnd_no3_surq_init{"pnd_no3_surq_init"};
  // Snapshot of pnd_orgn
  Array1<real> pnd_orgn_init{"pnd_orgn_init"};
  // Snapshot of pnd_orgp
  Array1<real> pnd_orgp_init{"pnd_orgp_init"};
  // Snapshot of pnd_solp_surq
  Array1<real> pnd_solp_surq_init{"pnd_solp_surq_init"};
  // Snapshot of pot_volume
  Array1<real> pot_volume_init{"pot_volume_init"};
  // Snapshot of pot_sed
  Array1<real> pot_sed_init{"pot_sed_init"};
  // Snapshot of pot_no3
  Array1<real> pot_no3_init{"pot_no3_init"};
  // Snapshot of wet_volume (water stored in the wetlands)
  Array1<real> wet_volume_init{"wet_volume_init"};
  // Snapshot of wet_sed_conc (sediment concentration of the wetland water)
  Array1<real> wet_sed_conc_init{"wet_sed_conc_init"};
  // Snapshot of wet_no3_surq (nitrate held in the wetlands)
  Array1<real> wet_no3_surq_init{"wet_no3_surq_init"};
  // Snapshot of wet_orgn (organic nitrogen held in the wetlands)
  Array1<real> wet_orgn_init{"wet_orgn_init"};
  // Snapshot of wet_orgp (organic phosphorus held in the wetlands)
  Array1<real> wet_orgp_init{"wet_orgp_init"};
  // Snapshot of wet_solp_surq (soluble phosphorus held in the wetlands)
  Array1<real> wet_solp_surq_init{"wet_solp_surq_init"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  HruImpoundmentArrays();
  ~HruImpoundmentArrays();

  void allocate_hru_impoundment(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_hru_impoundment(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_hru_impoundment(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.pnd_drain_frac);
    f(self.pnd_princ_volume);
    f(self.pnd_princ_area);
    f(self.pnd_emerg_volume);
    f(self.pnd_emerg_area);
    f(self.pnd_area_coef);
    f(self.pnd_area_exp);
    f(self.pnd_volume);
    f(self.pnd_bottom_k);
    f(self.pnd_target_days);
    f(self.pnd_nonflood_begin_mon);
    f(self.pnd_nonflood_end_mon);
    f(self.pnd_settle_begin_mon);
    f(self.pnd_settle_end_mon);
    f(self.pnd_sed_conc);
    f(self.pnd_sed_normal_conc);
    f(self.pnd_no3_surq);
    f(self.pnd_no3_latq);
    f(self.pnd_no3_gw);
    f(self.pnd_orgn);
    f(self.pnd_orgp);
    f(self.pnd_solp_surq);
    f(self.pnd_solp);
    f(self.pnd_minp_sed);
    f(self.pnd_chla);
    f(self.pnd_secchi);
    f(self.pnd_chla_coef);
    f(self.pnd_secchi_coef);
    f(self.wet_area_coef);
    f(self.wet_area_exp);
    f(self.wet_chla_coef);
    f(self.wet_secchi_coef);
    f(self.hru_sed_settle_frac);
    f(self.hru_pot_frac);
    f(self.pot_volume);
    f(self.pot_volume_max);
    f(self.pot_tile_max);
    f(self.pot_surface_area);
    f(self.pot_sed);
    f(self.pot_sed_normal_conc);
    f(self.pot_no3);
    f(self.pot_no3_decay);
    f(self.hru_pot_inflow);
    f(self.hru_pot_sed_in);
    f(self.hru_irr_source);
    f(self.hru_irr_source_id);
    f(self.hru_irr_min_flow);
    f(self.hru_irr_max_div);
    f(self.hru_irr_flow_frac);
    f(self.hru_irr_day);
    f(self.hru_irr_shallow);
    f(self.hru_irr_deep);
    f(self.out_hru_irr_aa);
    f(self.out_hru_irr_count);
    f(self.pnd_volume_init);
    f(self.pnd_sed_conc_init);
    f(self.pnd_no3_surq_init);
    f(self.pnd_orgn_init);
    f(self.pnd_orgp_init);
    f(self.pnd_solp_surq_init);
    f(self.pot_volume_init);
    f(self.pot_sed_init);
    f(self.pot_no3_init);
    f(self.wet_volume_init);
    f(self.wet_sed_conc_init);
    f(self.wet_no3_surq_init);
    f(self.wet_orgn_init);
    f(self.wet_orgp_init);
    f(self.wet_solp_surq_init);
  }
};

}  // namespace vorn
