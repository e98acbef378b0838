#include <exception>
#include <new>
#include <string>

#include "app/run.hpp"
#include "input/messages.hpp"
#include "platform/fatal.hpp"
#include "platform/files.hpp"
#include "platform/system.hpp"

namespace vorn {

int run_guarded(ModelState& s, void (*body)(ModelState&), std::FILE* err) {
  int status = 0;
  std::string message;
  try {
    body(s);
    // Closing writes out the rest of every buffer, and can fail like any write.
    s.units.close_all();
  } catch (const FatalError& e) {
    message = e.what();
    status = 1;
  } catch (const std::bad_alloc&) {
    message = "memory exhausted";
    status = 2;
  } catch (const std::exception& e) {
    message = std::string("internal error: ") + e.what();
    status = 2;
  }
  if (status != 0) {
    // What the files hold so far stays readable. A flush that fails here must not hide
    // the message, so the buffers go out with plain writes whose errors are dropped.
    emergency_flush_all();
    std::fflush(stdout);
    // A stop while the outputs are held writes no file, input.std included: what it was
    // told comes first on the error stream, so that the user sees why.
    if (warnings_held(s)) write_warnings(err, warnings_given(s));
    std::fprintf(err, "vorn2003: %s\n", message.c_str());
  }
  if (fp_underflow_occurred())
    std::fprintf(err,
                 "vorn2003: floating-point underflows occurred; their results were set to 0\n");
  std::fflush(err);
  return status;
}

}  // namespace vorn
