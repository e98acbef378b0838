#include "input/dbrecords.hpp"
#include "input/readers.hpp"
#include "platform/fatal.hpp"

namespace vorn {

void readurban(ModelState& s) {
  DatabaseFile db(s, kUrbanDbUnit, "urban land type", s.urb_imp_frac.extent());
  InputFile& f = db.file();
  std::string_view first, second;
  while (f.next(first)) {
    const int line = f.line_number();
    const FixedRecord fr1(f, first);
    std::int32_t number = 0;
    const bool parsed = fr1.try_int_field(1, 3, number);
    // Every entry is two lines, as the sizing pass counted them.
    if (!f.next(second)) {
      db.cut_short(line, parsed, number, 1, 2);
      break;
    }
    const FixedRecord fr2(f, second);
    const DatabaseFile::Use use = db.number(parsed, number, fr1.field(1, 3), line);
    if (use == DatabaseFile::Use::end) break;
    if (use == DatabaseFile::Use::skip) continue;

    FixedText<4> name;
    float imp = 0.0f, conn_imp = 0.0f;  // impervious and directly connected fractions
    float curb = 0.0f, washoff = 0.0f, dirt_max = 0.0f, half_days = 0.0f;
    float tn = 0.0f, tp = 0.0f, no3 = 0.0f, imp_cn2 = 0.0f;
    RecordFields line1(fr1);
    line1.text(5, name);
    line1.real(65, 8, 3, "the impervious fraction", imp);
    line1.real(73, 8, 3, "the connected impervious fraction", conn_imp);
    if (!line1.ok()) {
      db.skip(line, number, line1.problem());
      continue;
    }
    RecordFields line2(fr2);
    line2.real(5, 8, 3, "the curb length density", curb);
    line2.real(13, 8, 3, "the wash-off coefficient", washoff);
    line2.real(21, 8, 3, "the build-up maximum", dirt_max);
    line2.real(29, 8, 3, "the days to half the build-up maximum", half_days);
    line2.real(37, 8, 3, "the total nitrogen concentration", tn);
    line2.real(45, 8, 3, "the total phosphorus concentration", tp);
    line2.real(53, 8, 3, "the nitrate concentration", no3);
    line2.real(61, 6, 1, "the impervious curve number", imp_cn2);
    // Bounds far past any street, beyond which the day's build-up and wash-off loads leave
    // single precision: 100 km of curb per ha (dense city blocks have 0.2 to 0.5), a wash-off
    // of 100 per mm of runoff (about 0.2 measured), 1e6 kg of solids per curb km (a heap a
    // metre high along the curb) and concentrations of 1e6 mg/kg, the solids' own mass.
    if (line2.ok() && !(curb >= 0.0f && curb <= 100.0f)) {
      line2.refuse(5, 8, "the curb length density", "outside 0 to 100 km/ha, beyond any street");
    }
    if (line2.ok() && !(washoff >= 0.0f && washoff <= 100.0f)) {
      line2.refuse(13, 8, "the wash-off coefficient", "outside 0 to 100 per mm, beyond any street");
    }
    if (line2.ok() && dirt_max > 1.0e6f) {
      line2.refuse(21, 8, "the build-up maximum", "above 1e6 kg per curb km, beyond any street");
    }
    if (line2.ok() && tn > 1.0e6f) {
      line2.refuse(37, 8, "the total nitrogen concentration",
                   "above 1e6 mg N/kg, more than the solids' own mass");
    }
    if (line2.ok() && tp > 1.0e6f) {
      line2.refuse(45, 8, "the total phosphorus concentration",
                   "above 1e6 mg P/kg, more than the solids' own mass");
    }
    if (!line2.ok()) {
      db.skip(line + 1, number, line2.problem());
      continue;
    }

    // The loads washed off are the solids times these concentrations (organic N is total N
    // less nitrate): a negative concentration, or more nitrate than total nitrogen, would
    // make negative loads or nitrogen from nothing.
    const auto refuse_negative = [&](int col, float value, const char* what, const char* unit) {
      if (value >= 0.0f) return;
      fatal(db.where(line + 1) + ", columns " + std::to_string(col) + "-" +
            std::to_string(col + 7) + ": " + what + " of urban land type " +
            std::to_string(number) + " is " + real_text(value) + " " + unit +
            "; expected 0 or more, as a negative one would wash off negative loads");
    };
    refuse_negative(37, tn, "the total nitrogen concentration", "mg N/kg");
    refuse_negative(45, tp, "the total phosphorus concentration", "mg P/kg");
    refuse_negative(53, no3, "the nitrate concentration", "mg N/kg");
    if (no3 > tn)
      fatal(db.where(line + 1) + ", columns 53-60: the nitrate concentration of urban land type " +
            std::to_string(number) + " is " + real_text(no3) +
            " mg N/kg, above its total nitrogen concentration " + real_text(tn) +
            " mg N/kg (columns 37-44); expected at most the total nitrogen, as the organic "
            "nitrogen washed off (total less nitrate) would be negative");

    // Defaults for values not given; a fraction must stay below 1.
    if (imp <= 0.0f) imp = 0.05f;
    if (imp >= 1.0f) imp = 0.99f;
    if (conn_imp <= 0.0f) conn_imp = 0.05f;
    if (conn_imp >= 1.0f) conn_imp = 0.99f;
    if (half_days <= 0.0f) half_days = 1.0f;
    if (dirt_max <= 0.0f) dirt_max = 1000.0f;  // kg per curb km
    if (imp_cn2 <= 0.0f) imp_cn2 = 98.0f;

    table_entry(s.urb_name, number, db.where(line) + ": urban land type number") = name;
    s.urb_imp_frac(number) = imp;
    s.urb_conn_imp_frac(number) = conn_imp;
    s.urb_curb_density(number) = curb;
    s.urb_washoff_coef(number) = washoff;
    s.urb_dirt_max(number) = dirt_max;
    s.urb_dirt_half_days(number) = half_days;
    s.urb_tn_conc(number) = tn;
    s.urb_tp_conc(number) = tp;
    s.urb_no3_conc(number) = no3;
    s.urb_imp_cn2(number) = imp_cn2;
    db.stored(number, line);
  }
  db.close();
}

}  // namespace vorn
