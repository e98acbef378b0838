#pragma once
// What the reader tests share: input.std on unit 1 as during a run, the message of a
// stopped run, file texts built from lines and read from files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/support/fatal_message.hpp"

namespace vorn::testing {

// The whole text of a file ("" when it cannot be read).
inline std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of a text, without their line ends; element 0 is line 1.
inline std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The lines of a file, without their line ends; element 0 is line 1.
inline std::vector<std::string> file_lines(const std::filesystem::path& path) {
  return text_lines(file_text(path));
}

// A file of tests/fixtures/<folder>.
inline std::filesystem::path fixture_path(const std::string& folder, const std::string& name) {
  return std::filesystem::path(VORN_SOURCE_DIR) / "tests" / "fixtures" / folder / name;
}

// Copies every file of tests/fixtures/<folder> into the current directory (a TempBasinDir).
inline void copy_fixtures(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(fixture_path(folder, "")))
    std::filesystem::copy_file(entry.path(), entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

// Warnings and messages go to input.std on unit 1, as during a run.
inline void open_input_std(ModelState& s) { s.units.open_write(1, "input.std"); }

// What input.std holds once unit 1 is closed.
inline std::string input_std_text(ModelState& s) {
  s.units.close(1);
  return file_text("input.std");
}

// The lines input.std holds so far; unit 1 stays open.
inline std::vector<std::string> input_std_lines(ModelState& s) {
  s.units.flush_all();
  return file_lines("input.std");
}

// The first count lines (all when count < 0) joined into a file text.
inline std::string join_lines(const std::vector<std::string>& lines, int count = -1) {
  std::string text;
  const std::size_t n = count < 0 ? lines.size() : static_cast<std::size_t>(count);
  for (std::size_t i = 0; i < n && i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

}  // namespace vorn::testing
