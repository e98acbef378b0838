#pragma once
// The process's surroundings: console, local clock, floating-point environment.
#include <array>
#include <cstdint>
#include <string_view>

namespace vorn {

// Writes text to the console (standard output) in one write and flushes it; nothing while a
// ConsoleMuted lives.
void console_write(std::string_view text);

// While one lives, the console and the methods' warnings on the error stream are silent: a
// reading of the input made ahead, to check it, whose lines the reading proper prints again.
class ConsoleMuted {
 public:
  ConsoleMuted();
  ~ConsoleMuted();
  ConsoleMuted(const ConsoleMuted&) = delete;
  ConsoleMuted& operator=(const ConsoleMuted&) = delete;
};
bool console_muted();

// Physical memory of the machine, bytes (0 when it cannot be told).
double physical_memory_bytes();

// Local date and time: year, month, day, minutes from UTC, hour, minute, second,
// millisecond.
std::array<std::int32_t, 8> local_date_time();

// The floating-point environment of a run: invalid operation, division by zero and
// overflow trap (the run ends with a message naming the error after the output files are
// flushed); underflow is masked and flushed to zero. Only main sets it.
void fp_set_run_environment();
// Clears the sticky underflow flag.
void fp_clear_underflow();
// True when an underflow has occurred since the flag was cleared.
bool fp_underflow_occurred();

}  // namespace vorn
