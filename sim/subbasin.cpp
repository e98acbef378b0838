#include "sim/subbasin.hpp"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "hydrology/hydrology.hpp"
#include "plants/plants.hpp"
#include "plants/schedule_due.hpp"
#include "sim/sumv.hpp"
#include "sim/varinit.hpp"
#include "sim/virtual_sub.hpp"
#include "soilchem/soilchem.hpp"
#include "state/heat_trigger.hpp"

namespace vorn {

// Open water: the HRU's starting plant (slot 1 of rotation year 1) has no radiation-use
// efficiency. A plant code outside the plant table is land, as for the subbasin's land share.
bool is_water_cover(const ModelState& s, integer j) {
  if (s.hru_rotation_years(j) < 1) return false;
  const integer plant = s.sched_plant_code(1, 1, j);
  return plant >= 1 && plant <= s.crop_rue.extent() && s.crop_rue(plant) <= 0.000001f;
}

// Kept for the year: only the year end rewrites the plant in slot 1, and each pass starts
// with the record emptied (forget_kept_values).
bool kept_water_cover(ModelState& s, integer j) {
  if (j < 1 || j > s.hru_sched_due.extent()) return is_water_cover(s, j);
  ScheduleDue& due = s.hru_sched_due(j);
  if (due.water_year != s.year_index) {
    due.water = is_water_cover(s, j);
    due.water_year = s.year_index;
  } else {
#if defined(VORN_CHECKED)
    if (due.water != is_water_cover(s, j)) {
      std::fprintf(stderr, "vorn2003: the open-water test of HRU %d changed within a year\n", j);
      std::fflush(stderr);
      std::abort();
    }
#endif
  }
  return due.water;
}

namespace {

// Evaporation from open water: Priestley-Taylor with the albedo of water, and 70 % of it as the
// actual evapotranspiration.
void water_cover_et(ModelState& s, integer j) {
  const real tk = s.hru_tmean(j) + 273.15f;
  // Slope of the saturation vapour pressure curve, kPa/K.
  const real slope = (5304.0f / (tk * tk)) * std::exp(21.255f - 5304.0f / tk);
  s.albedo_day = 0.08f;
  s.pet_day = 1.28f * ((1.0f - 0.08f) * s.hru_solar_rad(j) / 2.44f) * slope / (slope + 0.68f);
  s.et_day = 0.7f * s.pet_day;
}

void require_retention_scale(const ModelState& s, integer j) {
#if defined(VORN_CHECKED)
  // The curve-number readers refuse a curve number of 100, whose maximum retention is 0.
  if (!(s.hru_cn_smax(j) > 0.0f)) {
    std::fprintf(stderr, "vorn2003: HRU %d has a maximum retention of %g mm\n", j,
                 static_cast<double>(s.hru_cn_smax(j)));
    std::fflush(stderr);
    std::abort();
  }
#else
  (void)s;
  (void)j;
#endif
}

// The next HRU's line and record, cache line by cache line (the day reads most of them, the
// schedule entries of its crop slot and pothole among them). Nothing is read.
// Forced inline: as calls of their own, functions that only read are dropped as useless.
[[gnu::always_inline]] inline void prefetch_record(const ModelState& s, integer j) {
  if (const std::byte* line = s.hru_records.line(j))
    for (std::size_t at = 0; at < s.hru_records.line_bytes_used(); at += 64)
      __builtin_prefetch(line + at);
  if (const std::byte* record = s.hru_records.record(j))
    for (std::size_t at = 0; at < s.hru_records.record_bytes(); at += 64)
      __builtin_prefetch(record + at);
}

inline void observe(const HruDayObserver* observer, ModelState& s, HruStep step) {
  if (observer != nullptr) observer->after(s, step, observer->context);
}

}  // namespace

void hru_day(ModelState& s) { hru_day(s, nullptr); }

// The day of the HRU current_hru. The order of the steps is the behaviour: each process reads
// what the ones before it left in the state.
void hru_day(ModelState& s, const HruDayObserver* observer) {
  const integer j = s.current_hru;
  const integer y = s.hru_rot_year(j);
  // Heat-unit index of the HRU as it stands at each test: the plant's fraction of its heat
  // units while it grows, else the fraction of the year's base-zero heat units.
  const auto heat_index = [&s, j] {
    return s.hru_plant_growing(j) != 0 ? s.hru_phu_frac(j) : s.hru_base_hu_frac(j);
  };

  // The next HRU's record loads while this HRU's day runs.
  if (j < s.hru_count) prefetch_record(s, j + 1);

  varinit(s);

  if (kept_water_cover(s, j)) {
    water_cover_et(s, j);
    sumv(s);
    virtual_sub(s);
    observe(observer, s, HruStep::end);
    return;
  }

  // Automatic irrigation and fertilisation pointers: by date, then by the plant's heat units
  // (whether or not a plant grows); both can move on the same day.
  {
    integer& k = s.hru_auto_irr_index(j);
    if (s.day_of_year == due_auto_irr(s, y, k, j).day) ++k;
    if (heat_units_passed(s.hru_phu_frac(j), due_auto_irr(s, y, k, j).hu_frac)) ++k;
  }
  {
    integer& k = s.hru_auto_fert_index(j);
    if (s.day_of_year == due_auto_fert(s, y, k, j).day) ++k;
    if (heat_units_passed(s.hru_phu_frac(j), due_auto_fert(s, y, k, j).hu_frac)) ++k;
  }

  albedo(s);
  solt(s);

  // Surface processes only while the pothole is empty and released.
  if (surface_runs(s, j)) {
    surface(s);
    const real infiltration = s.precip_day - s.hru_surq(j);
    s.infiltration_day = infiltration > 0.0f ? infiltration : 0.0f;
  } else {
    // The curve-number step is skipped, but the day still starts from this soil water, mm.
    s.hru_sw_start(j) = s.hru_soil_water(j);
  }

  percmain(s);
  etpot(s);
  if (s.pot_volume(j) < 0.000001f) etact(s);
  wattable(s);

  // Retention parameter of the plant-ET curve-number method, mm.
  require_retention_scale(s, j);
  // Rain can drive the retention far below 0; over the tiny maximum retention of a curve
  // number near 100 the exponent then passes what a real holds. Beyond 20 (e^20, 5e8 times
  // the day's ET) the retention is restored in one day whatever the exponent.
  real et_exponent = -s.bsn_cn_coef * s.hru_cn_retention(j) / s.hru_cn_smax(j);
  if (et_exponent > 20.0f) et_exponent = 20.0f;
  s.hru_cn_retention(j) = s.hru_cn_retention(j) + s.pet_day * std::exp(et_exponent) -
                          s.precip_day + s.runoff_to_channel;
  observe(observer, s, HruStep::hydrology);

  // Every fertiliser operation of the day, then at most one whose heat units are passed.
  while (s.day_of_year == due_fert(s, y, s.hru_fert_index(j), j).day) fert(s);
  if (heat_units_passed(heat_index(), due_fert(s, y, s.hru_fert_index(j), j).hu_frac)) fert(s);
  observe(observer, s, HruStep::fertiliser);

  confert(s);
  observe(observer, s, HruStep::confert);
  conapply(s);
  graze(s);
  observe(observer, s, HruStep::graze);
  crpmd(s);
  observe(observer, s, HruStep::crpmd);

  s.et_day = s.transpiration_day + s.soil_evap_day + s.canopy_evap_day;

  nminrl(s);
  observe(observer, s, HruStep::nminrl);
  nitvol(s);
  observe(observer, s, HruStep::nitvol);
  pminrl(s);
  observe(observer, s, HruStep::pminrl);
  gwmod(s);

  // Pesticide operations: the heat-unit index is read after plant growth moved it.
  while (s.day_of_year == due_pest(s, y, s.hru_pest_index(j), j).day) apply(s);
  {
    const real frac = due_pest(s, y, s.hru_pest_index(j), j).hu_frac;
    if (frac > 0.0f && heat_units_passed(heat_index(), frac)) apply(s);
  }

  if (s.precip_day >= 2.54f) washp(s);
  decay(s);
  pestlch(s);

  if (s.peak_runoff_rate > 0.000001f && s.hru_surq(j) > 0.0f && s.precip_day > 0.0f) {
    enrsb(s, 0);
    if (s.hru_sed_yield(j) > 0.0f) pesty(s, 0);
    orgn(s, 0);
    psed(s, 0);
  }
  observe(observer, s, HruStep::sediment);

  nrain(s);
  observe(observer, s, HruStep::nrain);
  nlch(s);
  observe(observer, s, HruStep::nlch);
  solp(s);
  observe(observer, s, HruStep::solp);
  subwq(s);
  bacteria(s);

  if (s.hru_urban_method(j) >= 1) urban(s);
  // The pothole HRU is visited whatever its own routing fraction: its pothole takes its rain
  // while it covers the surface, and drains.
  if (s.hru_pot_frac(j) > 0.0f || s.hru_pothole_hru(j) == j) pothole(s);

  // Pothole release/impound pointer: by date, else by heat units.
  {
    integer& p = s.hru_pothole_index(j);
    const DueSlot pot = due_pot(s, y, p, j);
    if (s.day_of_year == pot.day) {
      ++p;
    } else {
      const real frac = pot.hu_frac;
      if (frac > 0.0001f && heat_units_passed(heat_index(), frac)) ++p;
    }
  }

  latsed(s);
  gwnutr(s);
  gw_no3(s);
  observe(observer, s, HruStep::groundwater_nutrients);
  surfstor(s);
  substor(s);

  if (s.hru_filter_width(j) > 0.0f) {
    filter(s);
    buffer(s);
  }

  // Water yield of the HRU, mm.
  const real yield = s.runoff_to_channel + s.hru_latq(j) + s.hru_gwq(j) + s.tile_flow_day;
  s.hru_wyld(j) = yield < 0.0f ? 0.0f : yield;
  s.surq_fraction_day = s.hru_wyld(j) > 0.0f ? s.runoff_to_channel / s.hru_wyld(j) : 0.0f;

  wetlan(s);
  hrupond(s);

  // Irrigation from the aquifers or from outside the watershed; the reach and reservoir
  // commands serve sources 1 and 2.
  if (s.hru_irr_source(j) >= 3) {
    const DueSlot irr = due_irr(s, y, s.hru_irr_index(j), j);
    if (irr.day >= 1) {
      if (s.day_of_year == irr.day) irrsub(s);
    } else if (heat_units_passed(s.hru_phu_frac(j), irr.hu_frac)) {
      irrsub(s);
    }
    if (due_auto_irr_thresh(s, y, s.hru_auto_irr_index(j), j) > 0.0f) autoirr(s);
  }

  watuse(s);
  watbal(s);
  sumv(s);
  virtual_sub(s);
  observe(observer, s, HruStep::end);
}

void subbasin(ModelState& s) { subbasin(s, nullptr); }

void subbasin(ModelState& s, const HruDayObserver* observer) {
  const integer sub = s.cmd_arg1;
  const integer n = s.sub_hru_count(sub);
  s.hru_pos_in_sub = 1;
  // A subbasin without HRUs runs nothing and leaves the current HRU as it was: its first HRU
  // number is 0, which no later routine of the day may read.
  if (n <= 0) return;
  s.current_hru = s.sub_first_hru(sub);
  for (integer run = 1; run <= n; ++run) {
    hru_day(s, observer);
    ++s.current_hru;
    ++s.hru_pos_in_sub;
  }
}

}  // namespace vorn
