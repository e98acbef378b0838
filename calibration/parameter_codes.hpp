#pragma once
// The changeable parameters of changepar.dat: one row per code, with the input file that gives
// its value, what the value is in that file's units, its bounds and how a change is made.
// changepar, the kinds of unit a code changes, the messages and the user's list of codes
// (calibration/PARAMETERS.md, rendered by parameter_codes_markdown) all come from this table.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "calibration/calibration.hpp"
#include "calibration/control.hpp"
#include "state/model_state.hpp"

namespace vorn {

// The change of one parameter entry, value by value: the change value and method, and what
// became of the values it changed.
class ValueChange {
 public:
  ValueChange(const ParameterEntry& entry, std::size_t index, double change, integer method)
      : entry_(entry), index_(index), change_(change), method_(method) {}
  void operator()(float& value, const ChangeBounds& bounds) {
    ++changed_;
    bounds_ = bounds;
    if (chngp(value, change_, method_, bounds)) ++moved_;
  }
  // A value that its code then pulled back, within its bounds, to one its reader accepts
  // together with the values it goes with.
  void pulled_back() {
    ++moved_;
    ++pulled_;
  }
  const ParameterEntry& entry() const { return entry_; }
  std::size_t index() const { return index_; }
  integer changed() const { return changed_; }
  integer moved() const { return moved_; }
  integer pulled() const { return pulled_; }
  const ChangeBounds& bounds() const { return bounds_; }

 private:
  const ParameterEntry& entry_;
  std::size_t index_;
  double change_;
  integer method_;
  integer changed_ = 0;
  integer moved_ = 0;
  integer pulled_ = 0;
  ChangeBounds bounds_;
};

struct ParameterCode;
// The change of a row's value of unit u (0 for a basin-wide value), and of a layer code's
// value of one layer of HRU u.
using ChangeAction = void (*)(ModelState& s, integer u, const ParameterCode& row,
                              ValueChange& change);
using LayerChangeAction = void (*)(ModelState& s, integer layer, integer u,
                                   const ParameterCode& row, ValueChange& change);

struct ParameterCode {
  integer code;
  ChangeUnit unit;         // none: a basin-wide value, given with unit count 0
  std::string_view file;   // the input file that gives the value
  std::string_view value;  // what the value is, in that file's units
  ChangeBounds bounds;     // in the file's units
  ChangeAction change;
  // 1 to 3 for the values of every layer that the layer codes (100 L + kind) change in
  // layer L alone, with change_layer; 0 for the others.
  integer layer_kind = 0;
  LayerChangeAction change_layer = nullptr;
  // The file's 0 (or less) takes a default, but a value changed to 0 stays 0.
  bool zero_stays = false;
};

// Every row: the basin-wide codes in code order, then the per-unit ones.
std::span<const ParameterCode> parameter_codes();

// The row of code given with a unit count of 0 (basin) or above (per unit; a layer code of
// kind 1 to 3 finds the row of its kind); nullptr where the code changes nothing so given.
const ParameterCode* basin_parameter(integer code);
const ParameterCode* unit_parameter(integer code);

// Bounds as the user's list writes them: "0 to 1", "above 0 to 100", "above 0 to below 100".
std::string bounds_text(const ChangeBounds& bounds);

// The basin-wide codes as a list for messages: "1 to 17, 30, 31 and 33 to 43".
std::string basin_codes_text();

// The user's list of the codes, in Markdown: calibration/PARAMETERS.md is this text.
std::string parameter_codes_markdown();

}  // namespace vorn
