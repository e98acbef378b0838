// readchm: the soil chemistry file of one HRU (unit 106): the starting nitrate, humus N,
// soluble P and humus P of each soil layer (mg/kg, turned into amounts later by the soil
// chemistry set-up) and the HRU's starting pesticides, each pesticide joining the run's list
// of simulated pesticides.
//
// Every read of this file tolerates its end: a short file leaves what it does not give at
// the starting values, whose defaults the set-up supplies.
#include <algorithm>
#include <string>
#include <string_view>

#include "input/dbrecords.hpp"
#include "input/input_limits.hpp"
#include "input/messages.hpp"
#include "input/readers.hpp"
#include "input/readsub_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Layer lines: a 27-column label, then one 12-column field (2 implied decimals) per layer,
// at most ten on a line.
constexpr int kLabelColumns = 27;
constexpr int kFieldWidth = 12;
constexpr integer kMaxLineLayers = 10;

using input_limits::kWholeSoil;
// Pesticide on the foliage, kg/ha: 1e6 kg/ha (100 kg/m2) outweighs the whole canopy of any
// vegetation, so no plant cover holds more.
constexpr real kMostOnFoliage = 1000000.0f;

// A concentration as read: what the line gives, and what the soil chemistry set-up makes of
// a value it takes as not given.
struct LayerLine {
  decltype(ModelState::sol_no3)* values;  // the four concentrations all lie in the HRU records
  const char* what;
  real not_given;        // at or below this the set-up's default applies (0 or 0.0001)
  const char* fallback;  // that default
};

// One layer line into values(1.., h), read from its own line only. A field that is not a
// number ends the line: it and the fields after it keep what they hold, as the starting
// value 0 means "not given" to the set-up; input.std says so. A negative concentration is
// reported and left for the set-up, which takes it as not given; 0 is the file's way of
// giving none, and blank fields stand for the layers a soil does not have. A concentration
// above the soil's own mass cannot be and stops the run. False at the end of the file.
bool read_layer_line(ModelState& s, InputFile& f, const LayerLine& l, integer h) {
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok) return false;
  const FixedRecord fr(f, rec);
  const integer layers = std::min(kMaxLineLayers, l.values->extent(1));
  for (integer k = 1; k <= layers; ++k) {
    const int col = kLabelColumns + 1 + kFieldWidth * (k - 1);
    const auto at = [&] { return at_columns(f, f.line_number(), col, kFieldWidth); };
    real value = 0.0f;
    if (!fr.try_real_field(col, kFieldWidth, 2, value)) {
      input_warning(s, at() + ": expected " + std::string(l.what) + " of layer " +
                           std::to_string(k) + " in mg/kg, found \"" +
                           std::string(fr.field(col, kFieldWidth)) +
                           "\"; this layer and the deeper ones of the line are not read");
      break;
    }
    (*l.values)(k, h) = value;
    const auto given = [&] {
      return at() + ": " + std::string(l.what) + " of layer " + std::to_string(k) + ", " +
             real_text(value) + " mg/kg,";
    };
    if (value < 0.0f || (value > 0.0f && value <= l.not_given))
      input_warning(s, given() + " is " + (value < 0.0f ? "below 0" : "0.0001 or less") +
                           "; the layer takes " + l.fallback);
    else if (value > kWholeSoil)
      fatal(given() + " is above 1000000 mg/kg, more than the soil's own mass");
  }
  return true;
}

// The list slot of pesticide number, appended to the run's list when it is new.
integer pesticide_slot(ModelState& s, const InputFile& f, int line, integer number) {
  const integer listed = std::min(s.pesticide_count - 1, s.pesticide_db_index.extent());
  for (integer k = 1; k <= listed; ++k)
    if (s.pesticide_db_index(k) == number) return k;
  const integer slot = s.pesticide_count;
  if (slot < 1 || slot > s.pesticide_db_index.extent() || slot > s.sol_pst.extent(1))
    fatal(at_line(f, line) + ": pesticide " + std::to_string(number) +
          " would be simulated pesticide " + std::to_string(slot) + ", but the run has room for " +
          std::to_string(s.pesticide_db_index.extent()) +
          " (the pesticides found in use before the input was read)");
  s.pesticide_db_index(slot) = number;
  s.pest_sim_index(number) = slot;
  s.pesticide_count = slot + 1;
  return slot;
}

// The amounts of a pesticide record: the masses cannot be negative and have no default (they
// would enter the pesticide balance as negative mass), nor exceed what the plants or the soil
// can hold; an enrichment ratio of 0 or less takes the day's computed ratio.
void check_pesticide_record(ModelState& s, const InputFile& f, int line, integer number,
                            real foliage, real soil, real enrichment) {
  const std::string at = at_line(f, line) + ": pesticide " + std::to_string(number);
  refuse_negative(foliage, at, "the amount on the foliage (kg/ha)",
                  "it would wash off as negative pesticide mass");
  if (foliage > kMostOnFoliage)
    fatal(at + ": the amount on the foliage, " + real_text(foliage) +
          " kg/ha, is outside the accepted range 0 to 1000000 kg/ha, more than any plant "
          "cover weighs; washed off into the soil it would leave single precision");
  refuse_negative(soil, at, "the soil concentration (mg/kg)",
                  "the soil layers would hold negative pesticide mass");
  if (soil > kWholeSoil)
    fatal(at + ": the soil concentration, " + real_text(soil) +
          " mg/kg, is above 1000000 mg/kg, more than the soil's own mass");
  warn_if_negative(s, enrichment, at, "the enrichment ratio",
                   "the day's computed enrichment ratio is used");
}

}  // namespace

void readchm(ModelState& s) {
  InputFile& f = s.units.in(subhru_input::kSoilChemistryUnit);
  const integer h = s.current_hru;
  if (h < 1 || h > s.hru_has_pesticide.extent())
    fatal(file_label(f) + ": soil chemistry read for HRU " + std::to_string(h) +
          ", outside the HRUs 1 to " + std::to_string(s.hru_has_pesticide.extent()));
  if (f.missing() && !f.name().empty())
    input_warning(s, file_label(f) + ": soil chemistry file not found" +
                         (f.open_error().empty() ? std::string() : " (" + f.open_error() + ")") +
                         "; HRU " + std::to_string(h) +
                         " starts with default nutrient concentrations and no pesticide");

  const auto finish = [&s] { s.units.close(subhru_input::kSoilChemistryUnit); };
  // A file emptied or cut before its last layer line (line 7) leaves the layers' nutrients to
  // the set-up's defaults: said once, naming the first line missing. The pesticide records
  // after the headings are optional.
  constexpr int kLayoutLines = 11;
  const auto cut_short = [&] {
    if (!f.missing()) warn_file_ends_early(s, f, kLayoutLines);
    finish();
  };

  // Title and two headings.
  for (int line = 1; line <= 3; ++line)
    if (skip_record_status(f) != ReadStatus::ok) return cut_short();

  const LayerLine layer_lines[] = {
      {&s.sol_no3, "the nitrate", 0.0f, "7 mg/kg decaying with the depth of its bottom"},
      {&s.sol_orgn_stable, "the humus organic N", 0.0001f,
       "its humus N from its organic carbon (C:N 14)"},
      {&s.sol_solp, "the soluble P", 0.0001f, "5 mg/kg"},
      {&s.sol_orgp, "the humus organic P", 0.0001f, "an eighth of its stable humus N"},
  };
  for (const LayerLine& l : layer_lines)
    if (!read_layer_line(s, f, l, h)) return cut_short();

  // Four headings before the pesticide records.
  for (int line = 8; line <= 11; ++line)
    if (skip_record_status(f) != ReadStatus::ok) return finish();

  // Pesticide records: number, kg/ha on the foliage, mg/kg in the soil, enrichment ratio.
  // A record cut short by the end of the file still counts, with 0 for what it lacks. An
  // HRU takes at most as many records as the run has pesticide slots, skipped ones (number
  // 0, unreadable) included; what follows is not read, and input.std says so, as the
  // sizing pass has counted its pesticides in use all the same.
  integer records = 0;
  while (skip_blank_records(f)) {
    if (records == s.max_pesticides_used) {
      input_warning(s, at_line(f, f.line_number() + 1) +
                           ": the pesticide records from here on are not read; an HRU takes " +
                           "at most " + std::to_string(s.max_pesticides_used) +
                           " records, one per pesticide slot of the run");
      break;
    }
    ++records;
    const int line = f.line_number() + 1;
    integer number = 0;
    real foliage = 0.0f, soil = 0.0f, enrichment = 0.0f;
    const ReadStatus status =
        FreeRead(f, {}, true).value(number).value(foliage).value(soil).value(enrichment).finish();
    if (status == ReadStatus::error) {
      const int bad_line = f.line_number();
      const std::string_view rec = f.reread();
      input_warning(s, at_line(f, bad_line) +
                           ": expected a pesticide record (pesticide number, kg/ha on the "
                           "foliage, mg/kg in the soil, enrichment ratio), found \"" +
                           std::string(rec) + "\"" +
                           (number > 0 ? "; pesticide " + std::to_string(number) +
                                             " takes 0 from the first unreadable value on"
                                       : std::string("; the record is skipped")));
    }
    if (number > 0) {
      if (number > s.pest_in_use.extent() || number > s.pest_sim_index.extent())
        fatal(at_line(f, line) + ": pesticide number " + std::to_string(number) +
              " lies outside the pesticide database (numbers 1 to " +
              std::to_string(std::min(s.pest_in_use.extent(), s.pest_sim_index.extent())) + ")");
      if (s.pest_in_use(number) != 1)
        fatal(at_line(f, line) + ": pesticide number " + std::to_string(number) +
              " is not among the pesticides in use that the sizing pass found; the file "
              "changed after the basin was sized");
      // Pesticide on the foliage or in the soil at the start is a use of its database entry,
      // as an application is.
      require_pesticide(s, number, Place::line(f, line).labelled("the pesticide number"));
      check_pesticide_record(s, f, line, number, foliage, soil, enrichment);
      s.hru_has_pesticide(h) = 1;
      const integer k = pesticide_slot(s, f, line, number);
      s.hru_pst_foliage(k, h) = foliage;
      s.sol_pst(k, h, 1) = soil;
      s.hru_pst_enrich_ratio(k, h) = enrichment;
    }
    if (status == ReadStatus::end_of_file) break;
  }
  finish();
}

}  // namespace vorn
