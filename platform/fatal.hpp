#pragma once
// Fatal errors of the run: an input the model cannot use, a failed allocation, an
// impossible request. Only main catches FatalError; it prints the message, flushes
// every open output file and exits with a non-zero status.
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorn {

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] void fatal(const std::string& message);

}  // namespace vorn
