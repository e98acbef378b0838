// readlwq: the lake water-quality file of a reservoir (unit 106): nutrient settling, algae
// and clarity coefficients, the starting nutrient and pesticide concentrations turned into
// the masses held in the reservoir, and the pesticide parameters. lwqdef gives the missing
// coefficients their defaults afterwards.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "input/messages.hpp"
#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Optional lines in order: the end of the file ends the reading; a value that cannot be read
// keeps its starting value, is reported on input.std, and reading goes on. Each read gives
// the line its value came from (0: none).
class OptionalLines {
 public:
  OptionalLines(ModelState& s, InputFile& f) : s_(s), f_(f) {}
  void title() {
    if (!ended_ && skip_record_status(f_) != ReadStatus::ok) ended_ = true;
  }
  template <class T>
  int value(T& v, std::string_view what) {
    if (ended_) return 0;
    switch (read_optional(s_, f_, v, what)) {
      case OptionalValue::read: return f_.line_number();
      case OptionalValue::unreadable: return 0;
      case OptionalValue::end_of_file: break;
    }
    ended_ = true;
    return 0;
  }
  // Whether the end of the file came before the last line.
  bool ended() const { return ended_; }

 private:
  ModelState& s_;
  InputFile& f_;
  bool ended_ = false;
};

// Everything the file gives, at its starting value 0 until read: each reading starts from
// these, so the conversion of the settling rates runs once per reading.
struct LakeValues {
  integer settle_start_month = 0, settle_end_month = 0;
  std::array<float, 2> p_settle{}, n_settle{};  // m/year as read
  float chla_coef = 0.0f, secchi_coef = 0.0f;
  // Starting concentrations (mg/L): organic P, soluble P, organic N, nitrate, ammonium,
  // nitrite, in the order of the file.
  std::array<float, 6> nutrient_conc{};
  float pst_conc = 0.0f, pst_react_rate = 0.0f, pst_volat_coef = 0.0f, pst_partition = 0.0f;
  float pst_settle_vel = 0.0f, pst_resusp_vel = 0.0f, pst_mix_vel = 0.0f;
  float pst_bed_conc = 0.0f, pst_bed_react_rate = 0.0f, pst_burial_vel = 0.0f;
  float pst_bed_depth = 0.0f;
};

// The line each bounded value came from (0: not read).
struct LakeLines {
  std::array<int, 6> nutrient_conc{};
  int pst_conc = 0, pst_bed_conc = 0;
  std::array<int, 2> p_settle{}, n_settle{};
  int chla_coef = 0, secchi_coef = 0;
  int pst_react_rate = 0, pst_volat_coef = 0, pst_partition = 0, pst_settle_vel = 0;
  int pst_resusp_vel = 0, pst_mix_vel = 0, pst_bed_react_rate = 0, pst_burial_vel = 0;
  int pst_bed_depth = 0;
};

// Generous bounds far beyond any lake, so that the nutrient and pesticide balances stay within
// single precision:
// the chlorophyll and clarity coefficients scale fitted lake relations, never a thousandfold;
constexpr float kMostLakeCoef = 1.0e3f;
// nutrients settle out of a lake by some metres a year, and 1e8 m/year is 3 m/s, faster than
// any particle falls through water (a day's settling takes at most the whole store);
constexpr float kMostLakeSettling = 1.0e8f;
// a first-order rate (1/day) of 10000 turns the water over in under 10 s;
constexpr float kMostLakeRate = 1.0e4f;
// a velocity (m/day) of 100000 is over 1 m/s, faster than sand settles or any transfer;
constexpr float kMostLakeVelocity = 1.0e5f;
// a partition coefficient (m3/g) of 1000 is a million times that of the most sorbed pesticide;
constexpr float kMostLakePartition = 1.0e3f;
// the active bed layer that exchanges with the water is centimetres deep, never 100 m;
constexpr float kMostLakeBedDepth = 100.0f;
// a nutrient concentration (mg/L) of 100000 is a tenth of the water's own mass (lakes hold
// well under 100 mg/L): the release, the chlorophyll from total P and the reaches below carry
// the masses made of it;
constexpr float kMostLakeNutrientConc = 1.0e5f;
// a m3 of water weighs 1e9 mg, and no pesticide dissolves in it to its own weight;
constexpr float kMostLakePesticideConc = 1.0e9f;
// a bed concentration (mg/m3) of 1e10 is more pesticide than the bed's own solids weigh
// (about 2.6e9 mg/m3).
constexpr float kMostLakeBedConc = 1.0e10f;

// Stops the run at the first value read outside its bounds, naming its line. A negative
// settling velocity would lift nutrients out of no store, and a negative starting
// concentration would be negative nutrient mass; the pesticide values take their default at
// 0.000001 or less, so only their upper bound is checked.
void check_bounds(const InputFile& f, const LakeValues& v, const LakeLines& at) {
  struct Bound {
    float value;
    int line;
    float least, most;
    const char* what;
  };
  constexpr float kNone = HUGE_VALF;
  constexpr float kConc = kMostLakeNutrientConc;
  const std::array<Bound, 23> bounds = {{
      {v.nutrient_conc[0], at.nutrient_conc[0], 0.0f, kConc, "the starting organic P (mg/L)"},
      {v.nutrient_conc[1], at.nutrient_conc[1], 0.0f, kConc, "the starting soluble P (mg/L)"},
      {v.nutrient_conc[2], at.nutrient_conc[2], 0.0f, kConc, "the starting organic N (mg/L)"},
      {v.nutrient_conc[3], at.nutrient_conc[3], 0.0f, kConc, "the starting nitrate (mg/L)"},
      {v.nutrient_conc[4], at.nutrient_conc[4], 0.0f, kConc, "the starting ammonium (mg/L)"},
      {v.nutrient_conc[5], at.nutrient_conc[5], 0.0f, kConc, "the starting nitrite (mg/L)"},
      {v.pst_conc, at.pst_conc, -kNone, kMostLakePesticideConc, "res_pst_conc (mg/m3)"},
      {v.pst_bed_conc, at.pst_bed_conc, -kNone, kMostLakeBedConc, "res_pst_bed_conc (mg/m3)"},
      {v.p_settle[0], at.p_settle[0], 0.0f, kMostLakeSettling, "res_p_settle_rate 1 (m/year)"},
      {v.p_settle[1], at.p_settle[1], 0.0f, kMostLakeSettling, "res_p_settle_rate 2 (m/year)"},
      {v.n_settle[0], at.n_settle[0], 0.0f, kMostLakeSettling, "res_n_settle_rate 1 (m/year)"},
      {v.n_settle[1], at.n_settle[1], 0.0f, kMostLakeSettling, "res_n_settle_rate 2 (m/year)"},
      {v.chla_coef, at.chla_coef, -kNone, kMostLakeCoef, "res_chla_coef"},
      {v.secchi_coef, at.secchi_coef, -kNone, kMostLakeCoef, "res_secchi_coef"},
      {v.pst_react_rate, at.pst_react_rate, -kNone, kMostLakeRate, "res_pst_react_rate (1/day)"},
      {v.pst_volat_coef, at.pst_volat_coef, -kNone, kMostLakeVelocity,
       "res_pst_volat_coef (m/day)"},
      {v.pst_partition, at.pst_partition, -kNone, kMostLakePartition, "res_pst_partition (m3/g)"},
      {v.pst_settle_vel, at.pst_settle_vel, -kNone, kMostLakeVelocity,
       "res_pst_settle_vel (m/day)"},
      {v.pst_resusp_vel, at.pst_resusp_vel, -kNone, kMostLakeVelocity,
       "res_pst_resusp_vel (m/day)"},
      {v.pst_mix_vel, at.pst_mix_vel, -kNone, kMostLakeVelocity, "res_pst_mix_vel (m/day)"},
      {v.pst_bed_react_rate, at.pst_bed_react_rate, -kNone, kMostLakeRate,
       "res_pst_bed_react_rate (1/day)"},
      {v.pst_burial_vel, at.pst_burial_vel, -kNone, kMostLakeVelocity,
       "res_pst_burial_vel (m/day)"},
      {v.pst_bed_depth, at.pst_bed_depth, -kNone, kMostLakeBedDepth, "res_pst_bed_depth (m)"},
  }};
  for (const Bound& b : bounds) {
    if (b.line == 0 || (b.value >= b.least && b.value <= b.most)) continue;
    const std::string range = b.most == kNone ? "a value of 0 or more"
                              : b.least == -kNone
                                  ? "a value of at most " + real_text(b.most)
                                  : "a value of " + real_text(b.least) + " to " + real_text(b.most);
    fatal(read_error_message(f, b.line, range + " for " + b.what, real_text(b.value)));
  }
}

}  // namespace

void readlwq(ModelState& s) {
  InputFile& f = s.units.in(kLakeQualityFileUnit);
  const integer i = reservoir_in_sim_day(s, file_label(f));
  // A named file that is not there would silently give the reservoir no nutrients.
  if (f.missing()) fatal(end_of_file_message(f, "the lake water-quality file"));

  // 1. The 28 lines.
  constexpr int kLayoutLines = 28;
  LakeValues v;
  int settle_start_line = 0, settle_end_line = 0;
  LakeLines line_of;
  {
    OptionalLines in(s, f);
    in.title();
    in.title();
    settle_start_line = in.value(v.settle_start_month, "an integer for res_settle_start_month");
    settle_end_line = in.value(v.settle_end_month, "an integer for res_settle_end_month");
    line_of.p_settle[0] = in.value(v.p_settle[0], "a number for res_p_settle_rate 1");
    line_of.p_settle[1] = in.value(v.p_settle[1], "a number for res_p_settle_rate 2");
    line_of.n_settle[0] = in.value(v.n_settle[0], "a number for res_n_settle_rate 1");
    line_of.n_settle[1] = in.value(v.n_settle[1], "a number for res_n_settle_rate 2");
    line_of.chla_coef = in.value(v.chla_coef, "a number for res_chla_coef");
    line_of.secchi_coef = in.value(v.secchi_coef, "a number for res_secchi_coef");
    static constexpr std::array<std::string_view, 6> kNutrientWhat = {
        "a number for the starting organic phosphorus (mg/L)",
        "a number for the starting soluble phosphorus (mg/L)",
        "a number for the starting organic nitrogen (mg/L)",
        "a number for the starting nitrate (mg/L)",
        "a number for the starting ammonium (mg/L)",
        "a number for the starting nitrite (mg/L)"};
    for (std::size_t k = 0; k < 6; ++k) {
      line_of.nutrient_conc[k] = in.value(v.nutrient_conc[k], kNutrientWhat[k]);
    }
    in.title();
    line_of.pst_conc = in.value(v.pst_conc, "a number for res_pst_conc");
    line_of.pst_react_rate = in.value(v.pst_react_rate, "a number for res_pst_react_rate");
    line_of.pst_volat_coef = in.value(v.pst_volat_coef, "a number for res_pst_volat_coef");
    line_of.pst_partition = in.value(v.pst_partition, "a number for res_pst_partition");
    line_of.pst_settle_vel = in.value(v.pst_settle_vel, "a number for res_pst_settle_vel");
    line_of.pst_resusp_vel = in.value(v.pst_resusp_vel, "a number for res_pst_resusp_vel");
    line_of.pst_mix_vel = in.value(v.pst_mix_vel, "a number for res_pst_mix_vel");
    line_of.pst_bed_conc = in.value(v.pst_bed_conc, "a number for res_pst_bed_conc");
    line_of.pst_bed_react_rate =
        in.value(v.pst_bed_react_rate, "a number for res_pst_bed_react_rate");
    line_of.pst_burial_vel = in.value(v.pst_burial_vel, "a number for res_pst_burial_vel");
    line_of.pst_bed_depth = in.value(v.pst_bed_depth, "a number for res_pst_bed_depth");
    // A file emptied or cut short would leave the lake without its nutrients and pesticide
    // values unseen: their defaults stand for the lines missing.
    if (in.ended()) warn_file_ends_early(s, f, kLayoutLines);
  }

  check_bounds(f, v, line_of);

  // The mid-year settling period stays within one calendar year: one that starts after it
  // ends (a winter period, or a missing last month) holds no month at all.
  if (v.settle_start_month > v.settle_end_month) {
    input_warning(s, at_line(f, settle_start_line > 0 ? settle_start_line : settle_end_line) +
                         ": the settling period starts in month " +
                         std::to_string(v.settle_start_month) + ", after its last month " +
                         std::to_string(v.settle_end_month) +
                         ", and does not run over the year end: every month uses the "
                         "period-2 settling rates");
  }

  // 2. Settling rates per day.
  for (std::size_t period = 0; period < 2; ++period) {
    v.p_settle[period] = v.p_settle[period] / 365.0f;
    v.n_settle[period] = v.n_settle[period] / 365.0f;
  }

  // The starting masses are formed from the values the reservoir will carry: a
  // concentration too small to count is none, and a missing bed depth is the default layer.
  if (v.pst_conc <= 0.000001f) v.pst_conc = 0.0f;
  if (v.pst_bed_conc <= 0.000001f) v.pst_bed_conc = 0.0f;
  if (v.pst_bed_depth <= 0.000001f) v.pst_bed_depth = 0.03f;

  // a x b in real arithmetic; when it overflows, the run stops naming the value read on line.
  auto product = [&](float a, float b, int line, std::string_view what, float value_read) {
    float fits = 0.0f;
    if (!to_real(static_cast<double>(a) * static_cast<double>(b), fits)) {
      fatal(read_error_message(f, line, what, real_text(value_read)));
    }
    return a * b;
  };
  const float volume = s.res_volume(i);  // m3

  // 3. Nutrient masses, kg = mg/L x m3 / 1000.
  std::array<float, 6> nutrient_mass{};
  for (std::size_t k = 0; k < 6; ++k) {
    nutrient_mass[k] = product(v.nutrient_conc[k], volume, line_of.nutrient_conc[k],
                               "a starting concentration whose mass in the reservoir fits a real",
                               v.nutrient_conc[k]) /
                       1000.0f;
  }

  // 4. Pesticide in the water, mg = mg/m3 x m3.
  const float water_mass = product(v.pst_conc, volume, line_of.pst_conc,
                                   "a pesticide concentration whose mass fits a real", v.pst_conc);

  // 5. Pesticide in the active bed layer, mg = mg/m3 x m x ha x 10^4 m2/ha, over the surface
  // area of the starting volume.
  float area = 0.0f;
  const float exponent = s.res_area_exp(i);
  if (volume > 0.0f || (volume == 0.0f && exponent >= 0.0f)) {
    const float power = std::pow(volume, exponent);
    float fits = 0.0f;
    if (!to_real(static_cast<double>(s.res_area_coef(i)) * static_cast<double>(power), fits)) {
      fatal(file_label(f) + ": the reservoir's starting volume " + real_text(volume) +
            " m3 gives a surface area beyond the range of a real");
    }
    area = s.res_area_coef(i) * power;
  }
  constexpr std::string_view kBedWhat = "a bed concentration whose mass fits a real";
  const float bed = v.pst_bed_conc;
  const int at = line_of.pst_bed_conc;
  const float bed_mass =
      product(product(product(bed, v.pst_bed_depth, at, kBedWhat, bed), area, at, kBedWhat, bed),
              10000.0f, at, kBedWhat, bed);

  s.res_settle_start_month(i) = v.settle_start_month;
  s.res_settle_end_month(i) = v.settle_end_month;
  for (integer period = 1; period <= 2; ++period) {
    s.res_p_settle_rate(period, i) = v.p_settle[static_cast<std::size_t>(period - 1)];
    s.res_n_settle_rate(period, i) = v.n_settle[static_cast<std::size_t>(period - 1)];
  }
  s.res_chla_coef(i) = v.chla_coef;
  s.res_secchi_coef(i) = v.secchi_coef;
  s.res_orgp(i) = nutrient_mass[0];
  s.res_solp(i) = nutrient_mass[1];
  s.res_orgn(i) = nutrient_mass[2];
  s.res_no3(i) = nutrient_mass[3];
  s.res_nh4(i) = nutrient_mass[4];
  s.res_no2(i) = nutrient_mass[5];
  s.res_pst_conc(i) = v.pst_conc;
  s.res_pst_react_rate(i) = v.pst_react_rate;
  s.res_pst_volat_coef(i) = v.pst_volat_coef;
  s.res_pst_partition(i) = v.pst_partition;
  s.res_pst_settle_vel(i) = v.pst_settle_vel;
  s.res_pst_resusp_vel(i) = v.pst_resusp_vel;
  s.res_pst_mix_vel(i) = v.pst_mix_vel;
  s.res_pst_bed_conc(i) = v.pst_bed_conc;
  s.res_pst_bed_react_rate(i) = v.pst_bed_react_rate;
  s.res_pst_burial_vel(i) = v.pst_burial_vel;
  s.res_pst_bed_depth(i) = v.pst_bed_depth;
  s.res_pst_water_mass(i) = water_mass;
  s.res_pst_bed_mass(i) = bed_mass;

  // 6.
  s.units.close(kLakeQualityFileUnit);
}

}  // namespace vorn
