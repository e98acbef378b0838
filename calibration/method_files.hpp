#pragma once
// The files of the calibration and analysis methods in the working directory: one row per
// file, with the methods that read it, those that cannot start without it, and those that
// write it (create or empty it, whatever it held). Methods are numbered as file.cio's
// cal_method gives them; 7, 10 and above are no method and have no file.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "state/model_state.hpp"

namespace vorn {

// A set of the methods 1 to 9.
class MethodSet {
 public:
  constexpr MethodSet() = default;
  constexpr MethodSet(std::initializer_list<int> methods) {
    for (int m : methods) bits_ = static_cast<std::uint16_t>(bits_ | (1u << m));
  }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr bool has(integer method) const {
    return method >= 1 && method <= 9 && ((bits_ >> method) & 1u) != 0;
  }

 private:
  std::uint16_t bits_ = 0;
};

struct MethodFile {
  std::string_view name;   // lower case, as the methods open it
  std::string_view kind;   // what the file is to the methods: a control, scratch or result file
  std::string_view holds;  // what it holds, for the files a method needs
  MethodSet reads;
  MethodSet needs;   // reads it and can do nothing without it: checked before the normal run
  MethodSet writes;  // writes it whatever it held
  // Above 0, the row stands for a series of files: name followed by two digits, 01 to this.
  int series = 0;
};

// Every row, in no particular order.
std::span<const MethodFile> method_files();

// The file names of a row: its name, or the names of its series.
template <class F>
void each_file_name(const MethodFile& row, F&& f) {
  if (row.series == 0) {
    f(std::string(row.name));
    return;
  }
  for (int k = 1; k <= row.series; ++k)
    f(std::string(row.name) + static_cast<char>('0' + k / 10) + static_cast<char>('0' + k % 10));
}

// The row of the file `name` (case and trailing blanks ignored), nullptr for a file no method
// knows.
const MethodFile* method_file(std::string_view name);

// How messages name a method: "method 2 (ParaSol)"; "method <n>" for a number that is no
// method.
std::string method_title(integer method);

// What file `name` is to `method`, for a message about it missing: "<what it holds>, which
// method 5 (batch runs) needs".
std::string method_input_text(integer method, std::string_view name);

// Before the normal run: every file the method cal_method needs must exist and be a readable
// regular file, so that a large basin does not simulate for minutes before the method stops
// on it. Otherwise the run stops naming the file, what it holds and the method.
void check_method_inputs(const ModelState& s);

}  // namespace vorn
