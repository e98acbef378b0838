#pragma once
// Small basins written into a temporary directory, for tests of the sizing pass and of
// whole runs. Each builder writes one input file in the line layout the readers expect.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace vorn::testing {

namespace fs = std::filesystem;

// A temporary working directory; the test's current directory while it lives.
class TempBasinDir {
 public:
  TempBasinDir() {
    static int serial = 0;
    path_ = fs::temp_directory_path() /
            ("vorn_basin_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
    fs::remove_all(path_);
    fs::create_directories(path_);
    old_ = fs::current_path();
    fs::current_path(path_);
  }
  ~TempBasinDir() {
    fs::current_path(old_);
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

 private:
  fs::path path_;
  fs::path old_;
};

inline std::string pad(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}
inline std::string right(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// "file.cio" with the values the sizing pass reads; every other line is a plausible value.
struct CioSpec {
  std::string fig = "basin.fig";
  int years = 2;
  int step_minutes = 60;
  int precip_files = 1, precip_gauges = 1, precip_per_file = 1;
  int temp_files = 1, temp_gauges = 1, temp_per_file = 1;
  int solar = 0, humid = 0, wind = 0;
  std::string plant = "crop.dat", till = "till.dat", pest = "pest.dat", fert = "fert.dat",
              urban = "urban.dat";
};

inline std::string cio_text(const CioSpec& c) {
  std::vector<std::string> l(54);
  l[1] = "Master watershed file: file.cio";
  l[2] = "Project description:";
  l[3] = "Test basin";
  l[4] = "";
  l[5] = "";
  l[6] = "General Information/Watershed Configuration:";
  l[7] = pad(c.fig, 13) + "    | FIGFILE";
  l[8] = std::to_string(c.years) + "    | NBYR";
  l[9] = "2001    | IYR";
  l[10] = "1    | IDAF";
  l[11] = "0    | IDAL";
  l[12] = "Climate:";
  l[13] = "0    | IGEN";
  l[14] = "2    | PCPSIM";
  l[15] = std::to_string(c.step_minutes) + "    | IDT";
  l[16] = "0    | IDIST";
  l[17] = "1.3  | REXP";
  l[18] = std::to_string(c.precip_files) + "    | NRGAGE";
  l[19] = std::to_string(c.precip_gauges) + "    | NRTOT";
  l[20] = std::to_string(c.precip_per_file) + "    | NRGFIL";
  l[21] = "2    | TMPSIM";
  l[22] = std::to_string(c.temp_files) + "    | NTGAGE";
  l[23] = std::to_string(c.temp_gauges) + "    | NTTOT";
  l[24] = std::to_string(c.temp_per_file) + "    | NTGFIL";
  l[25] = "2    | SLRSIM";
  l[26] = std::to_string(c.solar) + "    | NSTOT";
  l[27] = "2    | RHSIM";
  l[28] = std::to_string(c.humid) + "    | NHTOT";
  l[29] = "2    | WINDSIM";
  l[30] = std::to_string(c.wind) + "    | NWTOT";
  l[31] = "0    | FCSTYR";
  l[32] = "0    | FCSTDAY";
  l[33] = "0    | FCSTCYCLES";
  l[34] = "Precipitation Files:";
  l[35] = l[36] = l[37] = "";
  l[38] = "Temperature Files:";
  l[39] = l[40] = l[41] = "";
  l[42] = l[43] = l[44] = l[45] = "";
  l[46] = "Watershed Modeling Options:";
  l[47] = "basin.bsn";
  l[48] = "Database Files:";
  l[49] = pad(c.plant, 13) + "    | PLANTDB";
  l[50] = pad(c.till, 13) + "    | TILLDB";
  l[51] = pad(c.pest, 13) + "    | PESTDB";
  l[52] = pad(c.fert, 13) + "    | FERTDB";
  l[53] = pad(c.urban, 13) + "    | URBANDB";
  std::string text;
  for (std::size_t i = 1; i < l.size(); ++i) text += l[i] + "\n";
  return text;
}

// One command line: code in columns 11-16, storage location 17-22, three arguments.
inline std::string command_line(const std::string& name, int code, int location, int a1 = 0,
                                int a2 = 0, int a3 = 0) {
  return pad(name, 10) + right(std::to_string(code), 6) + right(std::to_string(location), 6) +
         right(std::to_string(a1), 6) + right(std::to_string(a2), 6) +
         right(std::to_string(a3), 6) + "\n";
}
// The file-name line after a command: the name in columns 11-23.
inline std::string name_line(const std::string& name) {
  return std::string(10, ' ') + pad(name, 13) + "\n";
}

// HRU names line: general, management, soil, chemistry, groundwater (13 columns each).
struct HruFiles {
  std::string hru, mgt, sol, chm, gw;
};
inline std::string hru_names_line(const HruFiles& h) {
  return pad(h.hru, 13) + pad(h.mgt, 13) + pad(h.sol, 13) + pad(h.chm, 13) + pad(h.gw, 13) + "\n";
}

// Header lines that the reader of the file reads as one free-format value; the others are
// titles or fixed-column lines.
inline bool is_value_line(std::initializer_list<int> value_lines, int line) {
  for (int v : value_lines)
    if (v == line) return true;
  return false;
}

// Subbasin file: 52 lines, the HRU count on line 53, the special-HRU slots and HRU lines.
inline std::string sub_text(const std::string& hru_count_line,
                            const std::vector<HruFiles>& specials,
                            const std::vector<HruFiles>& hrus) {
  std::string text;
  for (int i = 1; i <= 52; ++i) {
    const bool value =
        is_value_line({2, 5, 6, 7, 8, 9, 10, 11, 13, 21, 22, 23, 25, 26, 27, 28, 29, 35}, i);
    text += (value ? "1.0    | subbasin value " : "subbasin line ") + std::to_string(i) + "\n";
  }
  text += hru_count_line + "\n";
  text += "HRU: General\n";
  for (int slot = 0; slot < 3; ++slot) {
    text += "special HRU heading\n";
    text += slot < static_cast<int>(specials.size()) ? hru_names_line(specials[slot]) : "\n";
  }
  text += "HRU files\n";
  for (const auto& h : hrus) text += hru_names_line(h);
  return text;
}

// Soil file: 7 heading lines and the layer depths (mm) from column 28 in F12.2 fields.
inline std::string sol_text(const std::vector<std::string>& depths) {
  std::string text;
  for (int i = 1; i <= 7; ++i) text += "soil line " + std::to_string(i) + "\n";
  std::string line = pad(" Depth                [mm]:", 27);
  for (const auto& d : depths) line += right(d, 12);
  return text + line + "\n";
}

// Management operation record: code in columns 17-18, integer field 1 in 20-23.
inline std::string op_line(int code, int number = 0) {
  return std::string(16, ' ') + right(std::to_string(code), 2) + " " +
         right(std::to_string(number), 4) + "\n";
}
inline std::string mgt_text(const std::string& rotation_line, const std::vector<std::string>& ops) {
  std::string text;
  for (int i = 1; i <= 28; ++i) {
    const bool value = is_value_line(
        {2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 19, 20, 21, 22, 23, 25, 26, 27}, i);
    text += (value ? "0    | management value " : "management line ") + std::to_string(i) + "\n";
  }
  text += rotation_line + "\n";
  text += "Operation Schedule:\n";
  for (const auto& op : ops) text += op;
  return text;
}

inline std::string chm_text(const std::vector<std::string>& pest_lines) {
  std::string text;
  for (int i = 1; i <= 11; ++i) text += "chemistry line " + std::to_string(i) + "\n";
  for (const auto& l : pest_lines) text += l + "\n";
  return text;
}

}  // namespace vorn::testing
