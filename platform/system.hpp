#pragma once
// The process's surroundings: console, local clock, floating-point environment.
#include <array>
#include <cstddef>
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
// What a trapped floating-point error writes, when set: report(context, error) writes the whole
// message ("vorn2003: <error>..." and its line end), error being "floating-point error:
// overflow" or its like; the handler then writes out the output files and exits with status 3.
// Called inside the signal handler: report may only make async-signal-safe calls (SignalText,
// signal_write), allocate nothing and read only what is already in memory. Null report: the
// message names the error alone.
using FpTrapReport = void (*)(const void* context, std::string_view error);
void fp_set_trap_report(FpTrapReport report, const void* context);

// Writes text to the error stream with write(2) only: safe inside a signal handler.
void signal_write(std::string_view text) noexcept;

// A line built inside a signal handler: fixed room, nothing allocated; what does not fit goes
// out with write(2) as the room fills, so no text is cut.
class SignalText {
 public:
  SignalText& add(std::string_view text) noexcept;
  SignalText& add(std::int64_t number) noexcept;
  // Writes what is held to the error stream and empties it.
  void write() noexcept;

 private:
  char room_[1024];
  std::size_t used_ = 0;
};

// Clears the sticky underflow flag.
void fp_clear_underflow();
// True when an underflow has occurred since the flag was cleared.
bool fp_underflow_occurred();

}  // namespace vorn
