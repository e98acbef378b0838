// The management schedule of one HRU: each operation record goes into the slot of its
// family in its rotation year, with the reader's defaults, and the crop carried from year
// to year is filled in at each year end and at the end of the file.
#include <string>

#include "input/calendar.hpp"
#include "input/dbrecords.hpp"
#include "input/messages.hpp"
#include "input/pinuesamp.hpp"
#include "input/readmgt_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Columns of a record's fields: first column and width.
struct Field {
  // The columns count from 1: kI1{20, 4} is columns 20 to 23, the same numbers the messages print.
  int col, width;
};
// kDate spans month, separator and day together (columns 2 to 6), because a bad date is reported
// as a whole, while read_mgt_record reads the two parts separately. The layout is shared by the
// reading and the messages of apply, so a field moved here moves in both; the month, day and
// operation code columns are written out in read_mgt_record instead.
constexpr Field kDate{2, 5}, kHu{8, 8}, kI1{20, 4}, kI2{25, 3}, kI3{29, 2};
constexpr Field kR1{32, 12}, kR2{45, 6}, kR3{52, 11}, kR4{64, 4}, kR5{69, 6}, kR6{76, 5};

// kg/ha of a fertiliser in one application that some field receives: 100 t/ha of manure.
constexpr real kMostDressing = 1.0e5f;

}  // namespace

// Cuts one fixed-column line into its fields without judging their meaning: what I1 or R1 stands
// for depends on the operation code, and apply decides that. The code itself is not checked here,
// so a 0 (year end) or an unknown code comes back like any other.
MgtRecord read_mgt_record(InputFile& f, integer year) {
  std::string_view rec;
  if (!f.next(rec))
    fatal(
        end_of_file_message(f, "an operation record of rotation year " + std::to_string(year) +
                                   " (each rotation year ends with a record of operation code 0)"));
  const FixedRecord fr(f, rec);
  MgtRecord r;
  // The line number travels with the record, so that the later checks in ScheduleBuilder can name
  // it without relying on the file's current position.
  r.line = f.line_number();
  r.month = fr.int_field(2, 2, "the month (I2)");
  r.day = fr.int_field(5, 2, "the day (I2)");
  // The argument after the width is the number of decimals, the d of Fw.d; it has to agree with
  // the format quoted in the label, here 3 for F8.3.
  r.hu = fr.real_field(kHu.col, kHu.width, 3, "the heat-unit fraction (F8.3)");
  r.code = fr.int_field(17, 2, "the operation code (I2)");
  r.i1 = fr.int_field(kI1.col, kI1.width, "integer field 1 (I4)");
  r.i2 = fr.int_field(kI2.col, kI2.width, "integer field 2 (I3)");
  r.i3 = fr.int_field(kI3.col, kI3.width, "integer field 3 (I2)");
  r.r1 = fr.real_field(kR1.col, kR1.width, 5, "real field 1 (F12.5)");
  r.r2 = fr.real_field(kR2.col, kR2.width, 2, "real field 2 (F6.2)");
  r.r3 = fr.real_field(kR3.col, kR3.width, 5, "real field 3 (F11.5)");
  r.r4 = fr.real_field(kR4.col, kR4.width, 2, "real field 4 (F4.2)");
  r.r5 = fr.real_field(kR5.col, kR5.width, 2, "real field 5 (F6.2)");
  r.r6 = fr.real_field(kR6.col, kR6.width, 2, "real field 6 (F5.2)");
  return r;
}

namespace {

// Two overloads, so that the template below can print its value whether it is a real or an
// integer.
std::string value_text(real v) { return real_text(v); }
std::string value_text(integer v) { return std::to_string(v); }

// The caller decides in `replaced` whether the default rule applies; this function only picks the
// value and reports a negative one. With the rule "at most 1e-6 becomes 0.2", a blank field (0)
// gives 0.2 silently, -0.5 gives 0.2 with a warning, and 0.4 is returned unchanged. A negative
// value for which `replaced` is false is returned without a message.
template <class T>
T defaulted(ModelState& s, T v, bool replaced, T fallback, const Place& where,
            std::string_view what) {
  if (!replaced) return v;
  if (v < T{0})
    input_warning(s, where.text() + ": " + std::string(what) + " " + value_text(v) +
                         " is negative; " + value_text(fallback) + " is used");
  return fallback;
}

}  // namespace

// The two public overloads keep the template private to this source file; the type of v and of the
// fallback selects between them, so both should have the same type.
real with_default(ModelState& s, real v, bool replaced, real fallback, const Place& where,
                  std::string_view what) {
  return defaulted(s, v, replaced, fallback, where, what);
}
integer with_default(ModelState& s, integer v, bool replaced, integer fallback, const Place& where,
                     std::string_view what) {
  return defaulted(s, v, replaced, fallback, where, what);
}

// For a yield N fraction of 0.02, a radiation-use efficiency of 30 and a harvest index of 0.5, the
// result is 0.02 x 30 x 350 = 210 kg N/ha. The plant number indexes the crop tables directly,
// which is why apply calls require_growable_plant on it beforehand.
real plant_n_target(const ModelState& s, integer plant, const Place& where) {
  const auto what = [&] {
    return where.text() + ": the nitrogen target of plant " + std::to_string(plant) +
           " (yield N fraction x radiation-use efficiency x 350 or 1000)";
  };
  const real n_yield = checked_mul(s.crop_yield_n_frac(plant), s.crop_rue(plant), what);
  return checked_mul(n_yield, s.crop_harvest_index(plant) < 1.0f ? 350.0f : 1000.0f, what);
}

// Tests the upper bound alone, and a value equal to `most` passes. A negative value also passes,
// so callers treat negatives separately, with refuse_negative, warn_if_negative or a default rule.
void refuse_above(real v, real most, const Place& where, std::string_view what,
                  std::string_view beyond) {
  if (v > most)
    fatal(where.text() + ": " + std::string(what) + " " + real_text(v) + " is above " +
          real_text(most) + ", beyond " + std::string(beyond) + "; expected 0 to " +
          real_text(most));
}

// The builder keeps references to the state and the file, so both must outlive it. Calls follow
// the file: apply for each operation, year_end at each code 0, then fill_end once. The harvest
// counter is set so that harvest k meets crop slot k: with an initial plant the first harvest is k
// = 1 for slot 1; without one, the first planting opens slot 2 and the first harvest is k = 2.
ScheduleBuilder::ScheduleBuilder(ModelState& s, const InputFile& f, integer h,
                                 integer initial_plant)
    : s_(s), f_(f), h_(h), plant_(initial_plant) {
  // A crop growing at the start occupies crop slot 1 without a planting record, so its
  // first harvest-and-kill is the year's first.
  if (initial_plant > 0) harvkill_ = 0;
}

// Dimension 1 of a schedule table is the rotation year and dimension 2 the slot, both counted from
// 1. The call has to come before the element is touched, and it checks one table only: the sibling
// tables written after it must be at least as large in these two dimensions. The HRU index is not
// checked.
template <class Slots>
void ScheduleBuilder::need_slot(const Slots& a, integer y, integer n, const MgtRecord& r,
                                std::string_view what) const {
  if (y >= 1 && y <= a.extent(1) && n >= 1 && n <= a.extent(2)) return;
  fatal(at_line(f_, r.line) + ": this " + std::string(what) + " record (operation code " +
        std::to_string(r.code) + ") needs slot " + std::to_string(n) + " of rotation year " +
        std::to_string(y) + ", but the schedule was sized for " + std::to_string(a.extent(2)) +
        " slots and " + std::to_string(a.extent(1)) + " years (" + a.name() +
        "); the file changed after the sizing pass read it");
}

// Common start of the operations that keep a slot counter of their own. It returns the slot
// number, which the caller uses to store the remaining values of the record, so that date, trigger
// and amounts stay at the same index. Only `days` is checked; hu_fracs must have the same extents.
template <class Days, class Fracs>
integer ScheduleBuilder::take_slot(integer& counter, Days& days, Fracs& hu_fracs, integer y,
                                   integer day, const MgtRecord& r, std::string_view what) {
  // The counter holds the last slot used, so from 0 the first record of the year gets slot 1.
  const integer n = ++counter;
  need_slot(days, y, n, r, what);
  days(y, n, h_) = day;
  // Without a positive fraction the element keeps the value it already had, rather than being
  // overwritten with the record's 0 or negative number.
  if (r.hu > 0.0f) hu_fracs(y, n, h_) = r.hu;
  return n;
}

// Accepts 0 <= cn < 100. The retention varies as 100 / CN - 1, which is 0 at 100 and negative
// above it.
void ScheduleBuilder::check_cn(real cn, const MgtRecord& r, std::string_view field) const {
  // 0 leaves the curve number as it is; a negative one has no retention, and one of 100 or
  // more none either: the runoff's retention would divide by a maximum retention of 0.
  if (cn < 0.0f || cn >= 100.0f)
    fatal(at_line(f_, r.line) + ": " + std::string(field) + " holds the curve number " +
          real_text(cn) + " for HRU " + std::to_string(h_) +
          "; it must be 0 (no change) or above 0 and below 100");
}

// Works in place on the stored slot, so it must be called after the amount has been stored. Terms
// of 5 and -2 % add up to 3 %, and an amount of 200 becomes 200 x 1.03 = 206.
void ScheduleBuilder::perturb(real& amount, const Array2<real>& terms, const MgtRecord& r,
                              std::string_view what) const {
  // Outside method 9, or when the table has no row for this HRU or fewer than two terms, the
  // amount stays as read and no draw is made.
  if (s_.cal_method != 9 || h_ > terms.extent(1) || terms.extent(2) < 2) return;
  // One draw of the management amounts' mode (fertiliser and pesticide alike): it only moves
  // the input-uncertainty draws on; the amount takes the two terms without the factor.
  constexpr integer kManagementDrawMode = 6;
  // The draw happens once per perturbed amount, so the number and order of the perturb calls
  // decide where the sequence of draws stands afterwards.
  if (s_.cal_pert_mode.extent() >= kManagementDrawMode)
    pinuesamp(s_, s_.cal_pert_factor, s_.cal_pert_mode(kManagementDrawMode));
  // Built before the arithmetic, so that an overflow message quotes the amount as it was before
  // the change.
  const std::string text = at_columns(f_, r.line, kR1.col, kR1.width) + ": the " +
                           std::string(what) + " " + real_text(amount) +
                           " perturbed by the terms " + real_text(terms(h_, 1)) + " and " +
                           real_text(terms(h_, 2)) + " % of HRU " + std::to_string(h_);
  const real percent = checked_add(terms(h_, 1), terms(h_, 2), text);
  amount = checked_mul(amount, 1.0f + percent / 100.0f, text);
}

// Turns month and day into a day of the year, with 0 meaning "no date". The checks go from the
// month, which must be a valid table index before jdt uses it, to the resulting day number, and
// last to the calendar, where a mismatch is only a warning.
integer ScheduleBuilder::record_day(const MgtRecord& r) {
  // The day field is ignored here: a record with month 0 and day 15 still has no date.
  if (r.month == 0) return 0;  // the operation falls due by heat units only
  // The start of each message, made only for a message.
  const auto where_date = [&] {
    return at_columns(f_, r.line, kDate.col, kDate.width) + ": month " + std::to_string(r.month) +
           " day " + std::to_string(r.day);
  };
  // Month 13 is let through at this point if the table has an entry for it; the day range and the
  // calendar check below then deal with it.
  if (r.month < 0 || r.month > 13 || r.month > s_.month_cum_days.extent())
    fatal(where_date() +
          ": the month is outside 0 to 13, beyond the table of days before each month");
  const integer day = jdt(s_.month_cum_days, r.day, r.month);
  // 366 is accepted for leap years.
  if (day < 1 || day > 366)
    fatal(where_date() + " is day " + std::to_string(day) +
          " of the year, outside 1 to 366: the operation would never fall due on its date, "
          "and the later operations of its kind that year would wait behind it");
  // A date such as 30 February gets this far if its day number lies within 1 to 366, and it is
  // then kept under that number.
  if (!is_calendar_date(r.day, r.month))
    input_warning(s_, where_date() + " is not a calendar date; it is taken as day " +
                          std::to_string(day) + " of the year");
  return day;
}

// Gives a database pesticide its number within the run. pesticide_db_index leads from run number
// to database number and pest_sim_index leads back, so the two must be written together.
// pesticide_count is the next free position, not the number listed: with a count of 3, database
// pesticide 57 becomes run number 3 and the count becomes 4.
void ScheduleBuilder::list_pesticide(integer number, const MgtRecord& r) {
  // The next free position is searched too: a number already standing there is not listed.
  const integer listed = std::min(s_.pesticide_count, s_.pesticide_db_index.extent());
  // The search stops at the table's extent because the count stands one past it once the last
  // position is filled.
  for (integer k = 1; k <= listed; ++k)
    if (s_.pesticide_db_index(k) == number) return;
  const integer slot = s_.pesticide_count;
  // A count below 1 also stops the run, so the state has to start with a count of 1. The second
  // index is checked as well, since pest_sim_index is addressed by the database number.
  if (slot < 1 || slot > s_.pesticide_db_index.extent() || number > s_.pest_sim_index.extent())
    fatal(at_line(f_, r.line) + ": pesticide " + std::to_string(number) +
          " would be simulated pesticide " + std::to_string(slot) + ", but the run has room for " +
          std::to_string(s_.pesticide_db_index.extent()) +
          " (the pesticides the sizing pass found in use)");
  s_.pesticide_db_index(slot) = number;
  s_.pest_sim_index(number) = slot;
  s_.pesticide_count = slot + 1;
}

namespace {

constexpr std::string_view kSurfaceShareHarm =
    "the top 10 mm would receive more fertiliser than was applied, and the layers below a "
    "negative amount";

// A duration below 1 day runs the operation for one day only.
void warn_endless(ModelState& s, integer days, const Place& where, std::string_view what) {
  if (days < 1)
    input_warning(s, where.text() + ": " + std::string(what) + " of " + std::to_string(days) +
                         " days counts as 1 day: the operation ends on the day it starts");
}

}  // namespace

// Turns one record into schedule values. Most cases check the fields first, then claim a slot,
// then store, with defaults filled in on the way. Slot numbers come from the counters, so records
// must arrive in file order, and two records of one family in a year land in successive slots.
void ScheduleBuilder::apply(const MgtRecord& r, integer y) {
  ModelState& s = s_;
  const integer h = h_;
  // Builds the place a message names, from the record's own line and the columns of one field.
  const auto at = [&](Field field) { return Place::columns(f_, r.line, field.col, field.width); };
  // The test stands before the date check and before any slot is taken, so a skipped record leaves
  // no gap in its family's slots and its date is not examined.
  if ((r.code == 3 || r.code == 11) && r.i1 < 1) {  // a fertilisation without a fertiliser
    input_warning(s,
                  at_line(f_, r.line) + ": " +
                      (r.code == 3 ? "a fertiliser record" : "an automatic fertilisation record") +
                      " without a fertiliser number (columns 20-23) applies nothing; the "
                      "record is skipped");
    return;
  }
  // Evaluated for every record that reaches this point, before the code is looked at; a bad date
  // therefore stops the run even if the operation code is unknown too.
  const integer day = record_day(r);
  // Needed by the families that do not go through take_slot: harvest-and-kill, kill, automatic
  // irrigation and release/impound.
  const bool trigger = r.hu > 0.0f;
  warn_if_negative(s, r.hu, at(kHu), "the heat-unit fraction", "no heat-unit trigger is stored");
  switch (r.code) {
    case 1: {  // planting opens the next crop slot; its plant is also carried on to the next
      require_growable_plant(s, r.i1, at(kI1));
      check_cn(r.r6, r, "columns 76-80 (the curve number at planting)");
      refuse_negative(static_cast<real>(r.i3), at(kI3), "the tree age",
                      "a tree stand's biomass would be capped below 0");
      warn_if_negative(s, r.r2, at(kR2), "the leaf area index at planting",
                       "only a value above 0 sets the leaf area and biomass of a transplant");
      refuse_negative(r.r3, at(kR3), "the biomass at planting",
                      "a transplant would start with negative mass");
      refuse_above(r.r2, kMostLeafArea, at(kR2), "the leaf area index at planting",
                   "the leaf area of any canopy (m2/m2)");
      refuse_above(r.r3, kMostBiomass, at(kR3), "the biomass at planting",
                   "the mass of any stand of plants (kg/ha)");
      refuse_above(r.r4, kMostHarvestIndex, at(kR4), "the target harvest index",
                   "the harvest index of any crop");
      warn_if_negative(s, r.r4, at(kR4), "the target harvest index",
                       "only a target above 0 replaces the computed harvest index");
      warn_if_negative(s, r.r5, at(kR5), "the target biomass",
                       "only a target above 0.01 kg/ha steers the growth");
      // crop_ stands at 1 when a year begins, so the first planting goes into slot 2; slot 1
      // belongs to the crop already there at the start of the year.
      const integer c = ++crop_;
      // The plant code is written to slot c + 1 as well, so its table needs one slot more than the
      // crop number: the first planting of a year (c = 2) requires slot 3. The curve number table
      // is written at c only and is checked separately.
      need_slot(s.sched_plant_code, y, c + 1, r, "planting");
      need_slot(s.sched_plant_cn2, y, c, r, "planting");
      s.sched_plant_code(y, c, h) = r.i1;
      s.sched_plant_code(y, c + 1, h) = r.i1;
      // year_end and fill_end read this member to carry the crop over the year boundary.
      plant_ = r.i1;
      s.sched_plant_day(y, c, h) = day;
      // Heat units to maturity, deg C days.
      real phu =
          with_default(s, r.r1, r.r1 < 700.0f, 1700.0f, at(kR1), "the heat units to maturity");
      // Together with the default above, the stored value lies within 700 to 3500: 600 becomes
      // 1700, 4000 becomes 3500, and 1200 stays.
      if (phu > 3500.0f) phu = 3500.0f;
      s.sched_phu(y, c, h) = phu;
      s.sched_phu(y, c + 1, h) = phu;
      real hu = r.hu;
      // A planting fraction above one half is replaced, not capped: 0.6 becomes 0.15 while 0.5 is
      // kept.
      if (hu > 0.5f) hu = 0.15f;
      if (hu > 0.0f) s.sched_plant_hu_frac(y, c, h) = hu;
      s.sched_plant_cn2(y, c, h) = r.r6;
      // Held per HRU and not per slot, so the last planting record applied determines it.
      s.hru_tree_age(h) = r.i3;
      s.sched_hi_target(y, c, h) = r.r4;
      // A target of 20 t/ha is stored as 20000 kg/ha.
      s.sched_bio_target(y, c, h) =  // t/ha to kg/ha
          checked_mul(r.r5, 1000.0f, [&] {
            return at(kR5).text() + ": the target biomass " + real_text(r.r5) + " t/ha in kg/ha";
          });
      s.sched_plant_lai(y, c, h) = r.r2;
      s.sched_plant_bio(y, c, h) = r.r3;
      s.sched_n_target(y, c, h) = plant_n_target(s, r.i1, at(kI1));
      break;
    }
    case 2: {
      warn_if_negative(s, r.r1, at(kR1), "the irrigation depth",
                       "a depth below 1e-6 mm applies the soil profile's water at field capacity");
      refuse_above(r.r1, 100000.0f, at(kR1), "the irrigation depth",
                   "any application (100 m of water, in mm)");
      const integer n =
          take_slot(irr_, s.sched_irr_day, s.sched_irr_hu_frac, y, day, r, "irrigation");
      // Read back through irrigates() once the file has been processed.
      irrigates_ = true;
      s.sched_irr_amount(y, n, h) = r.r1;
      s.sched_irr_unused(y, n, h) = r.r2;
      break;
    }
    case 3: {
      require_fertiliser(s, r.i1, at(kI1));
      refuse_negative(r.r1, at(kR1), "the fertiliser amount",
                      "it would enter the soil as negative nutrient mass");
      // Two limits apply: above kMostApplied (1e6 kg/ha) the run stops here, while the ten times
      // lower kMostDressing is passed to check_range.
      refuse_above(r.r1, kMostApplied, at(kR1), "the fertiliser amount", "any application (kg/ha)");
      // The heaviest dressings, of manure, bring some 100 t/ha; more runs, with nutrient sums
      // that fill the tables with asterisks.
      check_range(s, r.r1, at(kR1), "the fertiliser amount (kg/ha)", {.basin_most = kMostDressing},
                  "", "the heaviest dressings of any field (100 t/ha of manure)");
      const integer n =
          take_slot(fert_, s.sched_fert_day, s.sched_fert_hu_frac, y, day, r, "fertiliser");
      // The default is stored first and the check below reads the stored value. A blank field thus
      // passes as 0.2, whereas 1.5 is not touched by the default rule and is refused.
      s.sched_fert_surf_frac(y, n, h) = with_default(s, r.r2, r.r2 <= 1.0e-6f, 0.2f, at(kR2),
                                                     "the fraction put into the top 10 mm");
      refuse_outside_fraction(s.sched_fert_surf_frac(y, n, h), at(kR2),
                              "the fraction put into the top 10 mm", kSurfaceShareHarm);
      s.sched_fert_id(y, n, h) = r.i1;
      s.sched_fert_amount(y, n, h) = r.r1;
      perturb(s.sched_fert_amount(y, n, h), s.hru_pert_fert, r, "fertiliser amount");
      break;
    }
    case 4: {
      require_pesticide(s, r.i1, at(kI1));
      refuse_negative(r.r1, at(kR1), "the pesticide amount",
                      "it would enter the foliage and soil as negative pesticide mass");
      refuse_above(r.r1, kMostApplied, at(kR1), "the pesticide amount", "any application (kg/ha)");
      s.hru_has_pesticide(h) = 1;
      const integer n =
          take_slot(pest_, s.sched_pest_day, s.sched_pest_hu_frac, y, day, r, "pesticide");
      s.sched_pest_amount(y, n, h) = r.r1;
      s.sched_pest_id(y, n, h) = r.i1;
      // The schedule keeps the database number; this call makes sure that the number also has a
      // place among the run's simulated pesticides.
      list_pesticide(r.i1, r);
      perturb(s.sched_pest_amount(y, n, h), s.hru_pert_pest, r, "pesticide amount");
      break;
    }
    case 5: {  // harvest and kill of the current crop slot
      check_cn(r.r1, r, "columns 32-43 (the curve number after harvest)");
      // A harvest does not advance crop_; that is left to the next planting. c says which crop is
      // cut, k how many harvest-and-kill records the year has seen, with the starting offset set
      // by the constructor or year_end.
      const integer c = crop_;
      const integer k = ++harvkill_;
      // The larger index covers both uses below: the heat-unit fraction goes to slot c + 1, and
      // the date is read at slot k.
      need_slot(s.sched_harvkill_day, y, std::max(c + 1, k), r, "harvest-and-kill");
      need_slot(s.sched_harvkill_cn2, y, c, r, "harvest-and-kill");
      s.sched_harvkill_day(y, c, h) = day;
      // An undated previous slot takes the date of this one. In a first year without an initial
      // plant, a crop in slot 2 harvested on day 270 has k = 2; slot 1 still holds 0 and receives
      // 270 too.
      if (k >= 2 && s.sched_harvkill_day(y, k - 1, h) <= 0)
        s.sched_harvkill_day(y, k - 1, h) = s.sched_harvkill_day(y, k, h);
      if (trigger) {
        s.sched_harvkill_hu_frac(y, c, h) = r.hu;
        // The next slot gets the same fraction in advance; a later harvest with its own trigger
        // overwrites it.
        s.sched_harvkill_hu_frac(y, c + 1, h) = r.hu;
      }
      s.sched_harvkill_cn2(y, c, h) = r.r1;
      break;
    }
    case 6: {
      require_tillage(s, r.i1, at(kI1));
      check_cn(r.r1, r, "columns 32-43 (the curve number after tillage)");
      const integer n =
          take_slot(till_, s.sched_till_day, s.sched_till_hu_frac, y, day, r, "tillage");
      s.sched_till_id(y, n, h) = r.i1;
      s.sched_till_cn2(y, n, h) = r.r1;
      break;
    }
    case 7: {
      warn_if_negative(s, r.r2, at(kR2), "the harvest index override",
                       "only a value above 0 replaces the computed harvest index");
      refuse_above(r.r2, kMostHarvestIndex, at(kR2), "the harvest index override",
                   "the harvest index of any crop");
      const integer n = take_slot(harvest_, s.sched_harvest_day, s.sched_harvest_hu_frac, y, day, r,
                                  "harvest-only");
      s.sched_hi_override(y, n, h) = r.r2;
      // A blank or zero efficiency means the whole yield is taken (1.0). As the default rule
      // already replaces negatives, the check that follows matters for values above 1.
      s.sched_harvest_eff(y, n, h) =
          with_default(s, r.r1, r.r1 <= 0.0f, 1.0f, at(kR1), "the harvest efficiency");
      refuse_outside_fraction(s.sched_harvest_eff(y, n, h), at(kR1), "the harvest efficiency",
                              "the harvest would remove more yield than the plant holds");
      break;
    }
    case 8: {
      // A kill has no counter of its own: it is filed under the current crop slot, so a second
      // kill of the same crop replaces the date of the first.
      const integer c = crop_;
      need_slot(s.sched_kill_day, y, c, r, "kill");
      s.sched_kill_day(y, c, h) = day;
      if (trigger) s.sched_kill_hu_frac(y, c, h) = r.hu;
      break;
    }
    case 9: {  // I1 the number of grazing days, I2 the manure's fertiliser number
      // Manure number 0: the animals leave no manure.
      if (r.i2 != 0) require_fertiliser(s, r.i2, at(kI2).labelled("the manure"));
      refuse_negative(r.r1, at(kR1), "the biomass eaten per day",
                      "grazing would add plant biomass instead of removing it");
      refuse_negative(r.r2, at(kR2), "the biomass trampled per day",
                      "trampling would add plant biomass and take it from the residue");
      refuse_above(r.r1, kMostApplied, at(kR1), "the biomass eaten per day",
                   "any day's grazing (kg/ha)");
      refuse_above(r.r2, kMostApplied, at(kR2), "the biomass trampled per day",
                   "any day's grazing (kg/ha)");
      refuse_above(r.r3, kMostApplied, at(kR3), "the manure deposited per day",
                   "any day's grazing (kg/ha)");
      warn_endless(s, r.i1, at(kI1), "a grazing");
      const integer n =
          take_slot(graze_, s.sched_graze_day, s.sched_graze_hu_frac, y, day, r, "grazing");
      // Fills in the minimum biomass for grazing only when none worth keeping is set, so a larger
      // value already in the state survives.
      if (s.hru_graze_min_bio(h) <= 0.0001f) s.hru_graze_min_bio(h) = 3000.0f;  // kg/ha
      s.sched_graze_eat(y, n, h) = r.r1;
      s.sched_manure_id(y, n, h) = r.i2;
      s.sched_graze_trample(y, n, h) = r.r2;
      // Without an amount of its own, the manure is 95 % of the biomass eaten: 50 kg/ha eaten
      // gives 47.5 kg/ha. A negative amount falls under the same rule, with a warning, which is
      // why r3 has no refuse_negative above.
      s.sched_manure_amount(y, n, h) = with_default(s, r.r3, r.r3 <= 0.0f, 0.95f * r.r1, at(kR3),
                                                    "the manure deposited per day");
      s.sched_graze_days(y, n, h) = r.i1;
      break;
    }
    case 10: {  // from its date on, the k-th record's settings (slot k + 1) apply
      // An indicator above 2 is fatal only together with a positive threshold, because without one
      // automatic irrigation stays off and the indicator has no effect.
      if (r.i1 > 2) {
        const std::string text = at(kI1).text() + ": water stress indicator " +
                                 std::to_string(r.i1) +
                                 " of automatic irrigation is neither 1 (plant water stress) "
                                 "nor 2 (soil water deficit)";
        if (r.r1 > 0.0f)
          fatal(text + ": with the threshold " + real_text(r.r1) +
                " it selects neither test at run time, so the automatic irrigation would never "
                "apply water");
        input_warning(s, text + "; it is kept, unused, as the threshold " + real_text(r.r1) +
                             " leaves automatic irrigation off");
      }
      warn_if_negative(s, r.r1, at(kR1), "the automatic irrigation threshold",
                       "only a threshold above 0 turns automatic irrigation on");
      // The counter starts at 1, so the first record of a year has n = 2: its date goes to slot 1
      // and its settings to slot 2. The shift makes a date mark the switch from one slot's
      // settings to the following one; checking n covers n - 1 as well.
      const integer n = ++auto_irr_;
      need_slot(s.sched_auto_irr_day, y, n, r, "automatic irrigation");
      s.sched_auto_irr_day(y, n - 1, h) = day;
      if (trigger) s.sched_auto_irr_hu_frac(y, n - 1, h) = r.hu;
      s.sched_auto_irr_trigger(y, n, h) =
          with_default(s, r.i1, r.i1 < 1, 1, at(kI1), "the water stress indicator");
      s.sched_auto_irr_thresh(y, n, h) = r.r1;
      irrigates_ = true;
      break;
    }
    case 11: {
      require_fertiliser(s, r.i1, at(kI1));
      warn_if_negative(s, r.r1, at(kR1), "the nitrogen stress threshold",
                       "a threshold of 0 or less never applies fertiliser");
      // The returned slot is not needed: only the date and the heat-unit fraction are kept per
      // slot. The settings below belong to the HRU as a whole, so a later record of this code
      // replaces those of an earlier one.
      take_slot(auto_fert_, s.sched_auto_fert_day, s.sched_auto_fert_hu_frac, y, day, r,
                "automatic fertilisation");
      s.hru_auto_fert_surf_frac(h) = with_default(s, r.r5, r.r5 <= 1.0e-6f, 0.2f, at(kR5),
                                                  "the fraction put into the top 10 mm");
      refuse_outside_fraction(s.hru_auto_fert_surf_frac(h), at(kR5),
                              "the fraction put into the top 10 mm", kSurfaceShareHarm);
      s.hru_auto_n_stress(h) = r.r1;
      s.hru_auto_fert_id(h) = r.i1;
      s.hru_auto_n_max_app(h) =  // kg N/ha per application
          with_default(s, r.r2, r.r2 <= 0.0f, 200.0f, at(kR2), "the largest application");
      s.hru_auto_n_max_year(h) =  // kg N/ha per year
          with_default(s, r.r3, r.r3 <= 0.0f, 300.0f, at(kR3), "the largest yearly amount");
      s.hru_auto_fert_eff(h) =
          with_default(s, r.r4, r.r4 <= 0.0f, 1.3f, at(kR4), "the application efficiency");
      // Both upper limits are tested on the stored values, after the defaults of 200 and 300,
      // which lie far below them.
      refuse_above(s.hru_auto_n_max_app(h), kMostApplied, at(kR2), "the largest application",
                   "any application (kg N/ha)");
      refuse_above(s.hru_auto_n_max_year(h), kMostApplied, at(kR3), "the largest yearly amount",
                   "any application (kg N/ha)");
      break;
    }
    case 12: {
      refuse_negative(r.r1, at(kR1), "the sweeping removal efficiency",
                      "sweeping would add dirt to the streets instead of removing it");
      refuse_outside_fraction(r.r1, at(kR1), "the sweeping removal efficiency",
                              "sweeping would remove more dirt than the streets hold");
      const integer n =
          take_slot(sweep_, s.sched_sweep_day, s.sched_sweep_hu_frac, y, day, r, "street sweeping");
      s.sched_sweep_eff(y, n, h) = r.r1;
      // Without a positive value the full curb length counts as swept.
      s.sched_sweep_curb_frac(y, n, h) = with_default(s, r.r2, r.r2 <= 0.0f, 1.0f, at(kR2),
                                                      "the fraction of the curb length swept");
      refuse_outside_fraction(s.sched_sweep_curb_frac(y, n, h), at(kR2),
                              "the fraction of the curb length swept",
                              "sweeping would remove more dirt than the streets hold");
      break;
    }
    case 13: {  // the k-th record's pothole state holds from slot k + 1 on
      if (r.i1 != 0 && r.i1 != 1)
        fatal(at(kI1).text() + ": pothole action " + std::to_string(r.i1) +
              " is neither 0 (impound) nor 1 (release): at run time it selects neither state, "
              "so the HRU would run no surface runoff while its pothole neither fills nor "
              "empties");
      // The same shift as for automatic irrigation, but with a counter that starts at 0: the first
      // record puts its date into slot 1 and its action into slot 2, so the check has to reach n +
      // 1.
      const integer n = ++pot_;
      need_slot(s.sched_pot_action, y, n + 1, r, "release/impound");
      s.sched_pot_action(y, n + 1, h) = r.i1;
      s.sched_pot_day(y, n, h) = day;
      if (trigger) s.sched_pot_hu_frac(y, n, h) = r.hu;
      break;
    }
    case 14: {  // I1 the duration in days, I2 the fertiliser number
      // The integer fields are the other way round from the continuous pesticide record: here I2
      // is the database number and I1 the duration, there I1 is the number and I2 the duration.
      require_fertiliser(s, r.i2, at(kI2));
      refuse_negative(r.r1, at(kR1), "the fertiliser amount per application",
                      "it would enter the applied nutrient sums as negative mass");
      refuse_above(r.r1, kMostApplied, at(kR1), "the fertiliser amount per application",
                   "any application (kg/ha)");
      warn_endless(s, r.i1, at(kI1), "a continuous fertilisation");
      const integer n = take_slot(cfrt_, s.sched_cfrt_day, s.sched_cfrt_hu_frac, y, day, r,
                                  "continuous fertiliser");
      s.sched_cfrt_id(y, n, h) = r.i2;
      s.sched_cfrt_amount(y, n, h) = r.r1;
      s.sched_cfrt_days(y, n, h) = r.i1;
      // An interval below 1 day, blank included, becomes 1: an application every day.
      s.sched_cfrt_freq(y, n, h) =
          with_default(s, r.i3, r.i3 < 1, 1, at(kI3), "the days between applications");
      break;
    }
    case 15: {
      require_pesticide(s, r.i1, at(kI1));
      refuse_negative(r.r1, at(kR1), "the pesticide amount per application",
                      "it would be applied as negative pesticide mass");
      refuse_above(r.r1, kMostApplied, at(kR1), "the pesticide amount per application",
                   "any application (kg/ha)");
      warn_endless(s, r.i2, at(kI2), "a continuous pesticide application");
      const integer n = take_slot(cpst_, s.sched_cpst_day, s.sched_cpst_hu_frac, y, day, r,
                                  "continuous pesticide");
      s.sched_cpst_days(y, n, h) = r.i2;
      s.sched_cpst_amount(y, n, h) = r.r1;
      s.sched_cpst_id(y, n, h) = r.i1;
      s.sched_cpst_freq(y, n, h) =
          with_default(s, r.i3, r.i3 < 1, 1, at(kI3), "the days between applications");
      list_pesticide(r.i1, r);
      break;
    }
    // Code 0 ends up here as well, so the caller must send year-end records to year_end instead of
    // apply.
    default:
      fatal(at_line(f_, r.line) + ": operation code " + std::to_string(r.code) +
            " is not one of 1 to 15");
  }
}

// Closes rotation year y. The crop current now opens the next year in slot 1, and the gaps in slot
// 1 of this year are filled before the counters restart. It must run after the last operation of
// the year, since plant_ and the slots it reads are still changing until then.
void ScheduleBuilder::year_end(integer y) {
  ModelState& s = s_;
  const integer h = h_;
  // The reader checked that year y + 1 and crop slot 2 exist.
  s.sched_plant_code(y + 1, 1, h) = plant_;
  // If nothing grew at the start and the first year plants crop 19, slot 1 of both year 1 and year
  // 2 becomes 19. A code already there, such as the one carried in from the year before, stays.
  if (s.sched_plant_code(y, 1, h) == 0) s.sched_plant_code(y, 1, h) = plant_;
  // Slot 2 holds the year's first planting, whose heat units then also serve the crop in slot 1; a
  // table with a single slot has nothing to copy from.
  if (s.sched_phu(y, 1, h) == 0.0f && s.sched_phu.extent(2) >= 2)
    s.sched_phu(y, 1, h) = s.sched_phu(y, 2, h);
  // The counters go back to their in-class starting values; crop_ and auto_irr_ restart at 1
  // because slot 1 is not filled by a record's planting or settings. plant_ and irrigates_ are
  // left alone, as they hold across the whole file.
  crop_ = 1;
  harvkill_ = 1;
  irr_ = fert_ = pest_ = till_ = harvest_ = graze_ = 0;
  auto_irr_ = 1;
  auto_fert_ = sweep_ = pot_ = cfrt_ = cpst_ = 0;
}

void ScheduleBuilder::fill_end(integer years) {
  ModelState& s = s_;
  const integer h = h_;
  // The rotation repeats, so what stands at the end of the last year is also what year 1 begins
  // with. This overwrites whatever slot 1 of year 1 held, and it is right only once the last
  // record has been applied.
  s.sched_plant_code(1, 1, h) = plant_;
  const bool two_slots = s.sched_n_target.extent(2) >= 2;
  // The years must be visited in ascending order, since each takes its missing values from the one
  // before: a crop code set in year 1 reaches year 3 by way of year 2.
  for (integer y = 2; y <= years; ++y) {
    if (s.sched_plant_code(y, 1, h) == 0)
      s.sched_plant_code(y, 1, h) = s.sched_plant_code(y - 1, 1, h);
    if (!two_slots) continue;
    // Slot 2 is settled before slot 1 copies it. With a target of 150 in slot 2 of year 1 and no
    // planting in years 2 and 3, both slots of both years end at 150; a year with its own planting
    // keeps its own slot 2.
    if (s.sched_n_target(y, 2, h) == 0.0f)
      s.sched_n_target(y, 2, h) = s.sched_n_target(y - 1, 2, h);
    if (s.sched_n_target(y, 1, h) == 0.0f) s.sched_n_target(y, 1, h) = s.sched_n_target(y, 2, h);
  }
}

}  // namespace vorn
