// The subbasin hydrograph record of a subbasin: HRU values as the land-phase processes leave
// them, set directly in the state, summed by sumv and virtual_sub HRU by HRU; the record worked
// out by hand, slot by slot, and checked to carry exactly the area-weighted water and loads of
// its HRUs.
#include "sim/virtual_sub.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sim/simulate.hpp"
#include "sim/sumv.hpp"
#include "tests/sim/subbasin_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::expect_values;
using testing::Expected;

// What the processes of one HRU-day leave for the sums.
struct HruDayResult {
  real wyld = 0, surq_fraction = 0, precip = 0, pet = 0, et = 0, tmean = 0;
  real sed = 0, surq_no3 = 0, lat_no3 = 0, gw_no3 = 0, surq_solp = 0, gw_solp = 0;
  real orgn = 0, orgp = 0, active_minp = 0, stable_minp = 0;
  real solpst = 0, sorpst = 0, latpst = 0;  // kg/ha of pesticide 1
  real bact_p = 0, bact_lp = 0;             // count/ha, half in runoff, half on sediment
  real chla = 0, cbod = 0, do_surq = 0, do_sat = 0;
};

// Runs the end of the day of HRU j (position pos of subbasin sub) with the given results.
void close_hru_day(ModelState& s, integer sub, integer j, integer pos, const HruDayResult& r,
                   bool pesticides = true) {
  s.cmd_arg1 = sub;
  s.cmd_hyd_out = sub + 1;
  s.current_hru = j;
  s.hru_pos_in_sub = pos;
  s.hru_wyld(j) = r.wyld;
  s.surq_fraction_day = r.surq_fraction;
  s.hru_precip(j) = r.precip;
  s.pet_day = r.pet;
  s.et_day = r.et;
  s.hru_tmean(j) = r.tmean;
  s.hru_sed_yield(j) = r.sed;
  s.hru_surq_no3(j) = r.surq_no3;
  s.hru_lat_no3(j) = r.lat_no3;
  s.hru_no3_gwq(j) = r.gw_no3;
  s.hru_surq_solp(j) = r.surq_solp;
  s.hru_solp_gwq(j) = r.gw_solp;
  s.hru_sed_orgn(j) = r.orgn;
  s.hru_sed_orgp(j) = r.orgp;
  s.hru_sed_active_minp(j) = r.active_minp;
  s.hru_sed_stable_minp(j) = r.stable_minp;
  s.hru_has_pesticide(j) = pesticides ? 1 : 0;
  s.hru_solpst_surq(1, j) = r.solpst;
  s.hru_sorpst_sed(1, j) = r.sorpst;
  s.pst_latq_day(1) = r.latpst;
  s.bact_p_surq_day = s.bact_p_sed_day = 0.5f * r.bact_p;
  s.bact_lp_surq_day = s.bact_lp_sed_day = 0.5f * r.bact_lp;
  s.hru_chla_surq(j) = r.chla;
  s.hru_cbod_surq(j) = r.cbod;
  s.hru_do_surq(j) = r.do_surq;
  s.oxygen_saturation = r.do_sat;
  sumv(s);
  virtual_sub(s);
}

// Subbasin 1 of 400 ha (40 % of the watershed) with HRUs of 100 and 300 ha.
HruDayResult first_hru() {
  HruDayResult r;
  r.wyld = 10.0f;
  r.surq_fraction = 0.5f;
  r.precip = 20.0f;
  r.pet = 6.0f;
  r.et = 4.0f;
  r.tmean = 20.0f;  // yield at 20 deg C
  r.sed = 5.0f;
  r.surq_no3 = 1.0f;
  r.lat_no3 = 0.5f;
  r.gw_no3 = 0.2f;
  r.surq_solp = 0.1f;
  r.gw_solp = 0.02f;
  r.orgn = 3.0f;
  r.orgp = 0.4f;
  r.active_minp = 0.1f;
  r.stable_minp = 0.3f;
  r.solpst = 0.001f;
  r.sorpst = 0.002f;
  r.latpst = 0.0005f;
  r.bact_p = 1500.0f;
  r.bact_lp = 300.0f;
  r.chla = 100.0f;
  r.cbod = 4.0f;
  r.do_surq = 6.0f;
  r.do_sat = 9.0f;
  return r;
}

HruDayResult second_hru() {
  HruDayResult r;
  r.wyld = 20.0f;
  r.surq_fraction = 0.0f;
  r.precip = 10.0f;
  r.pet = 2.0f;
  r.et = 1.0f;
  r.tmean = 12.0f;  // yield at 14 deg C
  r.sed = 7.0f;
  r.surq_no3 = 2.0f;
  r.lat_no3 = 0.0f;  // raised to 1e-6 kg/ha
  r.gw_no3 = 1.0f;
  r.surq_solp = 0.2f;
  r.gw_solp = 0.04f;
  r.orgn = 1.0f;
  r.orgp = 0.2f;
  r.active_minp = 0.05f;
  r.stable_minp = 0.06f;
  r.solpst = 0.0002f;
  r.bact_p = 200.0f;
  r.do_sat = 8.0f;
  return r;
}

TEST(VirtualSub, TwoHruRecordSlotBySlot) {
  auto s = testing::subbasin_basin({{{100.0f, 300.0f}}});
  s->bsn_routed_pst = 1;
  s->hyd_day.fill(99.0f);  // yesterday's record at every location
  close_hru_day(*s, 1, 1, 1, first_hru());
  // Not finished after the first HRU: the location keeps yesterday's record.
  EXPECT_EQ(s->hyd_day(2, 2), 99.0f);
  close_hru_day(*s, 1, 2, 2, second_hru());

  const integer L = 2;
  // Water: 100 ha x 10 mm + 300 ha x 20 mm = 7000 ha mm = 70000 m3; 17.5 mm over 400 ha.
  // Temperature: (20 x 10 x 0.1 + 14 x 20 x 0.3) / (17.5 x 0.4) = 104 / 7.
  // Nitrate: 100 x 1.7 + 300 x (2 + 1e-6 + 1) kg. Organic P with active mineral P:
  // 100 x 0.5 + 300 x 0.25; soluble and stable mineral P: 100 x 0.42 + 300 x 0.3.
  // Pesticide, mg: 100 ha x (0.001 + 0.0005) x 1e6 + 300 ha x 0.0002 x 1e6 dissolved,
  // 100 x 0.002 x 1e6 sorbed. Algae: 5000 m3 of runoff x 100 ug/L; CBOD 5000 m3 x 4 mg/L;
  // oxygen (5000 x 6 + 5000 x 9 + 60000 x 8) g. Bacteria: 100 x 1500 + 300 x 200 = 210000
  // counts in 70000 m3; 100 x 300 = 30000 less persistent.
  expect_values({
      {"temperature", s->hyd_day(1, L), 104.0 / 7.0},
      {"water", s->hyd_day(2, L), 70000.0},
      {"sediment", s->hyd_day(3, L), 12.0},
      {"organic N", s->hyd_day(4, L), 600.0},
      {"organic P", s->hyd_day(5, L), 125.0},
      {"nitrate", s->hyd_day(6, L), 170.0 + 300.0 * 3.000001},
      {"mineral P", s->hyd_day(7, L), 132.0},
      {"soluble pesticide", s->hyd_day(11, L), 210000.0},
      {"sorbed pesticide", s->hyd_day(12, L), 200000.0},
      {"chlorophyll-a", s->hyd_day(13, L), 0.5},
      {"CBOD", s->hyd_day(16, L), 20.0},
      {"dissolved oxygen", s->hyd_day(17, L), 555.0},
      {"persistent bacteria", s->hyd_day(18, L), 3.0},
      {"less persistent bacteria", s->hyd_day(19, L), 30000.0 / 70000.0},
  });
  for (integer slot : {8, 9, 10, 14, 15, 20, 21, 22, 23, 33})
    EXPECT_EQ(s->hyd_day(slot, L), 0.0f) << slot;
  // The other location is untouched.
  EXPECT_EQ(s->hyd_day(2, 1), 99.0f);

  // Run sums of slots 2-7 and 11.
  expect_values({{"run water", s->hyd_run_sums(1, L), 70000.0},
                 {"run sediment", s->hyd_run_sums(2, L), 12.0},
                 {"run nitrate", s->hyd_run_sums(5, L), 170.0 + 300.0 * 3.000001},
                 {"run pesticide", s->hyd_run_sums(7, L), 210000.0}});

  // The subbasin's depths: precipitation, PET and ET over the subbasin, the rest over its land;
  // loads per ha of subbasin.
  expect_values({
      {"precipitation", s->sub_precip(1), (20.0 * 0.1 + 10.0 * 0.3) / 0.4},
      {"pet", s->sub_pet(1), (6.0 * 0.1 + 2.0 * 0.3) / 0.4},
      {"et", s->sub_et(1), (4.0 * 0.1 + 1.0 * 0.3) / 0.4},
      {"yield", s->sub_wyld(1), 17.5},
      {"month precipitation", s->out_sub_mon(1, 1), 12.5},
      {"month yield", s->out_sub_mon(4, 1), 17.5},
      {"month sediment t/ha", s->out_sub_mon(7, 1), 12.0 / 400.0},
      {"month organic N", s->out_sub_mon(8, 1), 600.0 / 400.0},
      {"month mineral P on sediment", s->out_sub_mon(14, 1), (100 * 0.4 + 300 * 0.11) / 400.0},
  });
  // The HRU's floored nitrate is kept.
  EXPECT_EQ(s->hru_lat_no3(2), 0.000001f);
}

// Each subbasin's day values and record hold its own HRUs only, whichever subbasin ran before
// it that day or the day before: subbasin 1 of 100 and 300 ha (shares 0.1 and 0.3 of the
// watershed, 0.4 in all) and subbasin 2 of 250 and 250 ha (0.5), on two days, the second
// running subbasin 2 first. Yield and rain are depths over the subbasin, the sediment its t,
// the record's water the HRUs' ha x mm x 10 m3.
TEST(VirtualSub, SubbasinsOneAfterAnotherSumOnlyTheirOwnHrus) {
  struct Hru {
    real wyld, precip, sed;
  };
  struct SubDay {
    double wyld, precip, sed, water;
  };
  struct Day {
    integer first_sub;
    Hru hrus[4];
    SubDay subs[2];
  };
  const Day days[] = {
      {1,
       {{10.0f, 20.0f, 5.0f}, {20.0f, 10.0f, 7.0f}, {4.0f, 6.0f, 1.0f}, {8.0f, 2.0f, 3.0f}},
       {{(1.0 + 6.0) / 0.4, (2.0 + 3.0) / 0.4, 12.0, 1000.0 * 10.0 + 3000.0 * 20.0},
        {(1.0 + 2.0) / 0.5, (1.5 + 0.5) / 0.5, 4.0, 2500.0 * 4.0 + 2500.0 * 8.0}}},
      {2,
       {{2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 1.0f}, {12.0f, 0.0f, 2.0f}, {0.0f, 4.0f, 0.0f}},
       {{(0.2 + 0.6) / 0.4, 0.0, 1.0, 1000.0 * 2.0 + 3000.0 * 2.0},
        {3.0 / 0.5, 1.0 / 0.5, 2.0, 2500.0 * 12.0}}},
  };
  auto s = testing::subbasin_basin({{{100.0f, 300.0f}, {250.0f, 250.0f}}});
  for (const Day& day : days) {
    SCOPED_TRACE(day.first_sub);
    sim_initday(*s);
    for (integer sub : {day.first_sub, 3 - day.first_sub}) {
      for (integer pos = 1; pos <= 2; ++pos) {
        const integer j = 2 * (sub - 1) + pos;
        HruDayResult r;
        r.wyld = day.hrus[j - 1].wyld;
        r.precip = day.hrus[j - 1].precip;
        r.sed = day.hrus[j - 1].sed;
        close_hru_day(*s, sub, j, pos, r);
      }
    }
    for (integer sub = 1; sub <= 2; ++sub) {
      const SubDay& e = day.subs[sub - 1];
      expect_values({{"yield", s->sub_wyld(sub), e.wyld},
                     {"precipitation", s->sub_precip(sub), e.precip},
                     {"sediment", s->sub_sed_yield(sub), e.sed},
                     {"record water", s->hyd_day(2, sub + 1), e.water},
                     {"record sediment", s->hyd_day(3, sub + 1), e.sed}});
    }
  }
}

// The record carries what its HRUs yield, whatever their shares: the water and every load of
// the record equal the HRU values times the HRU areas, summed.
TEST(VirtualSub, RecordConservesTheHrusWaterAndLoads) {
  const real areas[][3] = {{37.5f, 212.0f, 5.25f}, {640.0f, 1.5f, 88.0f}};
  for (const auto& a : areas) {
    auto s = testing::subbasin_basin({{{a[0], a[1], a[2]}}});
    s->bsn_routed_pst = 1;
    double water = 0, sed = 0, no3 = 0, orgp = 0, minp = 0, pest = 0, bact = 0;
    for (integer j = 1; j <= 3; ++j) {
      HruDayResult r = j == 2 ? second_hru() : first_hru();
      r.wyld += static_cast<real>(j);
      r.surq_no3 *= static_cast<real>(j);
      const double ha = a[j - 1];
      water += ha * r.wyld * 10.0;
      sed += r.sed;
      no3 += ha * (r.surq_no3 + std::max(r.lat_no3, 1e-6f) + r.gw_no3);
      orgp += ha * (r.orgp + r.active_minp);
      minp += ha * (r.surq_solp + r.gw_solp + r.stable_minp);
      pest += ha * (r.solpst + r.latpst) * 1e6;
      bact += ha * r.bact_p;
      close_hru_day(*s, 1, j, j, r);
    }
    const testing::ValueCheck within{2e-6, 1.0};
    within({{"water", s->hyd_day(2, 2), water},
            {"sediment", s->hyd_day(3, 2), sed},
            {"nitrate", s->hyd_day(6, 2), no3},
            {"organic P", s->hyd_day(5, 2), orgp},
            {"mineral P", s->hyd_day(7, 2), minp},
            {"pesticide", s->hyd_day(11, 2), pest},
            {"bacteria", s->hyd_day(18, 2) * s->hyd_day(2, 2), bact}});
  }
}

// An HRU that simulates no pesticide sends none, whatever its pesticide values hold; the
// record carries the pesticide HRU's loads alone: 100 ha x (0.001 + 0.0005) kg/ha dissolved and
// 100 ha x 0.002 kg/ha sorbed, in mg.
TEST(VirtualSub, OnlyHrusWithPesticidesSendPesticide) {
  for (bool second_has : {false, true}) {
    SCOPED_TRACE(second_has);
    auto s = testing::subbasin_basin({{{100.0f, 300.0f}}});
    s->bsn_routed_pst = 1;
    HruDayResult first = first_hru();
    first.latpst = 0.0f;
    close_hru_day(*s, 1, 1, 1, first);
    // The second HRU: 300 ha x 0.0002 kg/ha dissolved and 0.0001 kg/ha sorbed, if simulated.
    HruDayResult second = second_hru();
    second.solpst = 0.0002f;
    second.sorpst = 0.0001f;
    close_hru_day(*s, 1, 2, 2, second, second_has);
    const double dissolved = 100.0 * 0.001 * 1e6 + (second_has ? 300.0 * 0.0002 * 1e6 : 0.0);
    const double sorbed = 100.0 * 0.002 * 1e6 + (second_has ? 300.0 * 0.0001 * 1e6 : 0.0);
    expect_values({{"dissolved pesticide", s->hyd_day(11, 2), dissolved},
                   {"sorbed pesticide", s->hyd_day(12, 2), sorbed}});
  }
}

TEST(VirtualSub, DayWithoutYieldStillCarriesTheFlooredLoads) {
  auto s = testing::subbasin_basin({{{100.0f, 300.0f}}});
  HruDayResult dry;
  dry.sed = 2.0f;
  dry.tmean = 25.0f;
  dry.bact_p = 50.0f;
  close_hru_day(*s, 1, 1, 1, dry);
  close_hru_day(*s, 1, 2, 2, dry);
  for (integer slot : {1, 2, 18, 19, 11, 12}) EXPECT_EQ(s->hyd_day(slot, 2), 0.0f) << slot;
  // Nitrate of every HRU floored at 1e-6 kg/ha in each of its three terms.
  expect_values(
      {{"sediment", s->hyd_day(3, 2), 4.0}, {"nitrate", s->hyd_day(6, 2), 3 * 0.000001 * 400.0}});
}

// A subbasin of open water only has no land share: its water depths and record water are 0,
// not a division by 0.
TEST(VirtualSub, SubbasinOfOpenWaterOnlyHasNoWaterDepths) {
  auto s = testing::subbasin_basin({{{100.0f, 300.0f}}});
  s->sub_land_frac(1) = 0.0f;
  HruDayResult r = first_hru();
  close_hru_day(*s, 1, 1, 1, r);
  close_hru_day(*s, 1, 2, 2, r);
  for (Array1<real>* depth : {&s->sub_snomelt, &s->sub_sw_fc, &s->sub_sw, &s->sub_perc,
                              &s->sub_runoff_to_channel, &s->sub_gwq, &s->sub_wyld, &s->sub_latq})
    EXPECT_EQ((*depth)(1), 0.0f) << depth->name();
  EXPECT_EQ(s->hyd_day(1, 2), 0.0f);
  EXPECT_EQ(s->hyd_day(2, 2), 0.0f);
  EXPECT_EQ(s->hyd_day(18, 2), 0.0f);
  // The rain over the subbasin is still the subbasin's.
  expect_values({{"precipitation", s->sub_precip(1), 20.0}});
}

// Water-cover HRUs are outside the land share: the land HRUs' yield stands for the subbasin.
TEST(VirtualSub, HalfOfOpenWaterYieldsTheLandDepthOverTheWholeSubbasin) {
  auto s = testing::subbasin_basin({{{200.0f, 200.0f}}});
  s->sub_land_frac(1) = 0.2f;
  HruDayResult land = first_hru();
  HruDayResult water;  // open water leaves no yield of its own
  close_hru_day(*s, 1, 1, 1, land);
  close_hru_day(*s, 1, 2, 2, water);
  expect_values({{"yield", s->sub_wyld(1), 10.0},
                 {"water", s->hyd_day(2, 2), 400.0 * 10.0 * 10.0},
                 {"temperature", s->hyd_day(1, 2), 20.0}});
}

TEST(VirtualSub, NoRoutedPesticideAndSkipYears) {
  auto s = testing::subbasin_basin({{{400.0f}}});
  s->bsn_routed_pst = 0;
  s->year_index = 1;  // a skip year
  close_hru_day(*s, 1, 1, 1, first_hru());
  EXPECT_EQ(s->hyd_day(11, 2), 0.0f);
  EXPECT_EQ(s->hyd_day(12, 2), 0.0f);
  // The record and the run sums are written in a skip year; the month waits.
  expect_values(
      {{"water", s->hyd_day(2, 2), 40000.0}, {"run water", s->hyd_run_sums(1, 2), 40000.0}});
  for (integer slot = 1; slot <= 17; ++slot) EXPECT_EQ(s->out_sub_mon(slot, 1), 0.0f) << slot;
}

// Inflows from other HRUs and from the reach and reservoir commands are cleared at the end of
// each HRU's own day: one set for an HRU after its day waits for the next day.
TEST(VirtualSub, ClearsEachHrusInflowsAtTheEndOfItsDay) {
  auto s = testing::subbasin_basin({{{100.0f, 300.0f}}});
  const auto each_inflow = [&s](auto&& f) {
    f(s->hru_irr_day), f(s->hru_irr_shallow), f(s->hru_irr_deep);
    f(s->hru_runon), f(s->hru_pot_inflow), f(s->hru_pot_sed_in);
  };
  each_inflow([](auto& inflow) { inflow.fill(3.0f); });
  close_hru_day(*s, 1, 1, 1, HruDayResult{});
  EXPECT_EQ(s->hru_runon(1), 0.0f);
  EXPECT_EQ(s->hru_runon(2), 3.0f);
  // Set for HRU 1 by HRU 2's day: kept for tomorrow.
  s->hru_irr_day(1) = 5.0f;
  close_hru_day(*s, 1, 2, 2, HruDayResult{});
  EXPECT_EQ(s->hru_irr_day(1), 5.0f);
  each_inflow([](const auto& inflow) { EXPECT_EQ(inflow(2), 0.0f) << inflow.name(); });
}

// A subbasin of 500 ha (half the watershed): land HRUs of 100 and 300 ha and an HRU of open
// water of 100 ha, so its land share is 0.4. Rain, PET and ET are depths over the whole
// subbasin; every other water depth is over its land; loads are per ha of subbasin. Each of
// the 16 monthly slots, worked out from the HRU values:
//   precipitation (20 x 0.1 + 10 x 0.3 + 10 x 0.1) / 0.5 = 12; PET (0.6 + 0.6 + 0.8) / 0.5 = 4;
//   ET (0.4 + 0.3 + 0.56) / 0.5 = 2.52; snowmelt (2 x 0.1 + 1 x 0.3) / 0.4 = 1.25;
//   runoff to the channel (0.5 + 0.3) / 0.4 = 2; yield (1 + 6) / 0.4 = 17.5;
//   groundwater (0.3 + 1.2) / 0.4 = 3.75; percolation (0.1 + 0.6) / 0.4 = 1.75;
//   lateral flow (0.2 + 0.15) / 0.4 = 0.875; sediment 12 t / 500 ha.
// The open water's nutrient values are floored to 1e-6 kg/ha like any HRU's.
TEST(VirtualSub, EveryMonthSlotWithItsDivisor) {
  auto s = testing::subbasin_basin({{{100.0f, 300.0f, 100.0f}}});
  s->sub_land_frac(1) = 0.4f;
  s->bsn_routed_pst = 1;
  const real snowmelt[] = {2.0f, 1.0f, 0.0f}, to_channel[] = {5.0f, 1.0f, 0.0f};
  const real gwq[] = {3.0f, 4.0f, 0.0f}, perc[] = {1.0f, 2.0f, 0.0f}, latq[] = {2.0f, 0.5f, 0.0f};
  HruDayResult water;
  water.precip = 10.0f;
  water.pet = 8.0f;
  water.et = 5.6f;
  const HruDayResult results[] = {first_hru(), second_hru(), water};
  for (integer j = 1; j <= 3; ++j) {
    s->snowmelt_day = snowmelt[j - 1];
    s->runoff_to_channel = to_channel[j - 1];
    s->hru_gwq(j) = gwq[j - 1];
    s->hru_perc_bottom(j) = perc[j - 1];
    s->hru_latq(j) = latq[j - 1];
    close_hru_day(*s, 1, j, j, results[j - 1]);
  }
  const double floor = 0.000001 * 0.1;  // an HRU's floored load, weighted by its share
  const double expected[18] = {0,
                               12.0,
                               1.25,
                               2.0,
                               17.5,
                               4.0,
                               2.52,
                               12.0 / 500.0,
                               (0.3 + 0.3 + floor) / 0.5,
                               (0.04 + 0.06 + floor) / 0.5,
                               (0.1 + 0.6 + floor) / 0.5,
                               (0.01 + 0.06 + floor) / 0.5,
                               3.75,
                               1.75,
                               (0.04 + 0.033 + 2 * floor) / 0.5,
                               0.875,
                               (0.05 + 3 * 0.000001 * 0.1 + floor) / 0.5,
                               0.0};
  for (integer slot = 1; slot <= 17; ++slot)
    EXPECT_NEAR(s->out_sub_mon(slot, 1), expected[slot], 2e-6 * std::max(1.0, expected[slot]))
        << "slot " << slot;
  // The open water yields the land's depth: the record's water is 17.5 mm over all 500 ha.
  expect_values({{"water", s->hyd_day(2, 2), 500.0 * 17.5 * 10.0},
                 {"temperature", s->hyd_day(1, 2), 104.0 / 7.0}});
}

// Every load slot of the record, for three HRUs of uneven shares: the record holds exactly
// what the HRUs send, each HRU's per-ha load times its area (kg), its pesticide (mg), its
// algae, oxygen demand and oxygen from the runoff volume and the rest of its yield (kg).
TEST(VirtualSub, RecordCarriesEveryLoadOfItsHrus) {
  const real areas[][3] = {{37.5f, 212.0f, 5.25f}, {640.0f, 1.5f, 88.0f}};
  for (const auto& a : areas) {
    auto s = testing::subbasin_basin({{{a[0], a[1], a[2]}}});
    s->bsn_routed_pst = 1;
    double orgn = 0, sorpst = 0, chla = 0, cbod = 0, dox = 0, bact_lp = 0, water = 0, heat = 0;
    for (integer j = 1; j <= 3; ++j) {
      HruDayResult r = j == 2 ? second_hru() : first_hru();
      r.surq_fraction = 0.25f * static_cast<real>(j);
      r.sorpst = 0.001f * static_cast<real>(j);
      r.bact_lp = 100.0f * static_cast<real>(j);
      r.cbod = 2.0f + static_cast<real>(j);
      r.chla = 50.0f * static_cast<real>(j);
      r.do_surq = 7.0f;
      const double ha = a[j - 1];
      const double m3 = r.wyld * 10.0 * ha;
      orgn += ha * r.orgn;
      sorpst += ha * r.sorpst * 1e6;
      chla += m3 * r.surq_fraction * r.chla * 1e-6;
      cbod += m3 * r.surq_fraction * r.cbod * 1e-3;
      dox += (m3 * r.surq_fraction * r.do_surq + m3 * (1.0 - r.surq_fraction) * r.do_sat) * 1e-3;
      bact_lp += ha * r.bact_lp;
      water += m3;
      heat += m3 * (5.0 + 0.75 * r.tmean);
      close_hru_day(*s, 1, j, j, r);
    }
    const testing::ValueCheck within{2e-6, 1.0};
    within({{"organic N", s->hyd_day(4, 2), orgn},
            {"sorbed pesticide", s->hyd_day(12, 2), sorpst},
            {"chlorophyll-a", s->hyd_day(13, 2), chla},
            {"CBOD", s->hyd_day(16, 2), cbod},
            {"dissolved oxygen", s->hyd_day(17, 2), dox},
            {"less persistent bacteria", s->hyd_day(19, 2) * s->hyd_day(2, 2), bact_lp},
            {"yield-weighted temperature", s->hyd_day(1, 2), heat / water}});
  }
}

// The thresholds of the record, on a subbasin that is the whole watershed (shares of 1, so
// the depths are the HRU's exactly): the temperature needs more than 0.1 mm of yield.
TEST(VirtualSub, TemperatureNeedsMoreThanATenthOfAMillimetre) {
  const real tenth = 0.1f;
  const real above = std::nextafter(tenth, 1.0f);
  for (real yield : {tenth, above}) {
    auto s = testing::subbasin_basin({{{1000.0f}}});
    HruDayResult r;
    r.wyld = yield;
    r.tmean = 20.0f;
    close_hru_day(*s, 1, 1, 1, r);
    EXPECT_EQ(s->hyd_day(1, 2), yield > tenth ? 20.0f : 0.0f) << yield;
  }
}

}  // namespace
}  // namespace vorn
