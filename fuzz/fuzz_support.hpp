#pragma once
// What every fuzz target shares: the floating-point environment of a run, switched on
// around the code under test only, and the file helpers of the targets that work on a
// private copy of a basin.
//
// The program runs with traps for invalid operation, division by zero and overflow, and
// with underflow flushed to zero (platform/system.cpp). Here the traps raise SIGFPE
// without the program's handler, so libFuzzer reports a trap as a crash with its stack:
// a trap in the input code is a real finding. libFuzzer's own arithmetic between inputs
// runs with the traps off again.
#include <dirent.h>
#include <fcntl.h>
#include <fenv.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace vorn::fuzz {

class RunFpEnvironment {
 public:
  RunFpEnvironment() {
#if defined(__x86_64__) || defined(__i386__)
    saved_csr_ = _mm_getcsr();
    _mm_setcsr(saved_csr_ | 0x8000 | 0x0040);  // flush to zero, denormals are zero
#endif
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  }
  ~RunFpEnvironment() {
    fedisableexcept(FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__) || defined(__i386__)
    _mm_setcsr(saved_csr_ & ~0x3fu);  // without the sticky flags of the run
#endif
  }
  RunFpEnvironment(const RunFpEnvironment&) = delete;
  RunFpEnvironment& operator=(const RunFpEnvironment&) = delete;

 private:
#if defined(__x86_64__) || defined(__i386__)
  unsigned saved_csr_ = 0;
#endif
};

// The names in a directory, without "." and "..", sorted.
inline std::vector<std::string> list_dir(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Writes the whole file; a failure ends the fuzzing (it is no finding of the program).
inline void write_file(const std::string& path, const char* data, std::size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::abort();
  }
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n <= 0) {
      std::perror(path.c_str());
      std::abort();
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  close(fd);
}

inline bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The program's console lines are of no interest to a fuzz target; libFuzzer reports on stderr.
inline void silence_stdout() {
  const int null_fd = open("/dev/null", O_WRONLY);
  if (null_fd >= 0) {
    dup2(null_fd, STDOUT_FILENO);
    close(null_fd);
  }
}

}  // namespace vorn::fuzz
