// vorn2003: daily river-basin simulation. Takes no arguments; works on the input files of
// the current working directory.
#include <cstdio>
#include <memory>

#include "app/run.hpp"
#include "platform/system.hpp"

int main() {
  vorn::fp_set_run_environment();
  auto state = std::make_unique<vorn::ModelState>();
  vorn::report_traps_of(*state);
  return vorn::run_guarded(*state, vorn::vorn_main, stderr);
}
