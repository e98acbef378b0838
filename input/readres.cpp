// readres: the reservoir file of a routres command (unit 105): spillway geometry, starting
// water and sediment, outflow rules and monthly limits, and the measured outflow that the
// outflow method needs (the daily file left open on the reservoir's own unit after its
// title, or the monthly file read whole into res_meas_outflow_mon).
#include <array>
#include <cfloat>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "input/messages.hpp"
#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

constexpr UnitId kMonthlyOutflowUnit = 101;
constexpr integer kDailyOutflowBase = 350;

constexpr integer kMeasuredMonthly = 1;
constexpr integer kMeasuredDaily = 3;

constexpr float kVolumeUnit = 10000.0f;         // 10^4 m3 in the file, m3 in the state
constexpr float kSecondsPerDay = 86400.0f;      // m3/s in the file, m3/day in the state
constexpr float kMgPerLitreToTons = 0.000001f;  // mg/L = g/m3 = 10^-6 t/m3
constexpr float kMaxSurfaceArea = 1.0e9f;       // ha: 10 million km2
constexpr float kMostVolume = 1.0e12f;          // 10^4 m3: 1e16 m3
constexpr float kMostSediment = 2.65e6f;        // mg/L: solid grains of 2650 kg/m3
constexpr float kMostSedimentCarried = 6.0e5f;  // mg/L: hyperconcentrated flows

// The item of a record that a free-format read of numbers (or integers) could not take:
// the first one that is not one, for the warning that names it.
std::string_view bad_item(std::string_view rec, bool integers) {
  auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; };
  std::size_t i = 0;
  while (i < rec.size()) {
    while (i < rec.size() && separator(rec[i])) {
      if (rec[i] == '/') return rec;  // the read ended here
      ++i;
    }
    std::size_t end = i;
    while (end < rec.size() && !separator(rec[end])) ++end;
    std::string_view item = rec.substr(i, end - i);
    if (!item.empty()) {
      std::string_view value =
          item.substr(item.find('*') == std::string_view::npos ? 0 : item.find('*') + 1);
      std::int32_t as_int = 0;
      double as_real = 0.0;
      float narrowed = 0.0f;
      const bool ok = value.empty() ||
                      (integers ? parse_free_int(value, as_int)
                                : parse_free_real(value, as_real) && to_real(as_real, narrowed));
      if (!ok) return item;
    }
    i = end;
  }
  return rec;
}

// The lines of a file read in order. A required line missing at the end of the file stops
// the run, naming the line and what it should hold; past the required lines the end of the
// file ends the reading. A value that cannot be read keeps its starting value, is reported
// on input.std, and reading goes on with the next line. Each read gives the line it took its
// values from, for the messages about them (0: none): a list cut short by an unreadable item
// or by the end of the file keeps the values read before, and so the line too.
class ReservoirLines {
 public:
  ReservoirLines(ModelState& s, InputFile& f) : s_(s), f_(f) {}

  void required_title(std::string_view what) {
    if (skip_record_status(f_) != ReadStatus::ok) fatal(end_of_file_message(f_, what));
  }
  template <class T>
  int required(T& v, std::string_view what) {
    const ReadStatus status = read_value_status(f_, v);
    if (status == ReadStatus::end_of_file) fatal(end_of_file_message(f_, what));
    return outcome(status, what, std::is_integral_v<T>);
  }

  void title() {
    if (!ended_ && skip_record_status(f_) != ReadStatus::ok) ended_ = true;
  }
  template <class T>
  int value(T& v, std::string_view what) {
    if (ended_) return 0;
    return outcome(read_value_status(f_, v), what, std::is_integral_v<T>);
  }
  // A list of values that may run over several lines.
  int list(std::span<float> values, std::string_view what) {
    if (ended_) return 0;
    FreeRead read(f_, what, true);
    for (float& v : values) read.value(v);
    const ReadStatus status = read.finish();
    outcome(status, what, false);
    return f_.line_number();
  }
  // A file name in columns 1-13.
  int name(FixedText<13>& name) {
    if (ended_) return 0;
    std::string_view rec;
    if (read_record_status(f_, rec) != ReadStatus::ok) {
      ended_ = true;
      return 0;
    }
    FixedRecord(f_, rec).text(1, name);
    return f_.line_number();
  }
  // Whether the end of the file came before the last line.
  bool ended() const { return ended_; }

 private:
  int outcome(ReadStatus status, std::string_view what, bool integers) {
    if (status == ReadStatus::end_of_file) {
      ended_ = true;
      return 0;
    }
    const int line = f_.line_number();
    if (status == ReadStatus::error) {
      input_warning(s_, read_error_message(f_, line, what, bad_item(f_.reread(), integers)) +
                            "; the value is skipped");
      return 0;
    }
    return line;
  }

  ModelState& s_;
  InputFile& f_;
  bool ended_ = false;
};

// Everything the reservoir file gives, at its starting value 0 (names blank) until read:
// each reading starts from these, so the conversions to state units run once per reading.
struct ReservoirValues {
  integer subbasin = 0, start_month = 0, start_year = 0;
  float area_emerg = 0.0f, vol_emerg = 0.0f, area_princ = 0.0f, vol_princ = 0.0f;
  float volume = 0.0f, sed_conc = 0.0f, sed_conc_eq = 0.0f, particle_size = 0.0f;
  float hyd_cond = 0.0f;
  integer outflow_method = 0;
  std::array<float, 12> max_outflow{}, min_outflow{};
  float release_rate = 0.0f;
  FixedText<13> monthly_file;
  integer flood_end_month = 0, flood_start_month = 0, target_days = 0;
  std::array<float, 12> target_vol{}, withdrawal{};
  FixedText<13> daily_file;
  float withdrawal_return = 0.0f;
};

// Lines the values came from (0: not read), for the messages that name them.
struct ValueLines {
  int subbasin = 0, area_emerg = 0, vol_emerg = 0, area_princ = 0, vol_princ = 0, volume = 0;
  int sed_conc = 0, outflow_method = 0, release = 0, monthly_file = 0, daily_file = 0;
  int start_year = 0, sed_conc_eq = 0, particle_size = 0, hyd_cond = 0, withdrawal_return = 0;
  std::array<int, 2> max_outflow{}, min_outflow{}, target_vol{}, withdrawal{};
};

// The file's layout reads 37 lines. Lines 1-14 (the title to the outflow method) are
// required, so that a file empty or cut short is not read as a reservoir of the default size
// that keeps every drop; the file may end after any later line, whose values then keep their
// starting values.
constexpr int kLayoutLines = 37;

void read_lines(ModelState& s, InputFile& f, ReservoirValues& v, ValueLines& at) {
  ReservoirLines in(s, f);
  auto first_half = [](std::array<float, 12>& a) { return std::span<float>(a.data(), 6); };
  auto second_half = [](std::array<float, 12>& a) { return std::span<float>(a.data() + 6, 6); };

  in.required_title("the title line of the reservoir file");
  at.subbasin = in.required(v.subbasin, "an integer for res_subbasin");
  in.required(v.start_month, "an integer for res_start_month");
  at.start_year = in.required(v.start_year, "an integer for res_start_year");
  at.area_emerg = in.required(v.area_emerg, "a number for res_area_emerg");
  at.vol_emerg = in.required(v.vol_emerg, "a number for res_vol_emerg");
  at.area_princ = in.required(v.area_princ, "a number for res_area_princ");
  at.vol_princ = in.required(v.vol_princ, "a number for res_vol_princ");
  at.volume = in.required(v.volume, "a number for res_volume");
  at.sed_conc = in.required(v.sed_conc, "a number for res_sed_conc");
  at.sed_conc_eq = in.required(v.sed_conc_eq, "a number for res_sed_conc_eq");
  at.particle_size = in.required(v.particle_size, "a number for the median particle size");
  at.hyd_cond = in.required(v.hyd_cond, "a number for res_hyd_cond");
  at.outflow_method = in.required(v.outflow_method, "an integer for res_outflow_method");
  in.title();
  at.max_outflow[0] = in.list(first_half(v.max_outflow), "6 numbers for res_max_outflow_mon 1-6");
  in.title();
  at.max_outflow[1] = in.list(second_half(v.max_outflow), "6 numbers for res_max_outflow_mon 7-12");
  in.title();
  at.min_outflow[0] = in.list(first_half(v.min_outflow), "6 numbers for res_min_outflow_mon 1-6");
  in.title();
  at.min_outflow[1] = in.list(second_half(v.min_outflow), "6 numbers for res_min_outflow_mon 7-12");
  at.release = in.value(v.release_rate, "a number for res_release_rate");
  at.monthly_file = in.name(v.monthly_file);
  in.value(v.flood_end_month, "an integer for res_flood_end_month");
  in.value(v.flood_start_month, "an integer for res_flood_start_month");
  in.value(v.target_days, "an integer for res_target_days");
  in.title();
  at.target_vol[0] = in.list(first_half(v.target_vol), "6 numbers for res_target_vol_mon 1-6");
  in.title();
  at.target_vol[1] = in.list(second_half(v.target_vol), "6 numbers for res_target_vol_mon 7-12");
  at.daily_file = in.name(v.daily_file);
  in.title();
  at.withdrawal[0] = in.list(first_half(v.withdrawal), "6 numbers for res_withdrawal_mon 1-6");
  in.title();
  at.withdrawal[1] = in.list(second_half(v.withdrawal), "6 numbers for res_withdrawal_mon 7-12");
  at.withdrawal_return = in.value(v.withdrawal_return, "a number for res_withdrawal_return");
  if (in.ended()) warn_file_ends_early(s, f, kLayoutLines);
}

// Stops the run on a value that would not fit a real once converted or combined.
[[noreturn]] void out_of_range(const InputFile& f, int line, std::string_view what, float value) {
  fatal(read_error_message(f, line, what, real_text(value)));
}

// value x factor in real arithmetic; the run stops, naming the value, when it overflows.
float scaled(const InputFile& f, int line, std::string_view what, float value, float factor) {
  float fits = 0.0f;
  if (!to_real(static_cast<double>(value) * static_cast<double>(factor), fits)) {
    out_of_range(f, line, what, value);
  }
  return value * factor;
}

// The measured monthly outflow file: a title, then 12 mean daily outflows (m3/s) for each
// simulated year in order, a year's list possibly running over several lines.
void read_monthly_outflow(ModelState& s, integer res, const FixedText<13>& name, NamedOn origin) {
  InputFile& f = s.units.open_read(kMonthlyOutflowUnit, name.view(), std::move(origin));
  f.rewind();
  skip_record(f, "the title line of the measured monthly outflow file");

  const integer table_years = s.res_meas_outflow_mon.extent(3);
  const integer years_wanted = s.sim_years + 2;  // the year dimension of a sized run
  integer years_given = 0;
  for (integer year = 1; year <= years_wanted; ++year) {
    std::array<float, 12> flow{};  // months not given stay 0
    FreeRead read(f, "12 numbers, the mean daily outflow (m3/s) of months 1-12", true);
    int months_given = 0;
    for (float& v : flow) {
      read.value(v);
      if (read.status() != ReadStatus::ok) break;
      ++months_given;
    }
    const ReadStatus status = read.finish();
    if (status == ReadStatus::end_of_file && months_given == 0) break;
    const int line = f.line_number();
    if (year > table_years) {
      fatal(at_line(f, line) + ": outflows of year " + std::to_string(year) + " lie beyond the " +
            std::to_string(table_years) + " years of the measured outflow table (max_years)");
    }
    for (integer month = 1; month <= 12; ++month) {
      const float per_second = flow[static_cast<std::size_t>(month - 1)];
      s.res_meas_outflow_mon(res, month, year) =
          scaled(f, line, "a measured outflow (m3/s) that fits a real in m3/day", per_second,
                 kSecondsPerDay);
    }
    years_given = year;
    if (status == ReadStatus::error) {
      input_warning(s, read_error_message(f, line, "a number for a measured monthly outflow",
                                          bad_item(f.reread(), false)) +
                           "; months " + std::to_string(months_given + 1) + "-12 of year " +
                           std::to_string(year) + " are 0");
    } else if (status == ReadStatus::end_of_file) {
      input_warning(s, file_label(f) + ": the file ends within year " + std::to_string(year) +
                           ": months " + std::to_string(months_given + 1) +
                           "-12 of that year are 0");
      break;
    }
  }
  if (years_given < s.sim_years) {
    input_warning(s, file_label(f) + ": the file gives measured outflows for " +
                         std::to_string(years_given) + " of the " + std::to_string(s.sim_years) +
                         " simulated years: the outflow of the later years is 0");
  }
  s.units.close(kMonthlyOutflowUnit);
}

// Stops the run when an outflow method that reads a measured file has no file name.
void require_name(const InputFile& f, const FixedText<13>& name, int line, integer method,
                  std::string_view file_kind) {
  if (!name.is_blank()) return;
  const std::string what = "the name of the measured " + std::string(file_kind) +
                           " outflow file (outflow method " + std::to_string(method) + ")";
  if (line == 0) fatal(end_of_file_message(f, what));
  fatal(at_line(f, line) + ": expected " + what + ", found a blank name");
}

}  // namespace

void readres(ModelState& s) {
  InputFile& f = s.units.in(kReservoirFileUnit);
  const integer i = reservoir_in_sim_day(s, file_label(f));
  // A named reservoir file that is not there would silently become a default reservoir.
  if (f.missing()) fatal(end_of_file_message(f, "the reservoir file"));

  // 1. The lines of the file.
  ReservoirValues v;
  ValueLines at;
  read_lines(s, f, v, at);

  // Values the model cannot run with.
  if (v.outflow_method < 0 || v.outflow_method > kMeasuredDaily) {
    out_of_range(f, at.outflow_method, "an outflow method of 0 to 3 for res_outflow_method",
                 static_cast<float>(v.outflow_method));
  }
  // The reservoir takes its weather and soil water from its subbasin and seeps into that
  // subbasin's HRUs: a number of no subbasin (the tables hold one entry more than there are
  // subbasins) would read and feed an empty subbasin.
  const integer subbasins = s.max_subbasins - 1;
  if (v.subbasin > subbasins) {
    fatal(read_error_message(f, at.subbasin,
                             "a subbasin number of 1 to " + std::to_string(subbasins) +
                                 " (the subbasins of the run) for res_subbasin",
                             std::to_string(v.subbasin)));
  }
  // Water and sediment that enter the reservoir balances as read: a negative concentration,
  // seepage conductivity, release or withdrawal would be negative water or mass there.
  std::vector<NotNegative> amounts = {
      {v.volume, at.volume, "an initial volume of 0 or more for res_volume"},
      {v.sed_conc, at.sed_conc, "a sediment concentration of 0 or more (mg/L) for res_sed_conc"},
      {v.sed_conc_eq, at.sed_conc_eq,
       "a sediment concentration of 0 or more (mg/L) for res_sed_conc_eq"},
      {v.hyd_cond, at.hyd_cond, "a hydraulic conductivity of 0 or more (mm/h) for res_hyd_cond"},
      {v.release_rate, at.release, "a release of 0 or more (m3/s) for res_release_rate"},
  };
  for (std::size_t m = 0; m < 12; ++m)
    amounts.push_back({v.withdrawal[m], at.withdrawal[m / 6],
                       "withdrawals of 0 or more (10^4 m3) for res_withdrawal_mon"});
  refuse_negatives(f, amounts);
  // The Caspian Sea holds 7.8e13 m3: a reservoir of more than a hundred of them (1e16 m3) is
  // none, and its sediment and nutrient loads of a day would pass the range of a real.
  for (const auto& [vol, line, what] :
       {std::tuple{v.vol_emerg, at.vol_emerg, "the volume at the emergency spillway (10^4 m3)"},
        std::tuple{v.vol_princ, at.vol_princ, "the volume at the principal spillway (10^4 m3)"},
        std::tuple{v.volume, at.volume, "the initial volume (10^4 m3)"}})
    check_range(s, vol, Place::line(f, line), what, {.hi = kMostVolume},
                "1e+16 m3 is over a hundred Caspian Seas");
  // A litre of water carries at most a litre of solid grains, 2650 g at the density of quartz;
  // above the 600000 mg/L of hyperconcentrated flows a concentration is kept and told.
  for (const auto& [conc, line, what] :
       {std::tuple{v.sed_conc, at.sed_conc, "the initial sediment concentration (mg/L)"},
        std::tuple{v.sed_conc_eq, at.sed_conc_eq, "the equilibrium sediment concentration (mg/L)"}})
    check_range(s, conc, Place::line(f, line), what,
                {.lo = 0.0f, .hi = kMostSediment, .basin_most = kMostSedimentCarried},
                "a litre of water carries at most a litre of solid sediment, 2650 g",
                "the sediment of hyperconcentrated flows");
  // A share of the withdrawal: more than all of it, or less than none, would make water.
  if (v.withdrawal_return < 0.0f || v.withdrawal_return > 1.0f)
    out_of_range(f, at.withdrawal_return, "a share of 0 to 1 for res_withdrawal_return",
                 v.withdrawal_return);
  // The start year is compared with calendar years, which begin at 0.
  if (v.start_year < 0)
    fatal(read_error_message(f, at.start_year, "a calendar year of 0 or later for res_start_year",
                             std::to_string(v.start_year)));
  // Spillway sizes and the particle size have defaults: a negative one is told as it takes
  // its default.
  const auto negative = [&](int line, float value, const char* what) {
    warn_if_negative(s, f, line, value, what, "its default is used");
  };
  negative(at.area_emerg, v.area_emerg, "res_area_emerg (ha)");
  negative(at.vol_emerg, v.vol_emerg, "res_vol_emerg (10^4 m3)");
  negative(at.area_princ, v.area_princ, "res_area_princ (ha)");
  negative(at.vol_princ, v.vol_princ, "res_vol_princ (10^4 m3)");
  negative(at.particle_size, v.particle_size, "the median particle size");
  if (v.outflow_method == kMeasuredMonthly) {
    require_name(f, v.monthly_file, at.monthly_file, v.outflow_method, "monthly");
  }
  if (v.outflow_method == kMeasuredDaily) {
    require_name(f, v.daily_file, at.daily_file, v.outflow_method, "daily");
  }

  // 2. Defaults, volumes still in 10^4 m3.
  if (v.subbasin < 1) {
    // A line not given (0) is the first subbasin without a word; a number given below 1 is
    // no subbasin and is told.
    if (at.subbasin > 0 && v.subbasin < 0)
      input_warning(s, at_line(f, at.subbasin) + ": res_subbasin " + std::to_string(v.subbasin) +
                           " is no subbasin number; subbasin 1 is used");
    v.subbasin = 1;
  }
  if (v.target_days < 1) v.target_days = 15;
  if (v.particle_size <= 0.0f) v.particle_size = 10.0f;
  // The sign of the sum is that of the real sum, which may not overflow.
  if (static_cast<double>(v.vol_princ) + static_cast<double>(v.vol_emerg) > 0.0) {
    if (v.vol_princ <= 0.0f) v.vol_princ = 0.9f * v.vol_emerg;
  } else if (v.vol_princ <= 0.0f) {
    v.vol_princ = 60000.0f;
  }
  if (v.vol_emerg <= 0.0f) {
    v.vol_emerg = scaled(f, at.vol_princ, "a principal spillway volume for res_vol_princ",
                         v.vol_princ, 1.11f);
    at.vol_emerg = at.vol_princ;
  }
  if (v.area_princ <= 0.0f) v.area_princ = 0.08f * v.vol_princ;
  if (v.area_emerg <= 0.0f) {
    v.area_emerg = scaled(f, at.area_princ, "a principal spillway area for res_area_princ",
                          v.area_princ, 1.5f);
    at.area_emerg = at.area_princ;
  }

  // No lake covers 10 million km2: a larger spillway area is no reservoir, and its rain,
  // evaporation and settling volumes of a day would pass the range of a real.
  for (const auto& [area, line, name] :
       {std::tuple{v.area_princ, at.area_princ, "res_area_princ"},
        std::tuple{v.area_emerg, at.area_emerg, "res_area_emerg"}}) {
    if (area > kMaxSurfaceArea)
      out_of_range(f, line, std::string("a surface area of at most 1e+09 ha for ") + name, area);
  }

  // 3. The reservoir starts at most a tenth of the way from the principal to the emergency
  // spillway.
  const float start_cap = v.vol_princ + 0.1f * (v.vol_emerg - v.vol_princ);
  if (v.volume > start_cap) v.volume = start_cap;

  // 4. State units: m3, m3/day, t/m3.
  constexpr std::string_view kVolumeWhat = "a volume (10^4 m3) that fits a real in m3";
  constexpr std::string_view kFlowWhat = "a flow (m3/s) that fits a real in m3/day";
  v.vol_emerg = scaled(f, at.vol_emerg, kVolumeWhat, v.vol_emerg, kVolumeUnit);
  v.vol_princ = scaled(f, at.vol_princ, kVolumeWhat, v.vol_princ, kVolumeUnit);
  v.volume = scaled(f, at.volume, kVolumeWhat, v.volume, kVolumeUnit);
  v.release_rate = scaled(f, at.release, kFlowWhat, v.release_rate, kSecondsPerDay);
  v.sed_conc = v.sed_conc * kMgPerLitreToTons;
  v.sed_conc_eq = v.sed_conc_eq * kMgPerLitreToTons;
  for (std::size_t m = 0; m < 12; ++m) {
    const std::size_t half = m / 6;
    v.withdrawal[m] = scaled(f, at.withdrawal[half], kVolumeWhat, v.withdrawal[m], kVolumeUnit);
    v.target_vol[m] = scaled(f, at.target_vol[half], kVolumeWhat, v.target_vol[m], kVolumeUnit);
    v.max_outflow[m] = scaled(f, at.max_outflow[half], kFlowWhat, v.max_outflow[m], kSecondsPerDay);
    v.min_outflow[m] = scaled(f, at.min_outflow[half], kFlowWhat, v.min_outflow[m], kSecondsPerDay);
  }
  // Where a stop about a value read on `line` points (the file alone for a value not read).
  const auto place = [&](int line) { return line > 0 ? at_line(f, line) : file_label(f); };
  // Logarithms and powers of the area relation need spillway points of normal size.
  if (v.vol_princ < FLT_MIN || v.vol_emerg < FLT_MIN || v.area_princ < FLT_MIN ||
      v.area_emerg < FLT_MIN) {
    // Named by the line of the first size that fails.
    const int line = v.area_emerg < FLT_MIN   ? at.area_emerg
                     : v.vol_emerg < FLT_MIN  ? at.vol_emerg
                     : v.area_princ < FLT_MIN ? at.area_princ
                                              : at.vol_princ;
    fatal(place(line) + ": the spillway volumes and surface areas are too small to fit the " +
          "surface-area relation (principal " + real_text(v.vol_princ) + " m3, " +
          real_text(v.area_princ) + " ha; emergency " + real_text(v.vol_emerg) + " m3, " +
          real_text(v.area_emerg) + " ha)");
  }
  const float sediment = scaled(
      f, at.sed_conc, "a sediment concentration (mg/L) whose load in the reservoir fits a real",
      v.sed_conc, v.volume);

  // 5. The measured daily outflow file stays open on the reservoir's own unit, after its
  // title. Rewound first: a rerun finds the unit still connected.
  if (v.outflow_method == kMeasuredDaily) {
    caps(v.daily_file);
    const UnitId unit = computed_unit(UnitKind::reservoir_outflow, kDailyOutflowBase, i);
    InputFile& daily = s.units.open_read(unit, v.daily_file.view(), named_on(f, at.daily_file));
    daily.rewind();
    skip_record(daily, "the title line of the measured daily outflow file");
  }

  // 6. Start-of-run totals of the reservoir balances.
  auto add_to_total = [&](float& total, float amount, int line) {
    float fits = 0.0f;
    if (!to_real(static_cast<double>(total) + static_cast<double>(amount), fits)) {
      fatal(place(line) + ": the starting water or sediment of the reservoirs sums beyond the " +
            "range of a real");
    }
    total += amount;
  };
  s.reservoir_count_real += 1.0f;
  add_to_total(s.bsn_res_vol_init, v.volume, at.volume);
  add_to_total(s.bsn_res_sed_init, sediment, at.sed_conc);

  // 7. Surface area (ha) = a x volume (m3)^b through the two spillway points; b at most 0.9.
  float exponent = 0.9f;
  float coefficient = 0.0f;
  auto coefficient_at = [&](float area, float vol, float b, int line) {
    const float power = std::pow(vol, b);
    float fits = 0.0f;
    if (!(power > 0.0f) || !to_real(static_cast<double>(area) / static_cast<double>(power), fits)) {
      fatal(place(line) + ": the spillway volumes and surface areas give a surface-area " +
            "coefficient beyond the range of a real (area " + real_text(area) + " ha at " +
            real_text(vol) + " m3)");
    }
    return area / power;
  };
  if (v.vol_emerg - v.vol_princ > 0.0f && v.area_emerg - v.area_princ > 0.0f) {
    const float log_vol_diff = std::log10(v.vol_emerg) - std::log10(v.vol_princ);
    const float log_area_diff = std::log10(v.area_emerg) - std::log10(v.area_princ);
    exponent = log_vol_diff > 0.0001f ? log_area_diff / log_vol_diff : log_area_diff / 0.001f;
    if (exponent > 0.9f) {
      exponent = 0.9f;
      coefficient = coefficient_at(v.area_princ, v.vol_princ, 0.9f, at.area_princ);
    } else {
      coefficient = coefficient_at(v.area_emerg, v.vol_emerg, exponent, at.area_emerg);
    }
  } else {
    coefficient = coefficient_at(v.area_princ, v.vol_princ, 0.9f, at.area_princ);
  }
  // A fit through the principal point of a spillway volume far too small for its area grows
  // beyond any lake before the emergency spillway.
  const double area_at_emergency =
      static_cast<double>(coefficient) * std::pow(static_cast<double>(v.vol_emerg), exponent);
  if (area_at_emergency > kMaxSurfaceArea) {
    fatal(place(at.vol_princ) + ": the spillway volumes and surface areas give a surface area " +
          "beyond 1e+09 ha at the emergency spillway (principal " + real_text(v.vol_princ) +
          " m3, " + real_text(v.area_princ) + " ha; emergency " + real_text(v.vol_emerg) + " m3)");
  }

  // 8. Share of the excess sediment concentration left after a day of settling.
  const float settle_factor = std::exp(-(0.184f * v.particle_size));

  s.res_subbasin(i) = v.subbasin;
  s.res_start_month(i) = v.start_month;
  s.res_start_year(i) = v.start_year;
  s.res_area_emerg(i) = v.area_emerg;
  s.res_vol_emerg(i) = v.vol_emerg;
  s.res_area_princ(i) = v.area_princ;
  s.res_vol_princ(i) = v.vol_princ;
  s.res_volume(i) = v.volume;
  s.res_sed_conc(i) = v.sed_conc;
  s.res_sed_conc_eq(i) = v.sed_conc_eq;
  s.res_hyd_cond(i) = v.hyd_cond;
  s.res_outflow_method(i) = v.outflow_method;
  s.res_release_rate(i) = v.release_rate;
  s.res_flood_end_month(i) = v.flood_end_month;
  s.res_flood_start_month(i) = v.flood_start_month;
  s.res_target_days(i) = v.target_days;
  s.res_withdrawal_return(i) = v.withdrawal_return;
  for (integer m = 1; m <= 12; ++m) {
    const std::size_t k = static_cast<std::size_t>(m - 1);
    s.res_max_outflow_mon(m, i) = v.max_outflow[k];
    s.res_min_outflow_mon(m, i) = v.min_outflow[k];
    s.res_target_vol_mon(m, i) = v.target_vol[k];
    s.res_withdrawal_mon(m, i) = v.withdrawal[k];
  }
  s.res_area_exp(i) = exponent;
  s.res_area_coef(i) = coefficient;
  s.res_sed_settle_factor(i) = settle_factor;

  // 9. The measured monthly outflow table, whole; years the file does not give are 0.
  for (integer year = 1; year <= s.res_meas_outflow_mon.extent(3); ++year) {
    for (integer month = 1; month <= 12; ++month) s.res_meas_outflow_mon(i, month, year) = 0.0f;
  }
  if (v.outflow_method == kMeasuredMonthly) {
    caps(v.monthly_file);
    read_monthly_outflow(s, i, v.monthly_file, named_on(f, at.monthly_file));
  }

  // The reservoir file is done; a method-3 reservoir keeps only its daily file open.
  s.units.close(kReservoirFileUnit);
}

}  // namespace vorn
