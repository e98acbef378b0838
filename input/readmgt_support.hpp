#pragma once
// What the management reader shares between its header part and its schedule part: one
// operation record, the checks of the database numbers a record names, and the builder
// that turns the records of one HRU's file into its schedule slots.
#include <string>
#include <string_view>

#include "platform/files.hpp"
#include "platform/read.hpp"
#include "state/model_state.hpp"

namespace vorn {

// One operation record of a management file, fields as read (0 when blank).
struct MgtRecord {
  int line = 0;
  integer month = 0, day = 0;
  real hu = 0.0f;  // heat-unit fraction at which the operation falls due
  integer code = 0;
  integer i1 = 0, i2 = 0, i3 = 0;
  real r1 = 0.0f, r2 = 0.0f, r3 = 0.0f, r4 = 0.0f, r5 = 0.0f, r6 = 0.0f;
};

// Reads the operation record on the next line of f; a field that is not a number of its
// kind, or the end of the file, stops the run naming the file, line and columns.
MgtRecord read_mgt_record(InputFile& f, integer year);

// v, or `fallback` when `replaced` (the default rule of v); a negative v so replaced is
// reported, as a value outside its range rather than one not given.
real with_default(ModelState& s, real v, bool replaced, real fallback, const Place& where,
                  std::string_view what);
integer with_default(ModelState& s, integer v, bool replaced, integer fallback, const Place& where,
                     std::string_view what);

// Nitrogen expected to leave with the yield of plant p, kg N/ha: yield N fraction x
// radiation-use efficiency x 350 (x 1000 for a harvest index of 1 or more). A product beyond
// single precision stops the run naming `where`, the record that names the plant.
real plant_n_target(const ModelState& s, integer plant, const Place& where);

// Largest values a management file may give, each well past what any real field or stand
// reaches; beyond them the day's plant, residue and soil-loss sums leave single precision.
inline constexpr real kMostLeafArea = 100.0f;  // m2/m2: the densest canopies hold about 20
inline constexpr real kMostBiomass = 1.0e7f;   // kg/ha: the most massive forests about 3.5e6
// kg/ha in one application or one day: 100 kg on every m2, a layer some 10 cm thick.
inline constexpr real kMostApplied = 1.0e6f;
// A harvest index above 1 gives the yield relative to the rest of the plant; no crop's
// passes 2.
inline constexpr real kMostHarvestIndex = 100.0f;

// Stops the run when v lies above `most`, naming `where` and the accepted range:
//   "<where>: <what> <v> is above <most>, beyond <beyond>; expected 0 to <most>"
void refuse_above(real v, real most, const Place& where, std::string_view what,
                  std::string_view beyond);

// The schedule of HRU h being built from its records, with the reader's slot counters.
class ScheduleBuilder {
 public:
  // initial_plant: the plant growing at the start (0 for none).
  ScheduleBuilder(ModelState& s, const InputFile& f, integer h, integer initial_plant);
  // Applies one record of code 1 to 15 to rotation year `year`.
  void apply(const MgtRecord& r, integer year);
  // Code 0: carries the current crop into the next year and restarts the slot counters.
  void year_end(integer year);
  // After the last year: the first year starts with the crop current at the end.
  void fill_end(integer years);
  // True once a scheduled or automatic irrigation record was applied.
  bool irrigates() const { return irrigates_; }

 private:
  // Slot n of rotation year y in a (the family named by what), or a stop: the counts
  // come from the same file, so only a file changed since the sizing pass gets here.
  template <class Slots>
  void need_slot(const Slots& a, integer y, integer n, const MgtRecord& r,
                 std::string_view what) const;
  // The next slot of an operation family (counter advanced, slot checked), dated: day of
  // year `day` in days and, for an operation that falls due by heat units, its heat-unit
  // fraction in hu_fracs.
  template <class Days, class Fracs>
  integer take_slot(integer& counter, Days& days, Fracs& hu_fracs, integer y, integer day,
                    const MgtRecord& r, std::string_view what);
  void list_pesticide(integer number, const MgtRecord& r);
  // In analysis method 9, the amount just stored at record r times 1 + (p1 + p2) / 100, the
  // HRU's two perturbation terms.
  void perturb(real& amount, const Array2<real>& terms, const MgtRecord& r,
               std::string_view what) const;
  void check_cn(real cn, const MgtRecord& r, std::string_view field) const;
  // The record's day of year; a day that is no day of its month is reported.
  integer record_day(const MgtRecord& r);

  ModelState& s_;
  const InputFile& f_;
  integer h_;
  integer plant_;  // the plant of the last planting, or the initial plant
  bool irrigates_ = false;
  // Slot counters; each is advanced before the record's values are stored.
  integer crop_ = 1, harvkill_ = 1, irr_ = 0, fert_ = 0, pest_ = 0, till_ = 0, harvest_ = 0;
  integer graze_ = 0, auto_irr_ = 1, auto_fert_ = 0, sweep_ = 0, pot_ = 0, cfrt_ = 0, cpst_ = 0;
};

}  // namespace vorn
