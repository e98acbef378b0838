// Names a save file must not take: a save command writes its file, so a name that some
// input of the run also carries would destroy that input for every later run.
#include <filesystem>
#include <string>
#include <unordered_set>

#include "input/method_files.hpp"
#include "input/readfig_support.hpp"

namespace vorn {

namespace {

std::string lowered(std::string_view text) {
  std::string s(text);
  caps(s.data(), s.size());
  return s;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// Files the output step creates.
constexpr std::string_view kStandardOutputs[] = {
    "input.std",   "output.std",  "output.hru",  "output.wtr",  "output.pst", "output.sub",
    "output.rch",  "output.rsv",  "watqual.out", "rch.dat",     "hru.dat",    "sub.dat",
    "rsv.dat",     "hyd.out",     "chan.deg",    "temp",        "vorn.qst",   "tempvel",
    "output2.std", "output2.rch", "output2.hru", "output2.rsv",
};

bool is_regular_file(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(name, ec);
}

// Every text a line of a master, basin, database, subbasin or reservoir file may give as a
// file name: the 13-column fields from column 1 (six to a line at most) and the first
// free-format item. Taking a few texts that name nothing costs nothing here.
template <class F>
void each_name_field(std::string_view rec, F&& take) {
  for (std::size_t col = 0; col < rec.size() && col < 78; col += 13)
    take(trimmed(rec.substr(col, 13)));
  std::string_view rest = trimmed(rec);
  const std::size_t end = rest.find_first_of(" \t,/");
  take(rest.substr(0, end));
}

}  // namespace

std::string_view method_written_file(integer method, std::string_view name) {
  const MethodFile* row = method_file(name);
  if (row == nullptr || !row->writes.has(method)) return {};
  return row->kind;
}

void ProtectedNames::add(std::string_view name, std::string_view why) {
  if (name.empty()) return;
  std::string key = lowered(name);
  if (entries_.count(key) > 0) return;
  order_.push_back(key);
  entries_.emplace(std::move(key), std::string(why));
}

void ProtectedNames::add_fields_of(const std::string& file) {
  std::string contents;
  if (!read_whole_file(file, contents)) return;
  std::string_view text(contents);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    each_name_field(text.substr(0, end), [&](std::string_view name) {
      add(name, "an input file of the run (named in " + file + ")");
    });
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

ProtectedNames::ProtectedNames(ModelState& s, const std::vector<std::string>& fig_inputs,
                               const std::vector<std::string>& naming_files) {
  for (std::string_view name : kStandardOutputs) add(name, "a standard output file of the run");
  add("file.cio", "the master file of the run");
  // The control files of every method (no method writes them), and the files the configured
  // method writes or reads from an earlier method.
  for (const MethodFile& row : method_files()) {
    const bool control = row.writes.empty();
    if (!control && !row.writes.has(s.cal_method) && !row.reads.has(s.cal_method)) continue;
    each_file_name(row, [&](const std::string& name) { add(name, row.kind); });
  }
  for (const std::string& name : fig_inputs)
    add(name, "an input file of the run (named in the watershed configuration file)");

  // Files open now: the configuration file itself, the record files kept open, and the
  // output files of every writer that has opened one.
  for (UnitId unit : s.units.open_units()) {
    // The save and point files of an earlier reading (a rerun) are checked among
    // themselves by the configuration reader.
    const UnitKind kind = unit_kind(unit);
    if (kind == UnitKind::save_file || kind == UnitKind::saveconc_file ||
        kind == UnitKind::calibration_point)
      continue;
    if (s.units.is_open_for_read(unit))
      add(s.units.in(unit).name(), "an input file of the run");
    else
      add(s.units.out(unit).name(), "an output file of the run");
  }

  // The names "file.cio" may give (basin file, databases, weather and deposition files), and
  // the names that the basin, database, subbasin and reservoir files give in turn. The
  // measured-weather and deposition files hold data only and are not searched.
  const std::size_t before_cio = order_.size();
  add_fields_of("file.cio");
  std::vector<std::string> to_search(naming_files);
  for (std::size_t k = before_cio; k < order_.size(); ++k) to_search.push_back(order_[k]);
  auto data_only = [&s](const std::string& name) {
    auto same = [&name](const FixedText<13>& t) {
      return !t.is_blank() && lowered(t.trimmed()) == name;
    };
    for (integer k = 1; k <= s.precip_file_names.extent(); ++k)
      if (same(s.precip_file_names(k))) return true;
    for (integer k = 1; k <= s.temp_file_names.extent(); ++k)
      if (same(s.temp_file_names(k))) return true;
    return same(s.solar_file_name) || same(s.humid_file_name) || same(s.wind_file_name) ||
           same(s.pet_file_name) || same(s.atmo_dep_file_name);
  };
  std::unordered_set<std::string> searched;
  for (const std::string& name : to_search) {
    const std::string key = lowered(name);
    if (key == "file.cio" || data_only(key) || !is_regular_file(key)) continue;
    if (!searched.insert(key).second) continue;
    add_fields_of(key);
  }
}

std::string ProtectedNames::conflict(std::string_view name) const {
  const auto it = entries_.find(lowered(name));
  return it == entries_.end() ? std::string() : it->second;
}

}  // namespace vorn
