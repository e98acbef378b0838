#pragma once
// The built vorn2003 run as a user runs it, in the current directory.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace vorn::testing {

struct RunResult {
  int status = -1;  // exit status, -1 when the program did not exit normally
  std::string out, err;
};

// Runs vorn2003 in the current directory with no input on stdin, capturing its console and
// error stream (the error stream goes through stderr.txt there).
inline RunResult run_program() {
  RunResult r;
  const std::string cmd = std::string("'") + VORN_BINARY + "' 2>stderr.txt </dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  FILE* err = std::fopen("stderr.txt", "r");
  if (err != nullptr) {
    while ((n = std::fread(buf.data(), 1, buf.size(), err)) > 0) r.err.append(buf.data(), n);
    std::fclose(err);
  }
  return r;
}

}  // namespace vorn::testing
