#pragma once
// The record of where the values that the set-ups check were read (state/origins.hpp): the
// readers note each value's file and line as they read it, and a set-up stop starts with
// that place, so that it names the line to correct rather than an HRU or reach number alone.
#include <string>
#include <string_view>

#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

// Value v of HRU j (subbasin i, reach k, command line c) stands on line `line` of f. Numbers
// below 1 are not recorded.
void note_read(ModelState& s, HruValue v, integer j, const InputFile& f, int line);
void note_read(ModelState& s, SubbasinValue v, integer i, const InputFile& f, int line);
void note_read(ModelState& s, ReachValue v, integer k, const InputFile& f, int line);
void note_read(ModelState& s, CommandValue v, integer c, const InputFile& f, int line);

// "<file> line <n>: <text>" (with where the file was named) for the place of value v, `text`
// alone where none was recorded (a state built without reading the files). `offset` adds to
// the line (a later line of a group).
std::string at_read(const ModelState& s, HruValue v, integer j, std::string_view text);
std::string at_read(const ModelState& s, SubbasinValue v, integer i, std::string_view text,
                    int offset = 0);
std::string at_read(const ModelState& s, ReachValue v, integer k, std::string_view text);
std::string at_read(const ModelState& s, CommandValue v, integer c, std::string_view text);

}  // namespace vorn
