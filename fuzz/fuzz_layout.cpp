// The line writer over fuzzer-chosen values.
//
// A layout is program text, parsed once, and a malformed one is a programming error; so
// the layouts here are a fixed set like those of the output tables, covering every kind of
// field, and the fuzzer chooses the values (any finite number, any text) and how many of
// them each line gets. Every value has the kind its field takes, so a std::logic_error is
// a fault of the writer. Checked on the way: a single Iw, Fw.d, Ew.d or Gw.d field fills
// exactly w columns, and the free-format writer's shortest form of a real reads back as
// the same real.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"

namespace {

using vorn::Layout;
using vorn::LayoutItem;

struct Case {
  const char* text;
  // The kinds of the value fields in order, repeated when values remain: i integer,
  // r real (F and E also take an integer), t text, g anything (G).
  const char* kinds;
  int width;  // for a single numeric field: the columns every value takes; 0 otherwise
};

const Case kCases[] = {
    {"(I5,13F7.2,2F5.2,1X,4F8.2)", "irrrrrrrrrrrrrrrrrrr", 0},
    {"('REACH ',I4,1X,I8,1X,F5.1,46E12.4)",
     "iirrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", 0},
    {"(18(E11.5, \",\"), F11.1)", "r", 0},
    {"(I4,I2,I2,A)", "iiit", 0},
    {"(20A4)", "t", 0},
    {"(/,' Year End',I5,' Channel Dimensions ',/,' Reach','    Depth (m)')", "i", 0},
    {"('ERROR: Elevation Band Fractions in Subbasin ',I4,"
     "' do not add up to 100% of subbasin area!')",
     "i", 0},
    {"(1X,3(I3,2X,F6.2),/,A)", "iririrt", 0},
    {"(T10,I3,TL5,F8.2,TR2,A4,5X,'|')", "irt", 0},
    {"(0P,F8.3,I6.4,G12.4)", "rig", 0},
    {"(I1)", "i", 1},
    {"(I6)", "i", 6},
    {"(I12)", "i", 12},
    {"(I8.6)", "i", 8},
    {"(F4.1)", "r", 4},
    {"(F8.3)", "r", 8},
    {"(F6.0)", "r", 6},
    {"(F20.10)", "r", 20},
    {"(E10.3)", "r", 10},
    {"(E12.4)", "r", 12},
    {"(E11.5)", "r", 11},
    {"(E16.8)", "r", 16},
    {"(G10.3)", "g", 10},
    {"(G14.6)", "g", 14},
    {"(A)", "t", 0},
    {"(A1)", "t", 0},
    {"(A13)", "t", 0},
};

const std::vector<Layout>& layouts() {
  static const std::vector<Layout> parsed = [] {
    std::vector<Layout> v;
    for (const Case& c : kCases) v.emplace_back(c.text);
    return v;
  }();
  return parsed;
}

// Any finite double; a NaN or an infinity never reaches a writer (the traps end the run
// first), so those bit patterns give 0.
double any_double(FuzzedDataProvider& in) {
  const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return std::isfinite(v) ? v : 0.0;
}
float any_float(FuzzedDataProvider& in) {
  const std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return std::isfinite(v) ? v : 0.0f;
}
std::int64_t any_int(FuzzedDataProvider& in) {
  // The state's integers are 32-bit; counters and record numbers may be wider.
  return in.ConsumeBool() ? in.ConsumeIntegral<std::int32_t>() : in.ConsumeIntegral<std::int64_t>();
}

// Values and what the items point into. Every store is reserved before it is filled, so
// the views and spans of the items stay valid.
struct Values {
  std::vector<LayoutItem> items;
  std::vector<std::string> texts;
  std::vector<float> floats;
  std::vector<double> doubles;
  std::vector<std::int32_t> ints;
  std::vector<vorn::FixedText<4>> names;
  explicit Values(std::size_t count) {
    items.reserve(count + 4);
    texts.reserve(count);
    floats.reserve(count);
    doubles.reserve(count);
    ints.reserve(count);
    names.reserve(count);
  }
};

void add_value(Values& v, char kind, FuzzedDataProvider& in) {
  if (kind == 'g') kind = "irt"[in.ConsumeIntegralInRange<int>(0, 2)];
  switch (kind) {
    case 'i':
      v.items.emplace_back(static_cast<long long>(any_int(in)));
      break;
    case 'r':
      switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0: v.items.emplace_back(any_float(in)); break;
        case 1: v.items.emplace_back(any_double(in)); break;
        default: v.items.emplace_back(static_cast<long long>(any_int(in))); break;
      }
      break;
    default:
      v.texts.push_back(in.ConsumeRandomLengthString(40));
      v.items.emplace_back(std::string_view(v.texts.back()));
      break;
  }
}

// One run of values of the field's kind, as the tables hand their arrays over.
void add_span(Values& v, char kind, std::size_t count, FuzzedDataProvider& in) {
  if (kind == 'i') {
    for (std::size_t k = 0; k < count; ++k) v.ints.push_back(in.ConsumeIntegral<std::int32_t>());
    v.items.emplace_back(std::span<const std::int32_t>(v.ints));
  } else if (kind == 'r' && in.ConsumeBool()) {
    for (std::size_t k = 0; k < count; ++k) v.floats.push_back(any_float(in));
    v.items.emplace_back(std::span<const float>(v.floats));
  } else if (kind == 'r') {
    for (std::size_t k = 0; k < count; ++k) v.doubles.push_back(any_double(in));
    v.items.emplace_back(std::span<const double>(v.doubles));
  } else {
    // Texts of a text span have one width: the tables' names of four characters.
    for (std::size_t k = 0; k < count; ++k)
      v.names.emplace_back().assign(in.ConsumeRandomLengthString(8));
    v.items.emplace_back(std::span<const vorn::FixedText<4>>(v.names));
  }
}

bool one_kind(const char* kinds) {
  for (const char* k = kinds; *k != 0; ++k)
    if (*k != kinds[0]) return false;
  return kinds[0] != 'g';
}

void check_single_field(const Case& c, const std::string& out) {
  if (out.size() != static_cast<std::size_t>(c.width) + 1 || out.back() != '\n') std::abort();
}

// The free-format writer: a float in its shortest form must read back as the same float.
void check_free_round_trip(float value) {
  if (value != 0.0f && std::fabs(value) < FLT_MIN) return;  // denormals read as 0
  const LayoutItem item(value);
  const std::string line = vorn::format_free(std::span<const LayoutItem>(&item, 1));
  if (line.size() < 3 || line[0] != ' ' || line.back() != '\n') std::abort();
  double read = 0;
  float back = 0;
  if (!vorn::parse_free_real(std::string_view(line).substr(1, line.size() - 2), read) ||
      !vorn::to_real(read, back) || back != value)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::size_t which = in.ConsumeIntegralInRange<std::size_t>(0, std::size(kCases) - 1);
  const Case& c = kCases[which];
  const std::size_t pattern = std::strlen(c.kinds);
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 3 * pattern + 2);
  Values v(count);
  const bool as_span = one_kind(c.kinds) && in.ConsumeBool();
  if (as_span) {
    add_span(v, c.kinds[0], count, in);
  } else {
    for (std::size_t k = 0; k < count; ++k) add_value(v, c.kinds[k % pattern], in);
  }

  vorn::fuzz::RunFpEnvironment fp;
  std::string out;
  layouts()[which].format(out, v.items);
  if (c.width > 0 && count == 1) check_single_field(c, out);
  for (const LayoutItem& item : v.items)
    if (item.kind == LayoutItem::Kind::float_value) check_free_round_trip(static_cast<float>(item.r));
  (void)vorn::format_free(v.items);
  return 0;
}
