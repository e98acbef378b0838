// The source folders stand in layers: a file includes headers of its own folder and of folders
// below it only, so that a lower folder builds and tests without the ones above it (the readers
// without the calibration methods, the processes without the day loop).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

// Lower numbers lie below; folders of one number are independent of each other.
const std::map<std::string, int> kLayer = {
    {"platform", 0},  {"state", 1},     {"input", 2},       {"climate", 3},
    {"soilchem", 3},  {"hydrology", 4}, {"plants", 5},      {"routing", 5},
    {"reservoir", 5}, {"output", 6},    {"sim", 7},         {"calibration", 8},
    {"analysis", 9},  {"app", 10},
};

TEST(FolderLayers, NoIncludeReachesUp) {
  const std::filesystem::path root(VORN_SOURCE_DIR);
  const std::regex include_line(R"re(^\s*#\s*include\s*"([a-z_]+)/)re");
  int files = 0;
  for (const auto& [folder, layer] : kLayer) {
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".hpp" && ext != ".def") continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      int number = 0;
      while (std::getline(in, line)) {
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, include_line)) continue;
        const auto target = kLayer.find(m[1].str());
        if (target == kLayer.end() || target->first == folder) continue;
        EXPECT_LT(target->second, layer)
            << folder << "/" << entry.path().filename().string() << " line " << number
            << " includes " << target->first << "/, which does not lie below " << folder << "/";
      }
    }
  }
  EXPECT_GT(files, 0) << "no source file found under " << root;
}

}  // namespace
