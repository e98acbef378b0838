#include "input/dbrecords.hpp"
#include "input/readers.hpp"

namespace vorn {

void readfert(ModelState& s) {
  DatabaseFile db(s, kFertiliserDbUnit, "fertiliser", s.fert_min_n_frac.extent());
  while (const std::optional<DatabaseFile::Entry> entry = db.next_entry(4)) {
    const auto& [fr, number, line] = *entry;

    // Fractions of the fertiliser's mass, the ammonium share of its mineral nitrogen, and
    // its bacteria with the share of them that enters the soil solution.
    FixedText<8> name;
    float min_n = 0.0f, min_p = 0.0f, org_n = 0.0f, org_p = 0.0f, nh4 = 0.0f;
    float bact_p = 0.0f, bact_lp = 0.0f, bact_sol = 0.0f;
    RecordFields fields(fr);
    fields.text(6, name);
    fields.real(14, 8, 3, "the mineral nitrogen fraction", min_n);
    fields.real(22, 8, 3, "the mineral phosphorus fraction", min_p);
    fields.real(30, 8, 3, "the organic nitrogen fraction", org_n);
    fields.real(38, 8, 3, "the organic phosphorus fraction", org_p);
    fields.real(46, 8, 3, "the ammonium share of the mineral nitrogen", nh4);
    fields.real(54, 8, 3, "the persistent bacteria", bact_p);
    fields.real(62, 10, 2, "the less-persistent bacteria", bact_lp);
    fields.real(72, 10, 2, "the bacteria fraction in solution", bact_sol);
    // Shares of the applied mass (and of its mineral nitrogen, of its bacteria): beyond 0 to 1
    // an application would add more nutrient or bacteria than it holds, or a negative amount.
    struct Share {
      float value;
      int col, width;
      const char* what;
    };
    const Share shares[] = {
        {min_n, 14, 8, "the mineral nitrogen fraction"},
        {min_p, 22, 8, "the mineral phosphorus fraction"},
        {org_n, 30, 8, "the organic nitrogen fraction"},
        {org_p, 38, 8, "the organic phosphorus fraction"},
        {nh4, 46, 8, "the ammonium share of the mineral nitrogen"},
        {bact_sol, 72, 10, "the bacteria fraction in solution"},
    };
    for (const Share& share : shares)
      if (!(share.value >= 0.0f && share.value <= 1.0f))
        fields.refuse(share.col, share.width, share.what,
                      "outside 0 to 1: an application would add more than the fertiliser holds, "
                      "or a negative amount");
    // Bacteria per unit mass: never negative, and far below what a day's application of a
    // few tonnes would carry past the range of a real.
    const Share counts[] = {
        {bact_p, 54, 8, "the persistent bacteria"},
        {bact_lp, 62, 10, "the less-persistent bacteria"},
    };
    for (const Share& count : counts)
      if (!(count.value >= 0.0f && count.value <= 1e30f))
        fields.refuse(count.col, count.width, count.what,
                      "outside 0 to 1e30 per unit mass: a negative count, or more bacteria than "
                      "an application can carry");
    if (!fields.ok()) {
      db.skip(line, number, fields.problem());
      continue;
    }
    table_entry(s.fert_name, number, db.where(line) + ": fertiliser number") = name;
    s.fert_min_n_frac(number) = min_n;
    s.fert_min_p_frac(number) = min_p;
    s.fert_org_n_frac(number) = org_n;
    s.fert_org_p_frac(number) = org_p;
    s.fert_nh4_frac(number) = nh4;
    s.fert_bact_p(number) = bact_p;
    s.fert_bact_lp(number) = bact_lp;
    s.fert_bact_sol_frac(number) = bact_sol;
    db.stored(number, line);
  }
  db.close();
}

}  // namespace vorn
