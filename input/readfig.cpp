// readfig: the watershed configuration file (unit 102). Its command lines, in file order,
// make the command table that every simulated day walks; the files a command names are
// opened here and their readers called at once, with the command's element number in
// sim_day. All lines are read and checked before any file is opened, so a fault in the
// file stops the run before anything is read or written for it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "input/calendar.hpp"
#include "input/input_limits.hpp"
#include "input/messages.hpp"
#include "input/origins.hpp"
#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"

namespace vorn {

// Twenty labels with nothing between them.
const char* const kSaveHeading =
    " DAY YEAR HR "
    "  WATER m^3 "
    "   SED tons "
    "    ORGN kg "
    "    ORGP kg "
    "   NO3-N kg "
    "   NH3-N kg "
    "   NO2-N kg "
    "    MINP kg "
    "    CBOD kg "
    "   DISOX kg "
    "    CHLA kg "
    "  SOLPST mg "
    "  SORPST mg "
    "    BACTP # "
    "   BACTLP # "
    "CMETAL#1 kg "
    "CMETAL#2 kg "
    "CMETAL#3 kg "
    "  TEMP degC ";
// Five pieces with nothing between them.
const char* const kSaveconcHeading =
    " Year  Day  Hr FLOWm^3/s    SEDmg/L   ORGNmg/L"
    "   ORGPmg/L    NO3mg/L    NH3mg/L    NO2mg/L"
    "   MINPmg/L   CBODmg/L  DISOXmg/L   CHLAug/L"
    " SOLPSTmg/L SORPSTmg/L  BACTPct/L BACTLPct/L"
    "CMETAL1mg/LCMETAL2mg/LCMETAL3mg/L   TEMPdegC";
const char* const kSaveDateText = ", Point Discharge File created with Save Comand";

namespace {

// One line of the configuration file and the file names that follow it.
struct Command {
  int line = 0;  // line of the command
  integer code = 0;
  integer hyd_out = 0;
  integer arg1 = 0;
  integer arg2 = 0;
  integer arg3 = 0;
  real real_arg = 0.0f;
  integer arg4 = 0;
  int name_line = 0;       // line of its file names; 0 when the command has none
  FixedText<13> names[2];  // as written (the labels of record files keep their case)
};

// What a command is to the reader: the files its name line gives (its name for messages is
// command_name's).
struct CommandKind {
  const char* files[2];  // what each name is; nullptr when the line holds no such name
  bool second_optional;  // a blank second name means none
};

constexpr CommandKind kKinds[17] = {
    {{nullptr, nullptr}, false},                            // 0 finish
    {{"subbasin file", nullptr}, false},                    // 1 subbasin
    {{"reach file", "stream water-quality file"}, true},    // 2 route
    {{"reservoir file", "lake water-quality file"}, true},  // 3 routres
    {{nullptr, nullptr}, false},                            // 4 transfer
    {{nullptr, nullptr}, false},                            // 5 addh
    {{"hourly record file", nullptr}, false},               // 6 rechour
    {{"monthly record file", nullptr}, false},              // 7 recmon
    {{"yearly record file", nullptr}, false},               // 8 recyear
    {{"save file", nullptr}, false},                        // 9 save
    {{"daily record file", nullptr}, false},                // 10 recday
    {{"constant record file", nullptr}, false},             // 11 reccnst
    {{nullptr, nullptr}, false},                            // 12 structure
    {{nullptr, nullptr}, false},                            // 13 code 13
    {{"concentration save file", nullptr}, false},          // 14 saveconc
    {{nullptr, nullptr}, false},                            // 15 code 15
    {{"observed data file", nullptr}, false},               // 16 autocal
};

bool has_name_line(integer code) { return kKinds[code].files[0] != nullptr; }
// Codes 6, 7, 8, 10 and 11: a point source read from a record file.
bool is_record_code(integer code) {
  return code == 6 || code == 7 || code == 8 || code == 10 || code == 11;
}
// The simulated series of calibration point n.
std::string point_file_name(integer n) { return "autocal" + std::to_string(n) + ".out"; }
bool writes_file(integer code) { return code == 9 || code == 14; }

// The GIS codes the output tables' 8-column fields can print.
constexpr integer kLeastPrintedGis = -9999999;
constexpr integer kMostPrintedGis = 99999999;

// Columns of the fields of a command line.
enum class Field { hyd_out, arg1, arg2, arg3 };
const char* columns(Field f) {
  switch (f) {
    case Field::hyd_out: return "columns 17-22";
    case Field::arg1: return "columns 23-28";
    case Field::arg2: return "columns 29-34";
    case Field::arg3: return "columns 35-40";
  }
  return "";
}

// Element numbers of one kind: their bound and the line that took each number first.
struct NumberKind {
  NumberKind(const char* noun_, const char* bound_, bool unique_ = true)
      : noun(noun_), bound(bound_), unique(unique_) {}
  const char* noun;   // "subbasin", "reach", ...
  const char* bound;  // what the bound is, for messages
  bool unique;        // a number may be given by one command only
  integer limit = 0;
  std::vector<int> first_line;
};

class Reader {
 public:
  Reader(ModelState& s, InputFile& fig) : s_(s), fig_(fig) {}
  void run();

 private:
  std::string at(int line) const { return at_line(fig_, line); }
  std::string at(const Command& c, Field f) const { return at(c.line) + ", " + columns(f); }

  void read_commands();
  void check_command(const Command& c);
  // The element numbers that field arg1 of a command with this code gives (the subbasin of
  // a subbasin command, the file number of a record command, ...); nullptr for none.
  NumberKind* element_kind(integer code);
  void check_location(const Command& c, Field f, integer location);
  void check_number(const Command& c, Field f, NumberKind& kind, integer n);
  void check_names(const Command& c);
  void check_written_names();
  void check_flows();
  // Line `number` of the command table holds c.
  void store(const Command& c, int number);
  void act(const Command& c, int number);

  InputFile& open_input(UnitId unit, const Command& c, int which);
  OutputFile& open_output(UnitId unit, const Command& c);
  void write_first_date(OutputFile& out, const Command& c);
  void write_title(OutputFile& out);
  void call_reader(void (*reader)(ModelState&), integer element);

  ModelState& s_;
  InputFile& fig_;
  std::vector<Command> commands_;
  NumberKind subbasins_{"subbasin", "the subbasin commands the sizing pass counted"};
  // Two route commands may name one reach: the later reach files overwrite the earlier.
  NumberKind reaches_{"reach",
                      "the reach numbers the configuration has room for (a reach is numbered "
                      "like the subbasin whose main channel it is, and needs a route command)",
                      false};
  NumberKind reservoirs_{"reservoir", "the reservoirs the sizing pass counted"};
  NumberKind rechour_{"hourly record file", "the rechour commands the sizing pass counted"};
  NumberKind recmon_{"monthly record file", "the recmon commands the sizing pass counted"};
  NumberKind recyear_{"yearly record file", "the recyear commands the sizing pass counted"};
  NumberKind recday_{"daily record file", "the recday commands the sizing pass counted"};
  NumberKind reccnst_{"constant record file", "the reccnst commands the sizing pass counted"};
  NumberKind saves_{"save file", "the save files a run may write"};
  NumberKind saveconcs_{"concentration save file", "the concentration save files a run may write"};
  NumberKind points_{"calibration point",
                     "the calibration points a run may record (at most 70, one per autocal "
                     "command)"};
  // Transfers name reaches and reservoirs without owning them.
  NumberKind transfer_reaches_{"reach", reaches_.bound, false};
  NumberKind transfer_reservoirs_{"reservoir", reservoirs_.bound, false};
};

void Reader::read_commands() {
  const integer table_size = s_.command_table_size();
  std::string_view rec;
  while (fig_.next(rec)) {
    if (!rec.empty() && rec.front() == '*') continue;  // comment line
    Command c;
    c.line = fig_.line_number();
    FixedRecord fr(fig_, rec);
    c.code = fr.int_field(11, 6, "the command code (an integer)");
    c.hyd_out = fr.int_field(17, 6, "the storage location (an integer)");
    c.arg1 = fr.int_field(23, 6, "the first integer argument");
    c.arg2 = fr.int_field(29, 6, "the second integer argument");
    c.arg3 = fr.int_field(35, 6, "the third integer argument");
    c.real_arg = fr.real_field(41, 6, 1, "the real argument");
    c.arg4 = fr.int_field(47, 9, "the fourth integer argument");
    if (c.code < 0 || c.code > 16)
      fatal(at(c.line) + ", columns 11-16: unknown command code " + std::to_string(c.code) +
            "; the codes are 0 (finish) to 16");
    // The table was sized from the same file by the sizing pass: more lines now means the
    // file is not the one counted.
    if (static_cast<integer>(commands_.size()) >= table_size)
      fatal(at(c.line) + ": command line " + std::to_string(commands_.size() + 1) +
            " is beyond the " + std::to_string(table_size) +
            " entries of the command table that the sizing pass counted");
    if (has_name_line(c.code)) {
      const std::string what = "the file-name line of the " + std::string(command_name(c.code)) +
                               " command on line " + std::to_string(c.line);
      FixedRecord names(fig_, read_record(fig_, what));
      c.name_line = fig_.line_number();
      names.text(11, c.names[0]);
      names.text(24, c.names[1]);
    }
    commands_.push_back(c);
    check_command(commands_.back());
    if (c.code == 0) break;
  }
  // The list ends at code 0, and a command line that lost its code reads as 0: the lines
  // after it would be dropped without a word.
  while (fig_.next(rec)) {
    if (!rec.empty() && rec.front() == '*') continue;
    if (rec.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    input_warning(s_, at(fig_.line_number()) +
                          ": this line follows the end of the command list "
                          "(a code of 0 or blank on line " +
                          std::to_string(commands_.empty() ? 0 : commands_.back().line) +
                          ") and is not read");
    break;
  }
}

// The hydrographs pass from command to command through the storage locations: a location
// read before any command wrote it holds zeros, and one written but read by no later command
// (other than the last, the outlet) is lost; either is most likely a line left out.
void Reader::check_flows() {
  struct Write {
    integer location;
    int line;
    bool read;
  };
  std::vector<Write> writes;
  auto find_last = [&](integer location) -> Write* {
    for (auto it = writes.rbegin(); it != writes.rend(); ++it)
      if (it->location == location) return &*it;
    return nullptr;
  };
  auto read_at = [&](const Command& c, integer location) {
    Write* w = find_last(location);
    if (w == nullptr) {
      input_warning(s_, at(c.line) + ": the " + command_name(c.code) + " command reads storage " +
                            "location " + std::to_string(location) + ", which no earlier " +
                            "command writes; it reads zeros");
      return;
    }
    w->read = true;
  };
  for (const Command& c : commands_) {
    switch (c.code) {
      case 2:
      case 3: read_at(c, c.arg2); break;
      case 5:
        read_at(c, c.arg1);
        read_at(c, c.arg2);
        break;
      case 12: read_at(c, c.arg1); break;
      case 9:
      case 14:
      case 16: read_at(c, c.hyd_out); break;
      default: break;
    }
    switch (c.code) {
      case 1:
      case 2:
      case 3:
      case 5:
      case 6:
      case 7:
      case 8:
      case 10:
      case 11:
      case 12: writes.push_back({c.hyd_out, c.line, false}); break;
      default: break;
    }
  }
  for (std::size_t k = 0; k + 1 < writes.size(); ++k) {
    if (writes[k].read) continue;
    input_warning(s_, at(writes[k].line) + ": storage location " +
                          std::to_string(writes[k].location) + " written here is read by no " +
                          "later command, and is not the last location written; its flow is lost");
  }
}

void Reader::check_location(const Command& c, Field f, integer location) {
  if (location >= 1 && location <= s_.max_hyd_storage) return;
  fatal_outside_range(at(c, f), "storage location", location, s_.max_hyd_storage,
                      "the locations the sizing pass counted");
}

void Reader::check_number(const Command& c, Field f, NumberKind& kind, integer n) {
  if (n < 1 || n > kind.limit)
    fatal_outside_range(at(c, f), std::string(kind.noun) + " number", n, kind.limit, kind.bound);
  if (!kind.unique) return;
  if (kind.first_line.empty()) kind.first_line.assign(static_cast<std::size_t>(kind.limit) + 1, 0);
  int& first = kind.first_line[static_cast<std::size_t>(n)];
  if (first != 0)
    fatal(at(c, f) + ": " + kind.noun + " " + std::to_string(n) +
          " is already given by the command on line " + std::to_string(first) +
          "; each number belongs to one command");
  first = c.line;
}

NumberKind* Reader::element_kind(integer code) {
  switch (code) {
    case 1: return &subbasins_;
    case 2: return &reaches_;
    case 3: return &reservoirs_;
    case 6: return &rechour_;
    case 7: return &recmon_;
    case 8: return &recyear_;
    case 9: return &saves_;
    case 10: return &recday_;
    case 11: return &reccnst_;
    case 14: return &saveconcs_;
    case 16: return &points_;
    default: return nullptr;
  }
}

void Reader::check_command(const Command& c) {
  if (c.code == 0) return;  // 0 ends the table and is not printed
  if (c.code == 4) {
    // The output field is the source type, but the run summary (hyd.out) prints every
    // line's values at the location its output field names, so it must be a location.
    if (c.hyd_out < 1 || c.hyd_out > s_.max_hyd_storage)
      fatal_outside_range(at(c, Field::hyd_out), "transfer source type", c.hyd_out,
                          s_.max_hyd_storage,
                          "the storage locations the run summary reads it as; write 1 for a "
                          "reach or 2 for a reservoir");
    // Source: 2 a reservoir, anything else a reach; destination: 1 a reach, 2 a
    // reservoir, anything else none.
    check_number(c, Field::arg1, c.hyd_out == 2 ? transfer_reservoirs_ : transfer_reaches_, c.arg1);
    if (c.arg2 == 1) check_number(c, Field::arg3, transfer_reaches_, c.arg3);
    if (c.arg2 == 2) check_number(c, Field::arg3, transfer_reservoirs_, c.arg3);
    return;
  }
  // Every other command has its output at a location; 13 and 15 do nothing, but the run
  // summary prints the values there too. Then, in field order: the element the command
  // stands for, and the locations it takes its inputs from.
  check_location(c, Field::hyd_out, c.hyd_out);
  if (NumberKind* kind = element_kind(c.code)) check_number(c, Field::arg1, *kind, c.arg1);
  // A record's real argument is the area draining to it, which every reach below adds up and
  // output.rch prints; the bound is the subbasin reader's, on a subbasin and on the basin.
  if (is_record_code(c.code))
    check_range(s_, c.real_arg, at(c.line) + ", columns 41-46",
                "the drainage area of the record (km2)",
                {.lo = 0.0f, .hi = input_limits::kMostArea},
                c.real_arg < 0.0f
                    ? "a negative area would enter the drainage area of every reach below it"
                    : "more than the largest river basins drain (the Amazon's, some 7e6 km2)");
  if (c.code == 5 || c.code == 12) check_location(c, Field::arg1, c.arg1);
  if (c.code == 2 || c.code == 3 || c.code == 5) check_location(c, Field::arg2, c.arg2);
}

// The names of a command's file-name line: lower-cased, and every input file present.
void Reader::check_names(const Command& c) {
  const CommandKind& kind = kKinds[c.code];
  for (int k = 0; k < 2; ++k) {
    if (kind.files[k] == nullptr) continue;
    FixedText<13> name = c.names[k];
    caps(name);
    const std::string cols = k == 0 ? "columns 11-23" : "columns 24-36";
    if (name.is_blank()) {
      if (k == 1 && kind.second_optional) continue;
      fatal(at(c.name_line) + ", " + cols + ": expected the name of the " + kind.files[k] +
            " of the " + command_name(c.code) + " command on line " + std::to_string(c.line) +
            ", found blanks");
    }
    if (writes_file(c.code)) continue;  // checked with the other written names
    const std::string_view written = method_written_file(s_.cal_method, name.trimmed());
    if (!written.empty())
      fatal(at(c.name_line) + ", " + cols + ": the " + kind.files[k] + " \"" +
            std::string(name.trimmed()) + "\" of the " + command_name(c.code) +
            " command on line " + std::to_string(c.line) + " is " + std::string(written) +
            "; a calibration method would overwrite it, so an input needs another name");
    std::error_code ec;
    const std::string file(name.trimmed());
    const std::string other_kind = not_regular_kind(file);
    if (!other_kind.empty() || !std::filesystem::exists(file, ec))
      fatal(
          at(c.name_line) + ", " + cols + ": the " + kind.files[k] + " \"" + file + "\" of the " +
          command_name(c.code) + " command on line " + std::to_string(c.line) +
          (other_kind.empty() ? " does not exist" : " is " + other_kind + ", not a regular file"));
  }
}

// Save files are written: each must be a plain new name in the working directory that no
// input of the run and no other writer uses. The point files of the autocal commands have
// names of their own, which no input may take either.
void Reader::check_written_names() {
  std::vector<std::string> inputs;
  std::vector<std::string> naming;
  bool any = false;
  for (const Command& c : commands_) {
    if (writes_file(c.code) || c.code == 16) any = true;
    if (writes_file(c.code)) continue;
    if (!has_name_line(c.code)) continue;
    for (int k = 0; k < 2; ++k) {
      if (kKinds[c.code].files[k] == nullptr || c.names[k].is_blank()) continue;
      FixedText<13> name = c.names[k];
      caps(name);
      inputs.emplace_back(name.trimmed());
      if (c.code == 1 || (c.code == 3 && k == 0)) naming.emplace_back(name.trimmed());
    }
  }
  if (!any) return;
  const ProtectedNames taken(s_, inputs, naming);

  std::vector<std::pair<std::string, int>> written;  // name, line
  for (const Command& c : commands_) {
    if (c.code != 16) continue;
    const std::string name = point_file_name(c.arg1);
    const std::string why = taken.conflict(name);
    if (!why.empty())
      fatal(at(c.line) + ": the point file \"" + name + "\" of the autocal command is " + why +
            "; the command would overwrite it");
    written.emplace_back(name, c.line);
  }
  for (const Command& c : commands_) {
    if (!writes_file(c.code)) continue;
    FixedText<13> field = c.names[0];
    caps(field);
    const std::string name(field.trimmed());
    const std::string where = at(c.name_line) + ", columns 11-23: the " + kKinds[c.code].files[0] +
                              " name \"" + name + "\" of the " + command_name(c.code) +
                              " command on line " + std::to_string(c.line);
    // "." is the working directory itself: it names no file to write.
    if (name == "." || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
      fatal(where + " is not a plain file name in the working directory (no \"/\" or \"..\")");
    for (char ch : name)
      if (static_cast<unsigned char>(ch) <= ' ')
        fatal(where + " holds a blank or control character; a written file needs a plain name");
    const std::string why = taken.conflict(name);
    if (!why.empty()) fatal(where + " is " + why + "; a save command would overwrite it");
    for (const auto& [other, line] : written)
      if (other == name)
        fatal(where + " is also written by the command on line " + std::to_string(line));
    written.emplace_back(name, c.line);
  }
}

InputFile& Reader::open_input(UnitId unit, const Command& c, int which) {
  FixedText<13> name = c.names[which];
  caps(name);
  InputFile& f =
      s_.units.open_read(unit, name.trimmed(), named_on(fig_, c.name_line, 11 + 13 * which, 13));
  // Checked before anything was opened; a file that went away since still stops here.
  if (f.missing())
    fatal(at(c.name_line) + ": the " + kKinds[c.code].files[which] + " \"" + f.name() +
          "\" cannot be opened" + (f.open_error().empty() ? "" : " (" + f.open_error() + ")"));
  return f;
}

OutputFile& Reader::open_output(UnitId unit, const Command& c) {
  FixedText<13> name = c.names[0];
  caps(name);
  return s_.units.open_write(unit, name.trimmed());
}

void Reader::write_title(OutputFile& out) {
  static const Layout kTitle("(20A4)");
  write_fmt(out, kTitle, std::span<const FixedText<4>>(s_.run_title));
}

// The first simulated day as year, month and day of the month, with the leap rule of the
// first year; the day of year and its month stay set for the readers after this one.
void Reader::write_first_date(OutputFile& out, const Command& c) {
  static const Layout kDate("(I4,I2,I2,A)");
  const integer year = s_.calendar_year;
  const bool leap = leap_year(year);
  const integer days_in_year = leap ? 366 : 365;
  const integer first_day = std::max<integer>(s_.sim_start_day, 1);
  if (first_day > days_in_year)
    fatal(at(c.line) + ": the heading of the save file needs the first simulated day, but day " +
          std::to_string(first_day) + " (file.cio) is not a day of " + std::to_string(year));
  static constexpr integer kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  integer month = 1;
  integer day = first_day;
  for (;;) {
    const integer length = kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day <= length) break;
    day -= length;
    ++month;
  }
  s_.day_of_year = first_day;
  s_.current_month = month;
  write_fmt(out, kDate, year, month, day, kSaveDateText);
}

void Reader::call_reader(void (*reader)(ModelState&), integer element) {
  s_.sim_day = element;
  reader(s_);
}

void Reader::store(const Command& c, int k) {
  s_.cmd_tab_code(k) = c.code;
  s_.cmd_tab_hyd_out(k) = c.hyd_out;
  s_.cmd_tab_arg1(k) = c.arg1;
  s_.cmd_tab_arg2(k) = c.arg2;
  s_.cmd_tab_arg3(k) = c.arg3;
  s_.cmd_tab_real_arg(k) = c.real_arg;
  s_.cmd_tab_arg4(k) = c.arg4;
}

void Reader::act(const Command& c, int k) {
  // The share of the inflow a route takes out before routing.
  if (c.code == 2)
    refuse_outside_fraction(c.real_arg, at(c.line) + ", columns 41-46",
                            "the fraction of the inflow removed before routing",
                            "the reach would lose more water and load than flow in, or gain "
                            "what never flowed in");
  note_read(s_, CommandValue::line, k, fig_, c.line);

  switch (c.code) {
    case 1: {
      open_input(kSubbasinFileUnit, c, 0);
      ++s_.subbasin_count;
      s_.sub_gis_code(c.arg1) = c.arg4;
      s_.hyd_gis_code(c.hyd_out) = c.arg4;
      // The code is only printed: in 8 columns of the subbasin, reach, HRU and hydrograph
      // tables, where a longer one shows as asterisks.
      if (c.arg4 < kLeastPrintedGis || c.arg4 > kMostPrintedGis)
        input_warning(s_, at_columns(fig_, c.line, 47, 9) + ": the GIS code " +
                              std::to_string(c.arg4) + " of subbasin " + std::to_string(c.arg1) +
                              " does not fit the 8 columns the output tables print it in (" +
                              std::to_string(kLeastPrintedGis) + " to " +
                              std::to_string(kMostPrintedGis) + "); they show asterisks instead");
      call_reader(readsub, c.arg1);
      s_.units.close(kSubbasinFileUnit);
      s_.hru_count += s_.sub_hru_count(c.arg1);
      if (s_.hru_count > s_.max_hrus)
        fatal(at(c.line) + ": subbasin " + std::to_string(c.arg1) + " brings the HRUs to " +
              std::to_string(s_.hru_count) + ", beyond the " + std::to_string(s_.max_hrus) +
              " the sizing pass counted");
      break;
    }
    case 2:
      open_input(kReachFileUnit, c, 0);
      // No stream water-quality file named: the reach takes the default rates.
      if (!c.names[1].is_blank()) open_input(kStreamQualityFileUnit, c, 1);
      ++s_.reach_count;
      call_reader(readrte, c.arg1);
      call_reader(readswq, c.arg1);
      s_.units.close(kReachFileUnit);
      s_.units.close(kStreamQualityFileUnit);
      break;
    case 3: {
      open_input(kReservoirFileUnit, c, 0);
      const bool lake_file = !c.names[1].is_blank();
      if (lake_file) open_input(kLakeQualityFileUnit, c, 1);
      ++s_.reservoir_count;
      call_reader(readres, c.arg1);
      if (lake_file) call_reader(readlwq, c.arg1);
      call_reader(lwqdef, c.arg1);
      s_.units.close(kReservoirFileUnit);
      s_.units.close(kLakeQualityFileUnit);
      break;
    }
    case 6:
    case 10: {
      // Kept open for the record command; a rerun finds it connected and starts it again
      // after its titles.
      const UnitId unit = c.code == 6 ? rechour_unit(c.arg1) : recday_unit(c.arg1);
      InputFile& f = open_input(unit, c, 0);
      f.rewind();
      for (int line = 1; line <= kRecordTitleLines; ++line)
        skip_record(f, "the six title lines of the record file");
      break;
    }
    case 7:
    case 11: {
      // The label is the name as written, before its first ".", cut to 10 characters
      // ("Flow1.DAT" is "Flow1"); a name without a dot gives a blank label.
      const std::string_view written = c.names[0].view();
      const std::size_t dot = written.find('.');
      FixedText<10> label;
      if (dot != std::string_view::npos) label.assign(written.substr(0, dot));
      const UnitId unit = c.code == 7 ? kMonthlyRecordUnit : kConstantRecordUnit;
      open_input(unit, c, 0);
      if (c.code == 7) {
        s_.hyd_recmon_name(c.hyd_out) = label;
        call_reader(readmon, c.arg1);
      } else {
        s_.hyd_reccnst_name(c.hyd_out) = label;
        call_reader(readcnst, c.arg1);
      }
      s_.units.close(unit);
      break;
    }
    case 8:
      open_input(kYearlyRecordUnit, c, 0);
      call_reader(readyr, c.arg1);
      s_.units.close(kYearlyRecordUnit);
      break;
    case 9: {
      OutputFile& out = open_output(save_unit(c.arg1), c);
      if (c.arg3 == 0) {
        write_title(out);
        out.write_line("");
        out.write_line("");
        out.write_line(kSaveHeading);
      } else {
        write_first_date(out, c);
      }
      break;
    }
    case 14: {
      OutputFile& out = open_output(saveconc_unit(c.arg1), c);
      write_title(out);
      out.write_line("");
      out.write_line("");
      out.write_line(kSaveconcHeading);
      break;
    }
    case 16: {
      const UnitId observed = observed_series_unit(c.arg1);
      const UnitId point = calibration_point_unit(c.arg1);
      s_.units.close(observed);
      s_.units.close(point);
      open_input(observed, c, 0);
      s_.units.open_write(point, point_file_name(c.arg1));
      break;
    }
    default: break;  // 0, 4, 5, 12, 13, 15: the table entry is all
  }
}

void Reader::run() {
  // Subbasin and reach numbers stay below max_subbasins, one more than the subbasin
  // commands: the loops over subbasins (area shares, output lines) and over the reach lines
  // of the output run from 1 to the number of subbasins, and would leave out a subbasin or
  // reach numbered above it. Reach numbers must also fit the tables sized by the route
  // commands.
  subbasins_.limit = s_.max_subbasins - 1;
  reaches_.limit = std::min(s_.max_subbasins - 1, s_.max_reaches);
  reservoirs_.limit = s_.max_reservoirs;
  rechour_.limit = s_.max_rechour_inputs;
  recmon_.limit = s_.max_recmon_inputs;
  recyear_.limit = s_.max_recyear_inputs;
  recday_.limit = s_.max_recday_inputs;
  reccnst_.limit = s_.max_reccnst_inputs;
  saves_.limit = kMaxSaveFiles;
  saveconcs_.limit = kMaxSaveconcFiles;
  points_.limit = std::min(kMaxCalibrationPoints, s_.max_autocal_inputs);
  transfer_reaches_.limit = reaches_.limit;
  transfer_reservoirs_.limit = reservoirs_.limit;

  read_commands();
  s_.origins.config_end =
      commands_.empty() ? file_label(fig_) : at_line(fig_, commands_.back().line);
  for (const Command& c : commands_)
    if (has_name_line(c.code)) check_names(c);
  check_written_names();
  check_flows();

  // The whole table stands before the first command acts: a management file, read by its
  // subbasin command, may irrigate from a reach or reservoir whose command comes later.
  for (std::size_t k = 0; k < commands_.size(); ++k) store(commands_[k], static_cast<int>(k) + 1);
  for (std::size_t k = 0; k < commands_.size(); ++k) act(commands_[k], static_cast<int>(k) + 1);
}

}  // namespace

void readfig(ModelState& s) {
  Reader(s, s.units.in(kConfigurationUnit)).run();
  s.units.close(kConfigurationUnit);
}

}  // namespace vorn
