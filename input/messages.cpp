#include "input/messages.hpp"

#include <cstdio>
#include <string>

namespace vorn {

void input_warning(ModelState& s, std::string_view text) {
  std::string line = " WARNING: ";
  line += text;
  if (s.units.is_open(kInputStdUnit) && !s.units.is_open_for_read(kInputStdUnit)) {
    s.units.out(kInputStdUnit).write_line(line);
    return;
  }
  std::fprintf(stderr, "vorn2003: warning: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace vorn
