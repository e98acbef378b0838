// Average annual pesticide summary at the end of the standard output of a pass.
#include <string_view>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "platform/layout.hpp"

namespace vorn {

void pestw(ModelState& s) {
  static const Layout block(
      "(/,'AVERAGE ANNUAL PESTICIDE SUMMARY DATA, PESTICIDE #',I3,': ',A16,/,"
      "T20,'APPLIED = ',F15.4,' mg/ha',/,"
      "T20,'DECAYED = ',F15.4,' mg/ha',/,"
      "T20,'IN SURFACE RUNOFF ENTERING STREAM (DISSOLVED) = ',F15.4,' mg/ha',/,"
      "T20,'IN SURFACE RUNOFF ENTERING STREAM (SORBED) = ',F15.4,' mg/ha',/,"
      "T20,'LEACHED OUT OF SOIL PROFILE = ',F15.4,' mg/ha',/,"
      "T20,'IN LATERAL FLOW ENTERING STREAM = ',F15.4,' mg/ha')");
  static const Layout final_amounts(
      "(/,T20,'FINAL AMOUNT OF PESTICIDE ON PLANT = ',F15.4,' mg/ha',/,"
      "T20,'FINAL AMOUNT OF PESTICIDE IN GROUND = ',F15.4,' mg/ha')");
  constexpr real kMgPerKg = 1000000.0f;

  // A later pass without the second output writes nothing, but converts all the same.
  OutputFile* out = pass_output_file(s, kOutputStdUnit, kOutput2StdUnit);
  for (integer k = 1; k <= s.pesticide_count; ++k) {
    const integer p = s.pesticide_db_index(k);
    // kg/ha into mg/ha, in place: this runs once per pass.
    s.out_bsn_pest_aa(k, 3) = s.out_bsn_pest_aa(k, 3) * kMgPerKg;
    s.out_bsn_pest_aa(k, 4) = s.out_bsn_pest_aa(k, 4) * kMgPerKg;
    s.bsn_pst_applied(k) = s.bsn_pst_applied(k) * kMgPerKg;
    s.out_bsn_pest_decay(k) = s.out_bsn_pest_decay(k) * kMgPerKg;

    // What is left on the plants and in the soil, weighted by each HRU's share of the basin.
    real on_plant = 0.0f;
    real in_ground = 0.0f;
    for (integer j = 1; j <= s.hru_count; ++j) {
      if (s.hru_has_pesticide(j) != 1) continue;
      const real frac = s.hru_area_frac(j);
      on_plant += s.hru_pst_foliage(k, j) * frac;
      for (integer l = 1; l <= s.hru_layer_count(j); ++l) in_ground += s.sol_pst(k, j, l) * frac;
    }
    on_plant = on_plant * kMgPerKg;
    in_ground = in_ground * kMgPerKg;

    if (out == nullptr) continue;
    const std::string_view name =
        p >= 1 && p <= s.pest_name.extent() ? s.pest_name(p).view() : std::string_view();
    write_fmt(*out, block, p, name, s.bsn_pst_applied(k), s.out_bsn_pest_decay(k),
              s.out_bsn_pest_aa(k, 1), s.out_bsn_pest_aa(k, 2), s.out_bsn_pest_aa(k, 3),
              s.out_bsn_pest_aa(k, 4));
    write_fmt(*out, final_amounts, on_plant, in_ground);
  }
}

}  // namespace vorn
