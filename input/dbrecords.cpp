/*
 * Reads the numbered entries of a database file and logs what became of them, so that a later use
 * of a number with no usable entry can stop the run with the reason. The constructor empties the
 * database's log in s.origins; next_entry then hands out the records to store, while stored,
 * refuse_stored and cut_short log how an entry ended. Reasons are kept as WarningSpan offsets into
 * the run's warning text, not as copies, so that text may grow but not be cut or reordered while
 * the log is in use. stop_on_missing_entry reads both back to word its message.
 */
#include "input/dbrecords.hpp"

#include <algorithm>
#include <utility>

#include "input/messages.hpp"
#include "platform/fatal.hpp"

namespace vorn {

namespace {

// Gives a view into the same characters, not a copy. A record of blanks and tabs alone comes out
// empty, which is how number() tells blank lines from unread entries.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

DatabaseFile::DatabaseFile(ModelState& s, UnitId unit, std::string_view item, std::int32_t entries)
    : s_(s),
      unit_(unit),
      f_(s.units.in(unit)),
      item_(item),
      entries_(entries),
      log_(s.origins.database(database_of_unit(unit))) {
  // The sizing pass has read this file already; one that has gone since must not read as
  // an empty database.
  if (f_.missing()) fatal(end_of_file_message(f_, "the " + item_ + " database"));
  f_.rewind();
  log_.clear();
  log_.file = file_label(f_);
  // Indexed by the entry number itself, hence one element more than entries: 40 entries give slots
  // 0 to 40. A slot holds the line its entry was stored from, 0 while there is none; a negative
  // count is taken as 0.
  log_.stored.assign(static_cast<std::size_t>(entries > 0 ? entries : 0) + 1, 0);
}

Database database_of_unit(UnitId unit) {
  switch (unit) {
    case kPlantDbUnit: return Database::plant;
    case kTillageDbUnit: return Database::tillage;
    case kPesticideDbUnit: return Database::pesticide;
    case kFertiliserDbUnit: return Database::fertiliser;
    case kUrbanDbUnit: return Database::urban;
    default: break;
  }
  fatal(unit_label(unit) + " holds no database");
}

std::string DatabaseFile::where(int line) const { return at_line(f_, line); }

// Decides the fate of a record from its number. The order matters: an unparsed number says nothing
// about its value, 0 ends the file before the range is looked at, and what is left as Use::store
// lies in 1..entries_, the range stored() relies on for its index.
DatabaseFile::Use DatabaseFile::number(bool parsed, std::int32_t number, std::string_view found,
                                       int line) {
  if (!parsed) {
    log_.passed_over.push_back(warn("", where(line) + ": the " + item_ + " number \"" +
                                            std::string(trim(found)) +
                                            "\" is not a whole number; the entry is skipped"));
    return Use::skip;
  }
  if (number == 0) {
    // Reads on to the end of the file just to count what the 0 cuts off. Blank lines after it give
    // no warning; others are logged as passed over, so that a stop on a missing entry can point to
    // them.
    std::int64_t unread = 0;
    std::string_view rec;
    while (f_.next(rec)) {
      if (!trim(rec).empty()) ++unread;
    }
    if (unread > 0) {
      log_.passed_over.push_back(
          warn("", where(line) + ": " + item_ + " number 0 ends the database; the " +
                       std::to_string(unread) + " lines after it that are not blank are not read"));
    }
    return Use::end;
  }
  if (number < 0) {
    skip(line, number, "a number below 1 names no entry");
    return Use::skip;
  }
  if (number > entries_) {
    fatal(where(line) + ": " + item_ + " number " + std::to_string(number) + " is beyond the " +
          std::to_string(entries_) + " entries that the sizing pass found in " + f_.name() +
          "; the file changed after it was sized, or its lines are grouped otherwise than "
          "the sizing pass grouped them");
  }
  return Use::store;
}

std::optional<DatabaseFile::Entry> DatabaseFile::next_entry(int number_width) {
  std::string_view rec;
  while (f_.next(rec)) {
    // Taken before number() is called, which at a 0 reads on and moves the file's line count away
    // from this record.
    const int line = f_.line_number();
    const FixedRecord fr(f_, rec);
    std::int32_t n = 0;
    const bool parsed = fr.try_int_field(1, number_width, n);
    switch (number(parsed, n, fr.field(1, number_width), line)) {
      case Use::store: return Entry{fr, n, line};
      case Use::skip: continue;
      case Use::end: return std::nullopt;
    }
  }
  return std::nullopt;
}

void DatabaseFile::stored(std::int32_t number, int line) {
  std::int32_t& first = log_.stored[static_cast<std::size_t>(number)];
  if (first != 0) {
    input_warning(s_, where(line) + ": " + item_ + " " + std::to_string(number) +
                          " is given again (before on line " + std::to_string(first) +
                          "); the later entry replaces the earlier one");
  }
  first = line;
}

WarningSpan DatabaseFile::warn(const std::string& head, std::string_view part,
                               std::string_view tail) {
  // Measured before the warning is added: the part will start after all text given so far and the
  // head. Both lengths are those after escape_nul, since an escaped character may take more room
  // than the original.
  const std::size_t begin = warnings_given(s_).size() + escape_nul(head).size();
  input_warning(s_, head + std::string(part) + std::string(tail));
  return {begin, escape_nul(part).size()};
}

void DatabaseFile::skip(int line, std::int32_t number, std::string_view why) {
  const WarningSpan said = warn(where(line) + ": " + item_ + " " + std::to_string(number) + ": ",
                                why, "; the entry is skipped");
  // A number below 1 names no entry: no use of a number can mean it.
  if (number >= 1) log_.refused.push_back({number, where(line), {said}});
}

// The closing true marks the refusal as one of growth curves, which changes the wording in
// stop_on_missing_entry.
void DatabaseFile::refuse_stored(int line, std::int32_t number, std::vector<WarningSpan> why) {
  log_.refused.push_back({number, where(line), std::move(why), true});
}

void DatabaseFile::cut_short(int line, bool parsed, std::int32_t number, int lines_read,
                             int lines_per_entry) {
  // The number 0 ends the database and needs no further lines, so nothing was cut short.
  if (parsed && number == 0) return;
  const std::string why = "the file ends inside the entry that starts on this line (" +
                          std::to_string(lines_read) + " of its " +
                          std::to_string(lines_per_entry) + " lines)";
  const std::size_t begin = warnings_given(s_).size();
  const WarningSpan said = warn(where(line) + ": ", why, "; the entry is not read");
  if (!parsed) {
    // The whole warning, without its line end.
    log_.passed_over.push_back({begin, warnings_given(s_).size() - 1 - begin});
  } else if (number >= 1) {
    log_.refused.push_back({number, where(line), {said}});
  }
}

namespace {

// How many of the entries passed over a stop names; the others it counts.
constexpr std::size_t kPassedOverNamed = 3;

}  // namespace

void stop_on_missing_entry(const ModelState& s, Database d, integer last, integer number,
                           std::string_view item, const Place& where) {
  const DatabaseLog& log = s.origins.database(d);
  const std::string_view given = warnings_given(s);
  const auto said = [&](WarningSpan w) { return given.substr(w.begin, w.size); };
  const std::string head = where.text() + ": " + std::string(item) + " " + std::to_string(number);
  // The last refusal of the number says why its entry is not there.
  for (auto r = log.refused.rbegin(); r != log.refused.rend(); ++r) {
    if (r->number != number) continue;
    std::string why;
    for (const WarningSpan& w : r->why) {
      if (!why.empty()) why += "; ";
      why += said(w);
    }
    fatal(head + " cannot be used: " +
          (r->curves ? "its growth curves cannot be fitted" : "its entry was refused") + " (" +
          r->place + ": " + why + ")");
  }
  std::string text = head + " is not in the " + std::string(item) + " database";
  if (!log.file.empty()) text += " " + log.file;
  const bool holds_entries =
      std::any_of(log.stored.begin(), log.stored.end(), [](std::int32_t line) { return line > 0; });
  text += !holds_entries                  ? " (it holds no entry)"
          : number >= 1 && number <= last ? " (no entry has that number)"
                                          : " (numbers 1 to " + std::to_string(last) + ")";
  if (!log.passed_over.empty()) {
    text += "; its reader passed over:";
    // With five passed over, three are quoted and the text ends in "and 2 more".
    const std::size_t named = std::min(log.passed_over.size(), kPassedOverNamed);
    for (std::size_t k = 0; k < named; ++k) {
      text += " (";
      text += said(log.passed_over[k]);
      text += ")";
    }
    if (log.passed_over.size() > named)
      text += " and " + std::to_string(log.passed_over.size() - named) + " more";
  }
  fatal(text);
}

void DatabaseFile::close() { s_.units.close(unit_); }

std::vector<WarningSpan> warning_parts(std::string_view given, std::size_t from,
                                       std::string_view place, std::string_view tail) {
  std::vector<WarningSpan> parts;
  // An offset past the text or not at the start of a line gives no parts, since the first warning
  // would be read from its middle.
  if (from > given.size() || (from > 0 && given[from - 1] != '\n')) return parts;
  std::string_view rest = given.substr(from);
  std::string_view warning;
  while (take_warning(rest, warning)) {
    if (warning.starts_with(place)) warning.remove_prefix(place.size());
    if (!tail.empty()) warning = warning.substr(0, warning.find(tail));
    // The offset comes from the distance between two pointers, so warning must still be a view
    // into given; trimming place and tail keeps it one. A tail that does not occur leaves the
    // warning whole.
    parts.push_back({static_cast<std::size_t>(warning.data() - given.data()), warning.size()});
  }
  return parts;
}

void require_tillage(const ModelState& s, integer number, const Place& where) {
  require_entry(s, Database::tillage, s.till_name, s.till_depth.extent(), number, "tillage", where);
}
void require_fertiliser(const ModelState& s, integer number, const Place& where) {
  require_entry(s, Database::fertiliser, s.fert_name, s.fert_min_n_frac.extent(), number,
                "fertiliser", where);
}
void require_pesticide(const ModelState& s, integer number, const Place& where) {
  require_entry(s, Database::pesticide, s.pest_name, s.pest_koc.extent(), number, "pesticide",
                where);
}
void require_urban_type(const ModelState& s, integer number, const Place& where) {
  require_entry(s, Database::urban, s.urb_name, s.urb_imp_frac.extent(), number, "urban land type",
                where);
}

// Once a field has been refused, later calls leave their out untouched, so a record's fields can
// be read in a row and ok() checked once at the end.
void RecordFields::real(int col, int width, int decimals, std::string_view what, float& out) {
  if (!ok()) return;
  if (!rec_.try_real_field(col, width, decimals, out)) refuse(col, width, what, "not a number");
}

void RecordFields::refuse(int col, int width, std::string_view what, std::string_view why) {
  if (!ok()) return;
  // The last column is inclusive: column 5 with width 8 reads as "columns 5-12".
  problem_ = "columns " + std::to_string(col) + "-" + std::to_string(col + width - 1) + " (" +
             std::string(what) + ") hold \"" + std::string(trim(rec_.field(col, width))) + "\", " +
             std::string(why);
}

}  // namespace vorn
