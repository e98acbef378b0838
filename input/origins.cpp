/*
 * Records the file and line each checked value was read from, and later puts that place in front
 * of a message about it. note_read stores a label number and a line in one flat table per kind of
 * object, and at_read looks the same slot up again. The four kinds share one list of file labels,
 * so a label's position must not change once a place refers to it.
 */
#include "input/origins.hpp"

#include <cstddef>
#include <vector>

namespace vorn {

namespace {

// The index + 1 of f's label in the table. The readers note the values of one file one after
// the other, so the file is nearly always the last one added.
std::int32_t file_index(InputOrigins& o, const InputFile& f) {
  // The place that named the file is part of its label, so one file named on two lines gets two
  // labels.
  std::string named_on;
  if (f.named_on())
    named_on = ", named on " + f.named_on()->file + " line " + std::to_string(f.named_on()->line);
  // With 10 labels the search tries numbers 10 down to 3. A file last seen earlier is added again,
  // which costs a duplicate label but leaves the stored numbers valid.
  constexpr std::size_t kLookBack = 8;
  const std::size_t n = o.files.size();
  for (std::size_t k = n; k > 0 && n - k < kLookBack; --k) {
    const InputOrigins::FileLabel& label = o.files[k - 1];
    if (label.name == f.name() && label.named_on == named_on)
      return static_cast<std::int32_t>(k);
  }
  o.files.push_back({f.name(), std::move(named_on)});
  return static_cast<std::int32_t>(o.files.size());
}

template <class Value>
void note(InputOrigins& o, std::vector<ReadPlace>& places, Value v, integer n, const InputFile& f,
          int line) {
  if (n < 1 || line < 1) return;
  constexpr auto kValues = static_cast<std::size_t>(Value::count);
  // Each object owns a row of kValues slots: with 4 values, object 3 and value 1 give (3 - 1) * 4
  // + 1 = 9, and the table grows to 12 slots. A second note for the same value replaces the first.
  const std::size_t at = (static_cast<std::size_t>(n) - 1) * kValues + static_cast<std::size_t>(v);
  if (places.size() <= at) places.resize((static_cast<std::size_t>(n)) * kValues);
  places[at] = {file_index(o, f), line};
}

template <class Value>
std::string at(const InputOrigins& o, const std::vector<ReadPlace>& places, Value v, integer n,
               std::string_view text, int offset) {
  constexpr auto kValues = static_cast<std::size_t>(Value::count);
  // A number below 1 is sent to the end of the table, so that the bounds test below returns the
  // bare text instead of the subtraction wrapping around.
  const std::size_t index =
      n < 1 ? places.size() : (static_cast<std::size_t>(n) - 1) * kValues + static_cast<std::size_t>(v);
  if (index >= places.size() || places[index].file < 1 ||
      static_cast<std::size_t>(places[index].file) > o.files.size())
    return std::string(text);
  const ReadPlace& place = places[index];
  const InputOrigins::FileLabel& label = o.files[static_cast<std::size_t>(place.file) - 1];
  return label.name + " line " + std::to_string(place.line + offset) + label.named_on + ": " +
         std::string(text);
}

}  // namespace

void note_read(ModelState& s, HruValue v, integer j, const InputFile& f, int line) {
  note(s.origins, s.origins.hru, v, j, f, line);
}
void note_read(ModelState& s, SubbasinValue v, integer i, const InputFile& f, int line) {
  note(s.origins, s.origins.subbasin, v, i, f, line);
}
void note_read(ModelState& s, ReachValue v, integer k, const InputFile& f, int line) {
  note(s.origins, s.origins.reach, v, k, f, line);
}
void note_read(ModelState& s, CommandValue v, integer c, const InputFile& f, int line) {
  note(s.origins, s.origins.command, v, c, f, line);
}

std::string at_read(const ModelState& s, HruValue v, integer j, std::string_view text) {
  return at(s.origins, s.origins.hru, v, j, text, 0);
}
std::string at_read(const ModelState& s, SubbasinValue v, integer i, std::string_view text,
                    int offset) {
  return at(s.origins, s.origins.subbasin, v, i, text, offset);
}
std::string at_read(const ModelState& s, ReachValue v, integer k, std::string_view text) {
  return at(s.origins, s.origins.reach, v, k, text, 0);
}
std::string at_read(const ModelState& s, CommandValue v, integer c, std::string_view text) {
  return at(s.origins, s.origins.command, v, c, text, 0);
}

}  // namespace vorn
