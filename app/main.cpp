// vorn2003: daily river-basin simulation. Takes no arguments; works on the input files of
// the current working directory.
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "app/run.hpp"
#include "platform/fatal.hpp"
#include "platform/system.hpp"

int main() {
  vorn::fp_set_run_environment();
  auto state = std::make_unique<vorn::ModelState>();
  int status = 0;
  const char* failure = nullptr;
  std::string message;
  try {
    vorn::vorn_main(*state);
  } catch (const vorn::FatalError& e) {
    message = e.what();
    status = 1;
  } catch (const std::bad_alloc&) {
    message = "memory exhausted while allocating the model state";
    status = 2;
  } catch (const std::exception& e) {
    failure = "internal error: ";
    message = e.what();
    status = 2;
  }
  if (status != 0) {
    // What the files hold so far stays readable.
    state->units.flush_all();
    std::fflush(stdout);
    std::fprintf(stderr, "vorn2003: %s%s\n", failure != nullptr ? failure : "", message.c_str());
    return status;
  }
  state->units.close_all();
  if (vorn::fp_underflow_occurred())
    std::fprintf(stderr,
                 "vorn2003: floating-point underflows occurred; their results were set to 0\n");
  return 0;
}
