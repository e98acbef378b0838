#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "input/curves.hpp"
#include "input/dbrecords.hpp"
#include "input/messages.hpp"
#include "input/readers.hpp"
#include "platform/fatal.hpp"

namespace vorn {

namespace {

constexpr int kLinesPerPlant = 5;

bool blank_line(std::string_view rec) {
  for (char c : rec)
    if (c != ' ' && c != '\t') return false;
  return true;
}

// The values of one free-format record, taken from its own line alone. The sizing pass
// groups the file in entries of five lines, so a record must not run on into the next line:
// a line that holds too few values is a short record, not the start of a longer one. Its reads
// leave the database file as the input read last, at the line of the record.
class LineValues {
 public:
  LineValues(const InputFile& f, std::string_view rec)
      : line_(InputFile::record_of(f, rec)), read_(line_, {}, true) {}
  template <class T>
  LineValues& value(T& v) {
    ++count_;
    read_.value(v);
    if (failed_ == 0 && read_.status() != ReadStatus::ok) failed_ = count_;
    return *this;
  }
  void finish() { (void)read_.finish(); }
  // Position (1-based) of the first value not read, 0 when all were read.
  int failed() const { return failed_; }
  bool short_line() const { return read_.status() == ReadStatus::end_of_file; }

 private:
  InputFile line_;
  FreeRead read_;
  int count_ = 0;
  int failed_ = 0;
};

constexpr std::string_view kRecord2[10] = {"the radiation-use efficiency",
                                           "the potential harvest index",
                                           "the maximum leaf area index",
                                           "the heat-unit fraction of the first leaf-area point",
                                           "the leaf-area fraction of the first leaf-area point",
                                           "the heat-unit fraction of the second leaf-area point",
                                           "the leaf-area fraction of the second leaf-area point",
                                           "the heat-unit fraction at which the leaf area declines",
                                           "the maximum canopy height",
                                           "the maximum root depth"};
constexpr std::string_view kRecord3[10] = {"the optimal temperature",
                                           "the base temperature",
                                           "the nitrogen fraction of the yield",
                                           "the phosphorus fraction of the yield",
                                           "the nitrogen fraction at emergence",
                                           "the nitrogen fraction at half maturity",
                                           "the nitrogen fraction at maturity",
                                           "the phosphorus fraction at emergence",
                                           "the phosphorus fraction at half maturity",
                                           "the phosphorus fraction at maturity"};
constexpr std::string_view kRecord4[10] = {
    "the harvest index under water stress",
    "the minimum cover factor C",
    "the maximum stomatal conductance",
    "the vapour pressure deficit of the second conductance point",
    "the conductance fraction at that deficit",
    "the decline of radiation-use efficiency per kPa",
    "the elevated CO2 concentration",
    "the radiation-use efficiency at that concentration",
    "the residue decomposition coefficient",
    "the minimum leaf area index"};

// One entry as read; records 2 to 4 hold ten reals each, record 5 four.
struct PlantEntry {
  std::int32_t number = 0;
  FixedText<4> name;
  std::int32_t land_class = 0;
  float rec2[10] = {};
  float rec3[10] = {};
  float rec4[10] = {};
  float leaf_fall = 0.0f, years_to_maturity = 0.0f, tree_biomass = 0.0f, extinction = 0.0f;
};

// Reads records 2 to 4 (ten reals) from their own lines; "" or why the entry is refused.
std::string read_ten(const InputFile& f, std::string_view rec, int record, float* values,
                     const std::string_view* names) {
  LineValues list(f, rec);
  for (int k = 0; k < 10; ++k) list.value(values[k]);
  list.finish();
  if (list.failed() == 0) return {};
  const std::string what = "record " + std::to_string(record);
  if (list.short_line()) {
    return what + " holds " + std::to_string(list.failed() - 1) +
           " of its 10 values on its line (the next is " + std::string(names[list.failed() - 1]) +
           ")";
  }
  return what + ", value " + std::to_string(list.failed()) + " (" +
         std::string(names[list.failed() - 1]) + ") is not a number";
}

// Reads record 5: four fixed fields of 8 columns with 3 implied decimals; "" or why the entry
// is refused.
std::string read_record5(const InputFile& f, std::string_view rec, PlantEntry& e) {
  const FixedRecord fr(f, rec);
  RecordFields fields(fr);
  fields.real(1, 8, 3, "the leaf-fall fraction", e.leaf_fall);
  fields.real(9, 8, 3, "the years to maturity", e.years_to_maturity);
  fields.real(17, 8, 3, "the maximum tree biomass", e.tree_biomass);
  fields.real(25, 8, 3, "the light extinction coefficient", e.extinction);
  if (fields.ok() && !(e.leaf_fall >= 0.0f && e.leaf_fall <= 1.0f)) {
    fields.refuse(1, 8, "the leaf-fall fraction",
                  "outside 0 to 1: a share of a whole cannot be negative or pass it");
  }
  if (fields.ok() && !(std::fabs(e.years_to_maturity) < 2147483648.0f)) {
    fields.refuse(9, 8, "the years to maturity", "beyond any whole number of years");
  }
  if (fields.ok() && std::fabs(e.tree_biomass) > FLT_MAX / 1000.0f) {
    fields.refuse(17, 8, "the maximum tree biomass", "too large for kg/ha in a real");
  }
  // Leaf area times this coefficient is the canopy's optical depth; real canopies have
  // 0.3 to 1. Below 0.000001 the default stands.
  if (fields.ok() && e.extinction > 100.0f) {
    fields.refuse(25, 8, "the light extinction coefficient", "above 100, beyond any canopy");
  }
  return fields.problem();
}

// Shares of a whole in records 2 to 4 (record, value): the heat-unit and leaf-area fractions
// of the leaf-area curve and its decline, the nitrogen and phosphorus mass fractions of the
// yield and the biomass, and the share of the maximum conductance at the second deficit.
struct ShareValue {
  int record, value;
};
constexpr ShareValue kShares[] = {{2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 3},  {3, 4},
                                  {3, 5}, {3, 6}, {3, 7}, {3, 8}, {3, 9}, {3, 10}, {4, 5}};

// "" or why the first share outside 0 to 1 refuses the entry; `line` gets its record's line.
std::string share_outside_whole(const PlantEntry& e, int first_line, int& line) {
  const float* const records[3] = {e.rec2, e.rec3, e.rec4};
  const std::string_view* const names[3] = {kRecord2, kRecord3, kRecord4};
  for (const ShareValue& v : kShares) {
    const float x = records[v.record - 2][v.value - 1];
    if (x >= 0.0f && x <= 1.0f) continue;
    line = first_line + v.record - 1;
    return "record " + std::to_string(v.record) + ", value " + std::to_string(v.value) + " (" +
           std::string(names[v.record - 2][v.value - 1]) + ") is " + real_text(x) +
           ", outside 0 to 1: a share of a whole cannot be negative or pass it";
  }
  return {};
}

// Values of records 2 to 4 that a plant cannot take, beyond any plant on Earth by far; past
// them growth, interception, evapotranspiration or harvest leave single precision. A value
// below its default's threshold is taken as not given, so those have no lower bound here.
struct BoundedValue {
  int record, value;
  float low, high;
  const char* why;
};
constexpr float kNoLowerBound = -FLT_MAX;
// m: the deepest roots found reach some 70 m.
constexpr float kDeepestRoots = 100.0f;
constexpr BoundedValue kBounded[] = {
    {2, 2, 0.0f, 100.0f, "no crop's harvest index passes 2"},
    {2, 3, 0.0f, 100.0f, "the densest canopies hold about 20 m2 of leaves per m2"},
    {2, 9, 0.0f, 1000.0f, "the tallest trees are about 120 m high"},
    {3, 1, -100.0f, 100.0f, "no plant grows outside the air temperatures on Earth (deg C)"},
    {3, 2, -100.0f, 100.0f, "no plant grows outside the air temperatures on Earth (deg C)"},
    {4, 1, 0.0f, 100.0f, "no crop's harvest index passes 2"},
    {4, 2, kNoLowerBound, 1.0f, "a cover can only lessen the loss of bare soil"},
    // Drier air lowers the efficiency to at least 0.27 of its value; it never raises it, and a
    // negative decline grew the biomass past the tables. Crops lose some 6 to 10 per kPa.
    {4, 6, 0.0f, 1000.0f, "drier air can only lower the radiation-use efficiency"},
    {4, 10, 0.0f, 100.0f, "the densest canopies hold about 20 m2 of leaves per m2"},
};

// "" or why the first value outside its bounds refuses the entry; `line` gets its record's
// line.
std::string value_out_of_bounds(const PlantEntry& e, int first_line, int& line) {
  const float* const records[3] = {e.rec2, e.rec3, e.rec4};
  const std::string_view* const names[3] = {kRecord2, kRecord3, kRecord4};
  for (const BoundedValue& v : kBounded) {
    const float x = records[v.record - 2][v.value - 1];
    if (x >= v.low && x <= v.high) continue;
    line = first_line + v.record - 1;
    const std::string range = v.low == kNoLowerBound
                                  ? "above " + real_text(v.high)
                                  : "outside " + real_text(v.low) + " to " + real_text(v.high);
    return "record " + std::to_string(v.record) + ", value " + std::to_string(v.value) + " (" +
           std::string(names[v.record - 2][v.value - 1]) + ") is " + real_text(x) + ", " + range +
           ": " + v.why;
  }
  return {};
}

// q = num / den in reals; false when den is 0 or the quotient would not fit a real.
bool quotient(float num, float den, float& q) {
  if (!(std::fabs(den) >= FLT_MIN)) return false;
  if (std::fabs(static_cast<double>(num) / den) > 1e30) return false;
  q = num / den;
  return true;
}

// Nitrogen or phosphorus fraction of the biomass over the heat-unit fraction: N1 at
// emergence, N2 at half maturity, N3 at maturity (column n of curve). The three are first
// made to fall; the curve 1 - y(x) then scales N3 + (N1 - N3)(1 - y) through all three.
bool fraction_curve(ModelState& s, Array2<real>& curve, std::int32_t n, float& shape1,
                    float& shape2, const std::string& what) {
  const float n1 = curve(1, n);
  float n2 = curve(2, n);
  float n3 = curve(3, n);
  if (n1 - n2 < 0.0001f) n2 = n1 - 0.0001f;
  if (n2 - n3 < 0.0001f) n3 = 0.75f * n3;
  curve(2, n) = n2;
  curve(3, n) = n3;
  const float d = n1 - n3;
  float drop = 0.0f, last = 0.0f;
  if (!quotient(n2 - n3, d, drop) || !quotient(0.00001f, d, last)) {
    shape1 = 0.0f;
    shape2 = 0.0f;
    input_warning(s, what + ": the fractions at emergence (" + real_text(n1) +
                         ") and at maturity (" + real_text(n3) +
                         ") leave no range for the curve; stored instead: c1 = 0, c2 = 0");
    return false;
  }
  return ascrv(s, 1.0f - drop, 1.0f - last, 0.5f, 1.0f, shape1, shape2, what);
}

// The derived values of a growing plant (steps 5 to 10 of the database's rules); false when
// one of its curves could not be fitted and holds a stand-in.
bool derive_curves(ModelState& s, const PlantEntry& e, const std::string& who) {
  const std::int32_t n = e.number;
  bool fitted = true;

  // Leaf area over the heat-unit fraction, through the file's two points.
  fitted &= ascrv(s, e.rec2[4], e.rec2[6], e.rec2[3], e.rec2[5], s.crop_lai_shape1(n),
                  s.crop_lai_shape2(n), who + ", leaf-area curve");

  // Radiation-use efficiency over CO2 (ppm), scaled by 0.01 into the curve's range: the
  // ambient point at 330 ppm and the elevated one (330 read as 660). Growth takes the curve
  // above 330 ppm only.
  float co2_high = e.rec4[6];
  if (co2_high == 330.0f) co2_high = 660.0f;
  fitted &=
      ascrv(s, s.crop_rue(n) * 0.01f, e.rec4[7] * 0.01f, 330.0f, co2_high, s.crop_co2_shape1(n),
            s.crop_co2_shape2(n), who + ", CO2 curve", CurveUse{.evaluated_from = 330.0f});

  // Minimum cover factor, kept as its logarithm; at least 0.001.
  float cover = e.rec4[1];
  if (cover < 0.0001f) cover = 0.001f;
  s.crop_usle_c_ln(n) = std::log(cover);

  fitted &= fraction_curve(s, s.crop_n_frac_curve, n, s.crop_n_curve_shape1(n),
                           s.crop_n_curve_shape2(n), who + ", nitrogen curve");
  fitted &= fraction_curve(s, s.crop_p_frac_curve, n, s.crop_p_curve_shape1(n),
                           s.crop_p_curve_shape2(n), who + ", phosphorus curve");

  // Stomatal conductance falls linearly from its maximum at 1 kPa of vapour pressure deficit
  // to the given fraction at the second deficit: the fall per kPa.
  float slope = 0.0f;
  if (!quotient(1.0f - e.rec4[4], e.rec4[3] - 1.0f, slope)) {
    slope = 0.0f;
    fitted = false;
    input_warning(s, who +
                         ", conductance line: its second point lies at a vapour pressure "
                         "deficit of " +
                         real_text(e.rec4[3]) +
                         " kPa, where the line from 1 kPa has no slope; stored instead: 0");
  }
  s.crop_cond_vpd_slope(n) = slope;
  return fitted;
}

// What every warning of a curve that cannot be fitted ends with: the stand-in stored for it.
constexpr std::string_view kStandIn = "; stored instead: ";

// The derived values of a growing plant. A plant whose curves cannot be fitted stays stored,
// flagged so that planting it stops the run; that stop gives as its reasons the warnings of
// the fits, each without the entry's place, which it names once, and without the stand-in,
// which no run uses.
void derive_or_refuse(ModelState& s, DatabaseFile& db, const PlantEntry& e, int line) {
  const std::int32_t n = e.number;
  const std::string who =
      db.where(line) + ": plant " + std::to_string(n) + " (" + std::string(e.name.trimmed()) + ")";
  const std::size_t from = warnings_given(s).size();
  const bool fitted = derive_curves(s, e, who);
  s.crop_entry_status(n) = fitted ? kCropUsable : kCropCurvesFailed;
  if (fitted) return;
  std::vector<WarningSpan> reasons =
      warning_parts(warnings_given(s), from, escape_nul(who + ", "), kStandIn);
  input_warning(s, who +
                       " cannot be grown with these curves: a management schedule that "
                       "plants it stops the run");
  db.refuse_stored(line, n, std::move(reasons));
}

}  // namespace

void readcrop(ModelState& s) {
  DatabaseFile db(s, kPlantDbUnit, "plant", s.crop_rue.extent());
  InputFile& f = db.file();
  // Derived anew on every reading of the input, and so is what curno has reported.
  s.crop_entry_status.allocate(s.crop_rue.extent());
  s.hru_cn_fit_warned.allocate(s.hru_cn1.extent());

  // A record 1 that stops early (a slash) keeps the land-cover class of the entry before.
  std::int32_t land_class = 0;
  std::string_view rec;
  for (;;) {
    // Record 1 is the first line that holds a value, as the sizing pass takes it.
    bool found = false;
    while (f.next(rec)) {
      if (!blank_line(rec)) {
        found = true;
        break;
      }
    }
    if (!found) break;
    const int line = f.line_number();
    PlantEntry e;
    e.land_class = land_class;
    LineValues record1(f, rec);
    record1.value(e.number).value(e.name).value(e.land_class).finish();
    const bool number_parsed = record1.failed() != 1;

    std::string_view lines[kLinesPerPlant - 1];
    int more = 0;
    while (more < kLinesPerPlant - 1 && f.next(lines[more])) ++more;
    if (more < kLinesPerPlant - 1) {
      db.cut_short(line, number_parsed, e.number, 1 + more, kLinesPerPlant);
      break;
    }
    const DatabaseFile::Use use = db.number(number_parsed, e.number, first_free_item(rec), line);
    if (use == DatabaseFile::Use::end) break;
    if (use == DatabaseFile::Use::skip) continue;

    std::string problem;
    int problem_line = line;
    if (record1.failed() == 2) {
      problem = record1.short_line() ? "record 1 holds no plant code on its line"
                                     : "the plant code of record 1 cannot be read";
    } else if (record1.failed() == 3) {
      problem = record1.short_line() ? "record 1 holds no land-cover class on its line"
                                     : "the land-cover class of record 1 is not a whole number";
    }
    float* const values[3] = {e.rec2, e.rec3, e.rec4};
    const std::string_view* const names[3] = {kRecord2, kRecord3, kRecord4};
    for (int k = 0; k < 3 && problem.empty(); ++k) {
      problem = read_ten(f, lines[k], k + 2, values[k], names[k]);
      problem_line = line + 1 + k;
    }
    if (problem.empty()) {
      problem = read_record5(f, lines[3], e);
      problem_line = line + 4;
    }
    if (problem.empty()) problem = share_outside_whole(e, line, problem_line);
    if (problem.empty()) problem = value_out_of_bounds(e, line, problem_line);
    if (!problem.empty()) {
      db.skip(problem_line, e.number, problem);
      // An earlier entry of the same number stays usable.
      if (s.crop_entry_status(e.number) == kCropNotGiven) {
        s.crop_entry_status(e.number) = kCropUnreadable;
      }
      continue;
    }

    // The root depth only bounds the soil's rooting depth (a plant's below 1 mm takes the
    // soil's): one no plant has runs, but says nothing of the plant.
    const std::string record2 = db.where(line + 1);
    check_range(
        s, e.rec2[9], Place(record2),
        "record 2, value 10 (the maximum root depth, m) of plant " + std::to_string(e.number),
        {.basin_least = 0.0f, .basin_most = kDeepestRoots}, "",
        "the roots of any plant (some 70 m)");

    const std::int32_t n = e.number;
    land_class = e.land_class;
    table_entry(s.crop_name, n, db.where(line) + ": plant number") = e.name;
    s.crop_class(n) = e.land_class;
    s.crop_rue(n) = e.rec2[0];
    s.crop_harvest_index(n) = e.rec2[1];
    s.crop_max_lai(n) = e.rec2[2];
    s.crop_lai_decline_frac(n) = e.rec2[7];
    s.crop_max_canopy_height(n) = e.rec2[8];
    s.crop_max_root_depth(n) = e.rec2[9];
    s.crop_opt_temp(n) = e.rec3[0];
    s.crop_base_temp(n) = e.rec3[1];
    s.crop_yield_n_frac(n) = e.rec3[2];
    s.crop_yield_p_frac(n) = e.rec3[3];
    for (int k = 1; k <= 3; ++k) {
      s.crop_n_frac_curve(k, n) = e.rec3[3 + k];
      s.crop_p_frac_curve(k, n) = e.rec3[6 + k];
    }
    s.crop_min_harvest_index(n) = e.rec4[0];
    s.crop_max_stomatal_cond(n) = e.rec4[2];
    s.crop_rue_vpd_decline(n) = e.rec4[5];
    s.crop_residue_decomp(n) = e.rec4[8];
    s.crop_min_lai(n) = e.rec4[9];
    s.crop_leaf_fall_frac(n) = e.leaf_fall;
    s.crop_years_to_maturity(n) = static_cast<integer>(e.years_to_maturity);  // toward zero
    s.crop_tree_max_biomass(n) = e.tree_biomass * 1000.0f;                    // t/ha to kg/ha
    s.crop_light_extinction(n) = e.extinction;
    db.stored(n, line);

    if (s.crop_light_extinction(n) < 0.000001f) s.crop_light_extinction(n) = 0.65f;
    if (s.crop_residue_decomp(n) < 0.000001f) s.crop_residue_decomp(n) = s.bsn_residue_decomp_coef;

    // Open water, and covers without growth, get no growth curves; the curves of an earlier
    // entry of the same number stay, and so does what they were worth.
    if (s.crop_name(n) == "WATR" || s.crop_rue(n) <= 0.0f) {
      if (s.crop_entry_status(n) != kCropCurvesFailed) s.crop_entry_status(n) = kCropUsable;
      continue;
    }
    derive_or_refuse(s, db, e, line);
  }
  db.close();
}

void require_growable_plant(const ModelState& s, integer plant, const Place& where) {
  const integer last = s.crop_entry_status.extent();
  const integer status = plant >= 1 && plant <= last ? s.crop_entry_status(plant) : kCropNotGiven;
  if (status == kCropUsable) return;
  const DatabaseLog& log = s.origins.database(Database::plant);
  const bool logged = std::any_of(log.refused.begin(), log.refused.end(),
                                  [&](const DatabaseLog::Refusal& r) { return r.number == plant; });
  // Only a state whose plant table was filled without its reader has a plant flagged but no
  // reason logged.
  if (status != kCropNotGiven && !logged) {
    std::string name;
    if (!s.crop_name(plant).is_blank())
      name = " (" + std::string(s.crop_name(plant).trimmed()) + ")";
    fatal(where.text() + ": plant " + std::to_string(plant) + name + " cannot be used: " +
          (status == kCropCurvesFailed ? "its growth curves could not be fitted"
                                       : "its entry in the plant database could not be read"));
  }
  stop_on_missing_entry(s, Database::plant, last, plant, "plant", where);
}

}  // namespace vorn
