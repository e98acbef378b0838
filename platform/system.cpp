#include "platform/system.hpp"

#include <fenv.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#include "platform/files.hpp"

namespace vorn {

namespace {
// Mutes that live; the console is the process's, as is this count.
int g_console_mutes = 0;
}  // namespace

ConsoleMuted::ConsoleMuted() { ++g_console_mutes; }
ConsoleMuted::~ConsoleMuted() { --g_console_mutes; }
bool console_muted() { return g_console_mutes > 0; }

void console_write(std::string_view text) {
  if (console_muted()) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::array<std::int32_t, 8> local_date_time() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return {static_cast<std::int32_t>(local.tm_year + 1900),
          static_cast<std::int32_t>(local.tm_mon + 1),
          static_cast<std::int32_t>(local.tm_mday),
          static_cast<std::int32_t>(local.tm_gmtoff / 60),
          static_cast<std::int32_t>(local.tm_hour),
          static_cast<std::int32_t>(local.tm_min),
          static_cast<std::int32_t>(local.tm_sec),
          static_cast<std::int32_t>(ms)};
}

void signal_write(std::string_view text) noexcept {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

SignalText& SignalText::add(std::string_view text) noexcept {
  while (!text.empty()) {
    if (used_ == sizeof room_) write();
    const std::size_t n = std::min(text.size(), sizeof room_ - used_);
    std::memcpy(room_ + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
  return *this;
}

SignalText& SignalText::add(std::int64_t number) noexcept {
  // Digits from the last; the magnitude as unsigned, so that the least number has one.
  char digits[24];
  std::size_t at = sizeof digits;
  std::uint64_t magnitude =
      number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) digits[--at] = '-';
  return add(std::string_view(digits + at, sizeof digits - at));
}

void SignalText::write() noexcept {
  signal_write(std::string_view(room_, used_));
  used_ = 0;
}

namespace {

// The report of a trapped error and what it reads; set before the traps can fire.
FpTrapReport g_trap_report = nullptr;
const void* g_trap_context = nullptr;

// A trapped floating-point error ends the run. Only async-signal-safe calls here: the
// message, then the output buffers written out with write(2), then the process exits.
void on_fp_trap(int, siginfo_t* info, void*) {
  const char* what = "floating-point error";
  switch (info != nullptr ? info->si_code : 0) {
    case FPE_FLTINV: what = "floating-point error: invalid operation"; break;
    case FPE_FLTDIV: what = "floating-point error: division by zero"; break;
    case FPE_FLTOVF: what = "floating-point error: overflow"; break;
    case FPE_INTDIV: what = "integer division by zero"; break;
    case FPE_INTOVF: what = "integer overflow"; break;
    default: break;
  }
  if (g_trap_report != nullptr) {
    g_trap_report(g_trap_context, what);
  } else {
    SignalText line;
    line.add("vorn2003: ").add(what).add("; the run is stopped\n").write();
  }
  emergency_flush_all();
  _exit(3);
}

}  // namespace

void fp_set_trap_report(FpTrapReport report, const void* context) {
  g_trap_report = report;
  g_trap_context = context;
}

void fp_set_run_environment() {
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#if defined(__x86_64__) || defined(__i386__)
  // Underflow is masked: a tiny result becomes 0 (flush-to-zero, denormal inputs read
  // as zero) and only the sticky flag records that it happened.
  _MM_SET_FLUSH_ZERO_MODE(_MM_FLUSH_ZERO_ON);
  _mm_setcsr(_mm_getcsr() | 0x0040);  // DAZ
#endif
  struct sigaction action {};
  action.sa_sigaction = on_fp_trap;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
}

void fp_clear_underflow() { feclearexcept(FE_UNDERFLOW); }

bool fp_underflow_occurred() { return fetestexcept(FE_UNDERFLOW) != 0; }

}  // namespace vorn

namespace vorn {

double physical_memory_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0.0;
  return static_cast<double>(pages) * static_cast<double>(page_size);
}

}  // namespace vorn
