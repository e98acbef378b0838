#pragma once
// Edits of the master file, file.cio, of the basin in the current directory.
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "state/model_state.hpp"

namespace vorn::testing {

// Sets the value on line `number` of file.cio in the current directory (right-aligned in its
// 16 columns).
inline void set_cio_line(integer number, integer value) {
  std::ifstream in("file.cio");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  in.close();
  const std::string field = std::to_string(value);
  std::string& line = lines.at(static_cast<std::size_t>(number - 1));
  line = std::string(16 - field.size(), ' ') + field + line.substr(16);
  std::ofstream out("file.cio", std::ios::binary);
  for (const std::string& l : lines) out << l << '\n';
}

}  // namespace vorn::testing
