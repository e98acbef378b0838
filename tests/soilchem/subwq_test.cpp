// Water quality of the surface runoff: oxygen saturation at the runoff temperature, and on a
// runoff day with the full computation its chlorophyll-a, oxygen demand from the organic
// carbon of the eroded soil, and the oxygen that demand leaves.
#include <gtest/gtest.h>

#include <vector>

#include "soilchem/soilchem.hpp"
#include "tests/soilchem/transport_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::transport::column;
using testing::transport::kHru;

// Oxygen saturation is the exponential of a sum of terms some hundreds of times larger than
// that sum: single precision keeps it to about 1e-4.
const testing::ValueCheck expect_oxygen{2e-4, 1.0};

// Saturation at a runoff temperature of 20 degrees C (a mean air temperature of 20) and of
// 0.1 degrees C, from exp(157570.1 / T - 139.3441 - 66423080 / T^2 + 1.2438e10 / T^3 -
// 8.621949e11 / T^4) at T = 293.15 and 273.25 K.
constexpr double kSaturation20 = 9.0925170;
constexpr double kSaturation01 = 14.5796913;

TEST(Subwq, PlainRunoffCarriesNoAlgaeNorDemandAndIsSaturated) {
  struct Case {
    const char* name;
    real tmean_c, surq_mm;
    double saturation;
  };
  const std::vector<Case> cases = {
      {"dry day at 20 degrees", 20.0f, 0.0f, kSaturation20},
      {"runoff day at 20 degrees", 20.0f, 10.0f, kSaturation20},
      {"-10 degrees: the runoff at 0.1 degrees, not -2.5", -10.0f, 0.0f, kSaturation01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = column(2);
    s->subbasin_wq_code = 0;
    s->hru_tmean(kHru) = c.tmean_c;
    s->hru_surq(kHru) = c.surq_mm;
    s->hru_surq_no3(kHru) = 1.0f;
    s->hru_surq_solp(kHru) = 1.0f;
    s->hru_sed_yield(kHru) = 3.0f;
    s->sed_enrich_ratio = 2.0f;
    s->sol_org_carbon(1, kHru) = 1.5f;
    subwq(*s);
    expect_oxygen({{"hru_chla_surq", s->hru_chla_surq(kHru), 0.0},
                   {"hru_cbod_surq", s->hru_cbod_surq(kHru), 0.0},
                   {"hru_do_surq", s->hru_do_surq(kHru), c.saturation},
                   {"oxygen_saturation", s->oxygen_saturation, c.saturation}});
  }
}

// A runoff day with the full computation: 10 mm over 0.5 km2 is 0.0578704 m3/s; 3 t of
// sediment at a ratio of 2 from a surface layer of 1.5 % organic carbon carry 90 kg of carbon,
// 90 x 2.7 / (10 x 0.5) = 48.6 mg/L of oxygen demand, which takes 48.6 x 1.047 x 0.5 / 24 =
// 1.0600875 mg/L of oxygen over the half hour of overland flow.
TEST(Subwq, RunoffDayWithAlgaeOxygenDemandAndOxygen) {
  struct Case {
    const char* name;
    real orgn, no3, orgp, solp;
    double chla;
  };
  const std::vector<Case> cases = {
      // 501.1873 / (2 x 0.0578704), whatever the amounts of N and P.
      {"N and P", 1.0f, 0.5f, 0.2f, 0.05f, 4330.2583},
      {"N and P, ten times as much", 10.0f, 5.0f, 2.0f, 0.5f, 4330.2583},
      // 3.1622777 / (2 x 0.0578704).
      {"N without P", 1.0f, 0.5f, 0.0f, 0.0f, 27.3220793},
      {"neither", 0.0f, 0.0f, 0.0f, 0.0f, 0.0},
      // P without N: a ratio N : P of 0 grows no algae.
      {"P without N", 0.0f, 0.0f, 0.2f, 0.05f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = column(2);
    s->subbasin_wq_code = 1;
    s->hru_tmean(kHru) = 20.0f;
    s->hru_area_km2(kHru) = 0.5f;
    s->hru_tconc_overland(kHru) = 0.5f;
    s->hru_surq(kHru) = 10.0f;
    s->hru_sed_yield(kHru) = 3.0f;
    s->sed_enrich_ratio = 2.0f;
    s->sol_org_carbon(1, kHru) = 1.5f;
    s->hru_sed_orgn(kHru) = c.orgn;
    s->hru_surq_no3(kHru) = c.no3;
    s->hru_sed_orgp(kHru) = c.orgp;
    s->hru_surq_solp(kHru) = c.solp;
    subwq(*s);
    expect_oxygen({{"hru_chla_surq", s->hru_chla_surq(kHru), c.chla},
                   {"hru_cbod_surq", s->hru_cbod_surq(kHru), 48.6},
                   {"hru_do_surq", s->hru_do_surq(kHru), kSaturation20 - 1.0600875},
                   {"oxygen_saturation", s->oxygen_saturation, kSaturation20}});
  }
}

TEST(Subwq, EdgesOfTheFullComputation) {
  struct Case {
    const char* name;
    real surq_mm, area_km2, sed_t, ratio, tconc_h;
    double chla, cbod, oxygen;
  };
  const std::vector<Case> cases = {
      // At most 0.0001 mm nothing is computed; the water beside the runoff (lateral and
      // groundwater flow) is still saturated.
      {"0.0001 mm of runoff", 0.0001f, 0.5f, 3.0f, 2.0f, 0.5f, 0.0, 0.0, 0.0},
      // 10 mm over 5e-5 km2 is 5.8e-6 m3/s: no algae; 90 x 2.7 / (10 x 5e-5) = 486000 mg/L of
      // demand leaves no oxygen, never less than none.
      {"runoff rate of 1e-5 m3/s or less", 10.0f, 5e-5f, 3.0f, 2.0f, 0.5f, 0.0, 486000.0, 0.0},
      // No erosion: ratio 0, no demand, saturated.
      {"runoff without erosion", 10.0f, 0.5f, 0.0f, 0.0f, 0.5f, 4330.2583, 0.0, kSaturation20},
      // 48.6 x 1.047 x 5 / 24 = 10.6 mg/L taken of 9.09.
      {"long overland flow", 10.0f, 0.5f, 3.0f, 2.0f, 5.0f, 4330.2583, 48.6, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = column(2);
    s->subbasin_wq_code = 1;
    s->hru_tmean(kHru) = 20.0f;
    s->hru_area_km2(kHru) = c.area_km2;
    s->hru_tconc_overland(kHru) = c.tconc_h;
    s->hru_surq(kHru) = c.surq_mm;
    s->hru_sed_yield(kHru) = c.sed_t;
    s->sed_enrich_ratio = c.ratio;
    s->sol_org_carbon(1, kHru) = 1.5f;
    s->hru_sed_orgn(kHru) = 1.0f;
    s->hru_sed_orgp(kHru) = 0.2f;
    subwq(*s);
    expect_oxygen({{"hru_chla_surq", s->hru_chla_surq(kHru), c.chla},
                   {"hru_cbod_surq", s->hru_cbod_surq(kHru), c.cbod},
                   {"hru_do_surq", s->hru_do_surq(kHru), c.oxygen},
                   {"oxygen_saturation", s->oxygen_saturation, kSaturation20}});
  }
}

// HRU after HRU in one state, as the day loop runs them: each gets the saturation of its own
// temperature, also after HRUs at another one.
TEST(Subwq, EachHruGetsTheSaturationOfItsOwnTemperature) {
  struct Hru {
    real tmean_c;
    double saturation;
  };
  const std::vector<Hru> hrus = {{20.0f, kSaturation20},
                                 {20.0f, kSaturation20},
                                 {-10.0f, kSaturation01},
                                 {20.0f, kSaturation20}};
  auto s = column(2);
  s->subbasin_wq_code = 0;
  for (const Hru& h : hrus) {
    SCOPED_TRACE(h.tmean_c);
    s->hru_tmean(kHru) = h.tmean_c;
    subwq(*s);
    expect_oxygen({{"hru_do_surq", s->hru_do_surq(kHru), h.saturation},
                   {"oxygen_saturation", s->oxygen_saturation, h.saturation}});
  }
}

}  // namespace
}  // namespace vorn
