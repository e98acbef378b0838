#pragma once
// What the five database readers share: the units they read, the checks of an entry's
// number, and the warnings in input.std about entries they cannot store.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/read.hpp"
#include "state/model_state.hpp"

namespace vorn {

// Units on which the master-file reader leaves the databases open.
inline constexpr UnitId kPlantDbUnit = 104;
inline constexpr UnitId kTillageDbUnit = 105;
inline constexpr UnitId kPesticideDbUnit = 106;
inline constexpr UnitId kFertiliserDbUnit = 107;
inline constexpr UnitId kUrbanDbUnit = 108;

// One database file read entry by entry from its first line. Stopping the run is kept for
// an entry its tables have no room for; every other entry the reader cannot store is
// skipped with one warning line naming the file and line, and kept in the database's log
// (s.origins) with why, so that a use of it can say so where it stops the run.
class DatabaseFile {
 public:
  // Takes the file open on unit and rewinds it; stops the run when the unit is not open or
  // its file does not exist. item names an entry in messages ("plant"); entries is the
  // number of entries of its tables, the count the sizing pass found.
  DatabaseFile(ModelState& s, UnitId unit, std::string_view item, std::int32_t entries);

  InputFile& file() { return f_; }
  // "<file> line <n>"
  std::string where(int line) const;

  // The next entry of a database of one line per entry, to be stored: its line, its number
  // (columns 1 to number_width) and the line number. Entries that number() skips are
  // passed over; nothing once it ends the database or the file ends.
  struct Entry {
    FixedRecord record;
    std::int32_t number;
    int line;
  };
  std::optional<Entry> next_entry(int number_width);

  enum class Use { store, skip, end };
  // What to do with the entry that starts on line `line`, once all its lines are read.
  // parsed is false when its number field is not a whole number (found holds its text).
  // Number 0 ends the database, and says so when lines that are not blank follow; a
  // negative or unreadable number skips the entry with a warning; a number beyond the
  // tables stops the run.
  Use number(bool parsed, std::int32_t number, std::string_view found, int line);
  // A stored entry; warns when an earlier entry had the same number (the later one wins).
  void stored(std::int32_t number, int line);
  // Warns "<file> line <line>: <item> <number>: <why>; the entry is skipped", and logs the
  // refusal.
  void skip(int line, std::int32_t number, std::string_view why);
  // Logs that a stored entry cannot be used after all (a plant whose growth curves cannot be
  // fitted), with its reasons, parts of warnings given, without a warning of its own.
  void refuse_stored(int line, std::int32_t number, std::vector<WarningSpan> why);
  // The file ended after `lines_read` of the `lines_per_entry` lines of the entry that
  // starts on `line`: warns unless the entry is numbered 0, the database's end anyway.
  void cut_short(int line, bool parsed, std::int32_t number, int lines_read, int lines_per_entry);
  void close();

 private:
  // Gives the warning head + part + tail; part's place in the warnings given.
  WarningSpan warn(const std::string& head, std::string_view part, std::string_view tail = {});
  ModelState& s_;
  UnitId unit_;
  InputFile& f_;
  std::string item_;
  std::int32_t entries_;
  DatabaseLog& log_;
};

// The parts of the warnings of `given` (a list in the form of warnings_given) that start at or
// after offset `from`, a warning's start: each warning without the `place` it begins with, and
// cut before the first `tail` it holds. A warning that does not begin with place is taken from
// its start, one without tail to its end; an offset that is no warning's start within given
// gives no part.
std::vector<WarningSpan> warning_parts(std::string_view given, std::size_t from,
                                       std::string_view place, std::string_view tail);

// Which database the reader of unit reads (kPlantDbUnit ... kUrbanDbUnit).
Database database_of_unit(UnitId unit);

// Database entries that an input file names (require_entry below).
void require_tillage(const ModelState& s, integer number, const Place& where);
void require_fertiliser(const ModelState& s, integer number, const Place& where);
void require_pesticide(const ModelState& s, integer number, const Place& where);
void require_urban_type(const ModelState& s, integer number, const Place& where);

// Stops the run unless `number` names an entry that the database's reader stored: a number
// outside its tables, one no entry has, and one whose entry was refused each stop, naming
// `where` (the field that names it, e.g. "cornsoy.mgt line 31, columns 20-23"), the database
// file, and why the entry is not there (the refused entry's line and the reader's reason, or
// what the reader passed over that could have had the number). item names an entry
// ("pesticide"); last is the highest number the tables hold.
template <std::size_t N>
void require_entry(const ModelState& s, Database d, const Array1<FixedText<N>>& names,
                   integer data_extent, integer number, std::string_view item, const Place& where);
// The message of such a stop for an entry that is not stored; the plant database's also
// serves plants stored but not growable (refused later, with their reason logged).
[[noreturn]] void stop_on_missing_entry(const ModelState& s, Database d, integer last,
                                        integer number, std::string_view item, const Place& where);

template <std::size_t N>
void require_entry(const ModelState& s, Database d, const Array1<FixedText<N>>& names,
                   integer data_extent, integer number, std::string_view item, const Place& where) {
  const integer last = std::min(data_extent, names.extent());
  const DatabaseLog& log = s.origins.database(d);
  if (number >= 1 && number <= last && static_cast<std::size_t>(number) < log.stored.size() &&
      log.stored[static_cast<std::size_t>(number)] > 0)
    return;
  stop_on_missing_entry(s, d, last, number, item, where);
}

// Stops the run unless the plant database gave plant as a usable entry (crop_entry_status):
// a plant it does not give, whose entry it skipped as unreadable, or whose growth curves
// could not be fitted cannot be planted. where names the record that plants it, e.g.
// "cornsoy.mgt line 31".
void require_growable_plant(const ModelState& s, integer plant, const Place& where);

// The fixed-column fields of one record. Reads after a field that is not a number change
// nothing, so that the reader can test ok() once and report the first bad field.
class RecordFields {
 public:
  explicit RecordFields(const FixedRecord& rec) : rec_(rec) {}
  void real(int col, int width, int decimals, std::string_view what, float& out);
  template <std::size_t N>
  void text(int col, FixedText<N>& out) const {
    rec_.text(col, out);
  }
  // Marks a field whose number the reader cannot use ("out of range").
  void refuse(int col, int width, std::string_view what, std::string_view why);
  bool ok() const { return problem_.empty(); }
  // "columns 21-30 (the Koc) hold "1x.0", not a number"
  const std::string& problem() const { return problem_; }

 private:
  const FixedRecord& rec_;
  std::string problem_;
};

}  // namespace vorn
