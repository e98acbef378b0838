#include <cfloat>
#include <cmath>

#include "input/dbrecords.hpp"
#include "input/input_limits.hpp"
#include "input/readers.hpp"

namespace vorn {

float daily_decay(float half_life) {
  if (!(half_life > 0.0f)) return 0.0f;
  if (half_life < 1e-30f) return 0.0f;
  return std::exp(-(0.693f / half_life));
}

void readpest(ModelState& s) {
  DatabaseFile db(s, kPesticideDbUnit, "pesticide", s.pest_koc.extent());
  while (const std::optional<DatabaseFile::Entry> entry = db.next_entry(3)) {
    const auto& [fr, number, line] = *entry;

    FixedText<17> name;
    float koc = 0.0f, washoff = 0.0f, hlife_foliage = 0.0f, hlife_soil = 0.0f;
    float apply_eff = 0.0f, solubility = 0.0f;
    RecordFields fields(fr);
    fields.text(4, name);
    fields.real(21, 10, 1, "the Koc", koc);
    fields.real(31, 5, 2, "the wash-off fraction", washoff);
    fields.real(36, 8, 1, "the half-life on foliage", hlife_foliage);
    fields.real(44, 8, 1, "the half-life in the soil", hlife_soil);
    fields.real(52, 5, 2, "the application efficiency", apply_eff);
    fields.real(57, 11, 3, "the water solubility", solubility);
    // Koc is the ratio of the sorbed to the dissolved concentration per unit organic carbon: a
    // soil sorbs none at the least, and the most strongly held pesticides reach some 1e6 L/kg.
    // Past 1e8 (the calibration's range too) the sorption depths of the soil layers leave
    // single precision.
    if (fields.ok() && !(koc >= 0.0f && koc <= input_limits::kMostKoc)) {
      fields.refuse(21, 10, "the Koc",
                    "outside 0 to 1e8 (mg/kg)/(mg/L): no soil sorbs less than none, and none "
                    "sorbs a pesticide so strongly");
    }
    // Shares of the pesticide on the foliage and of the amount applied: one past 1 would wash
    // off or apply more pesticide than there is.
    if (fields.ok() && !(washoff >= 0.0f && washoff <= 1.0f)) {
      fields.refuse(31, 5, "the wash-off fraction",
                    "outside 0 to 1: rain would wash off more pesticide than the foliage holds");
    }
    if (fields.ok() && !(apply_eff >= 0.0f && apply_eff <= 1.0f)) {
      fields.refuse(52, 5, "the application efficiency",
                    "outside 0 to 1: an application would place more pesticide than applied");
    }
    // A solubility is the mass a litre of water can hold: below 0 the reaches would hold
    // negative pesticide (what dissolves beyond it leaves the water for the bed).
    if (fields.ok() && solubility < 0.0f) {
      fields.refuse(57, 11, "the water solubility",
                    "below 0 mg/L: no water holds less than no pesticide");
    }
    // The routed pesticide's solubility is kept in mg/m3, a thousand times the value read.
    if (fields.ok() && std::fabs(solubility) > FLT_MAX / 1000.0f) {
      fields.refuse(57, 11, "the water solubility", "too large for mg/m3 in a real");
    }
    // A litre of water cannot dissolve 10 kg of anything; past that the dissolved loads of
    // the soil and the reaches leave single precision.
    if (fields.ok() && solubility > input_limits::kMostSolubility) {
      fields.refuse(57, 11, "the water solubility", "above 1e7 mg/L, beyond any substance");
    }
    if (!fields.ok()) {
      db.skip(line, number, fields.problem());
      continue;
    }
    table_entry(s.pest_name, number, db.where(line) + ": pesticide number") = name;
    s.pest_koc(number) = koc;
    s.pest_washoff_frac(number) = washoff;
    s.pest_hlife_foliage(number) = hlife_foliage;
    s.pest_hlife_soil(number) = hlife_soil;
    s.pest_apply_eff(number) = apply_eff;
    s.pest_solubility(number) = solubility;
    s.pest_foliage_decay(number) = daily_decay(hlife_foliage);
    s.pest_soil_decay(number) = daily_decay(hlife_soil);
    // bsn_routed_pst still holds the database number of the pesticide routed in channels.
    if (number == s.bsn_routed_pst) s.bsn_routed_pst_sol = solubility * 1000.0f;
    db.stored(number, line);
  }
  db.close();
}

}  // namespace vorn
