#pragma once
// The message with which code stops the run.
#include <gtest/gtest.h>

#include <string>

#include "platform/fatal.hpp"

namespace vorn::testing {

// The message of the FatalError that run throws; a failure when it throws none.
template <class F>
std::string fatal_message(F&& run) {
  try {
    run();
  } catch (const FatalError& e) {
    return e.what();
  }
  ADD_FAILURE() << "expected the run to stop with a FatalError";
  return {};
}

}  // namespace vorn::testing
