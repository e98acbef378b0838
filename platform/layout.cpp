#include "platform/layout.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vorn {

struct Layout::Op {
  enum class Kind : std::uint8_t {
    int_field,   // Iw.m (m in d)
    fixed,       // Fw.d
    expo,        // Ew.d
    general,     // Gw.d
    text_field,  // Aw
    text_own,    // A
    literal,     // quoted text: literals_[begin, begin + len)
    skip_right,  // nX, TRn (n in w)
    skip_left,   // TLn
    tab_to,      // Tn
    line_end,    // / (count times)
  };
  Kind kind;
  std::uint16_t w = 0;
  std::uint16_t d = 0;
  std::uint32_t count = 1;
  std::uint32_t begin = 0;
  std::uint32_t len = 0;

  bool takes_value() const { return kind <= Kind::text_own; }
};

namespace {

using Op = Layout::Op;
using Kind = Op::Kind;

// Far beyond any table of the model; keeps a mistyped count from exhausting memory.
constexpr std::size_t kMaxOps = std::size_t{1} << 20;
constexpr long kMaxCount = 1000000;
constexpr long kMaxWidth = 65535;
constexpr long kMaxDecimals = 255;

[[noreturn]] void bad_layout(std::string_view layout, const std::string& why) {
  throw std::logic_error("layout \"" + std::string(layout) + "\": " + why);
}

// Recursive-descent parser over the layout with blanks removed outside quotes and the
// descriptor letters upper-cased.
class Parser {
 public:
  Parser(std::string_view source, std::string& literals) : source_(source), literals_(literals) {
    clean_.reserve(source.size());
    for (std::size_t k = 0; k < source.size(); ++k) {
      char c = source[k];
      if (c == '\'' || c == '"') {
        std::size_t close = k + 1;
        for (;; ++close) {
          if (close >= source.size()) fail("unclosed quote");
          if (source[close] == c) {
            if (close + 1 < source.size() && source[close + 1] == c) {
              ++close;
              continue;
            }
            break;
          }
        }
        clean_.append(source.substr(k, close - k + 1));
        k = close;
      } else if (c != ' ' && c != '\t') {
        clean_.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
      }
    }
  }

  // Returns the op index where a reversion resumes.
  std::size_t parse(std::vector<Op>& ops) {
    std::size_t end = clean_.size();
    if (!clean_.empty() && clean_[0] == '(' && matching_paren(0) == clean_.size() - 1) {
      pos_ = 1;
      end = clean_.size() - 1;
    }
    std::size_t reversion = 0;
    parse_list(ops, &reversion);
    if (pos_ != end) fail("unexpected ')'");
    return reversion;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const { bad_layout(source_, why); }

  std::size_t matching_paren(std::size_t open) const {
    int depth = 0;
    for (std::size_t k = open; k < clean_.size(); ++k) {
      char c = clean_[k];
      if (c == '\'' || c == '"') {
        // Quotes were checked when cleaning: skip to the closing one.
        for (++k; !(clean_[k] == c && (k + 1 == clean_.size() || clean_[k + 1] != c)); ++k) {
          if (clean_[k] == c) ++k;  // a doubled quote
        }
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        return k;
      }
    }
    return std::string::npos;
  }

  bool at_end() const { return pos_ >= clean_.size(); }
  char peek() const { return at_end() ? '\0' : clean_[pos_]; }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // Reads an unsigned number; -1 when none is there.
  long number() {
    if (!is_digit(peek())) return -1;
    long value = 0;
    while (is_digit(peek())) {
      value = value * 10 + (clean_[pos_++] - '0');
      if (value > kMaxCount) fail("number too large");
    }
    return value;
  }

  long required(const char* what, long min, long max) {
    long value = number();
    if (value < 0) fail(std::string("missing ") + what);
    if (value < min || value > max) fail(std::string(what) + " out of range");
    return value;
  }

  void push(std::vector<Op>& ops, const Op& op) {
    if (ops.size() >= kMaxOps) fail("too many fields");
    ops.push_back(op);
  }

  // What came before the current position in a list, for the comma rules: a comma may
  // be left out only next to a slash and after a scale factor.
  enum class Prev { start, comma, loose, item };

  void parse_list(std::vector<Op>& ops, std::size_t* reversion) {
    Prev prev = Prev::start;
    for (;;) {
      char c = peek();
      if (c == '\0' || c == ')') {
        if (prev == Prev::comma) fail("empty field after ','");
        return;
      }
      if (c == ',') {
        if (prev == Prev::start || prev == Prev::comma) fail("empty field before ','");
        ++pos_;
        prev = Prev::comma;
        continue;
      }
      prev = parse_item(ops, reversion, prev);
    }
  }

  Prev parse_item(std::vector<Op>& ops, std::size_t* reversion, Prev prev) {
    const bool has_sign = peek() == '+' || peek() == '-';
    if (has_sign) ++pos_;
    long count = number();
    char c = peek();
    if (c == '\0') fail("missing descriptor");
    ++pos_;
    if (has_sign && (c != 'P' || count < 0)) fail("sign without a scale factor");
    if (c == '/') {
      if (count == 0) fail("zero repeat count");
      Op op{Kind::line_end};
      op.count = static_cast<std::uint32_t>(count < 0 ? 1 : count);
      push(ops, op);
      return Prev::loose;
    }
    if (prev == Prev::item) fail("missing ',' before '" + std::string(1, c) + "'");
    if (c == 'P') {
      if (count < 0) fail("scale factor without a value");
      if (count != 0) fail("scale factor other than 0P is not supported");
      return Prev::loose;
    }
    if (count == 0) fail("zero repeat count");
    const auto repeat = static_cast<std::uint32_t>(count < 0 ? 1 : count);
    Op op{Kind::literal};
    switch (c) {
      case '(': {
        std::vector<Op> group;
        parse_list(group, nullptr);
        if (peek() != ')') fail("unclosed '('");
        ++pos_;
        if (reversion != nullptr) *reversion = ops.size();
        // A group of one value field, 46(E12.4), is that field with the counts multiplied:
        // one op takes a run of values instead of one op a value.
        if (group.size() == 1 && group[0].takes_value() &&
            std::uint64_t{group[0].count} * repeat <= std::uint64_t{kMaxCount}) {
          Op merged = group[0];
          merged.count *= repeat;
          push(ops, merged);
          return Prev::item;
        }
        if (ops.size() + group.size() * repeat > kMaxOps) fail("too many fields");
        for (std::uint32_t r = 0; r < repeat; ++r)
          ops.insert(ops.end(), group.begin(), group.end());
        return Prev::item;
      }
      case '\'':
      case '"': {
        if (count >= 0) fail("repeat count before a quoted text (use a group)");
        op.begin = static_cast<std::uint32_t>(literals_.size());
        while (true) {
          char ch = clean_[pos_++];
          if (ch == c) {
            if (peek() != c) break;
            ++pos_;
          }
          literals_.push_back(ch);
        }
        op.len = static_cast<std::uint32_t>(literals_.size() - op.begin);
        push(ops, op);
        return Prev::item;
      }
      case 'X':
        if (count < 0 || count > kMaxWidth) fail("X without a count or with too large a count");
        op.kind = Kind::skip_right;
        op.w = static_cast<std::uint16_t>(count);
        push(ops, op);
        return Prev::item;
      case 'T': {
        if (count >= 0) fail("count before T");
        op.kind = Kind::tab_to;
        if (peek() == 'L' || peek() == 'R') {
          op.kind = clean_[pos_++] == 'L' ? Kind::skip_left : Kind::skip_right;
        }
        op.w = static_cast<std::uint16_t>(required("column", 1, kMaxWidth));
        push(ops, op);
        return Prev::item;
      }
      case 'I':
        op.kind = Kind::int_field;
        op.w = static_cast<std::uint16_t>(required("width", 1, kMaxWidth));
        op.d = 1;
        if (peek() == '.') {
          ++pos_;
          op.d = static_cast<std::uint16_t>(required("digit count", 0, op.w));
        }
        break;
      case 'F':
      case 'E':
      case 'G':
        op.kind = c == 'F' ? Kind::fixed : c == 'E' ? Kind::expo : Kind::general;
        op.w = static_cast<std::uint16_t>(required("width", 1, kMaxWidth));
        if (peek() != '.') fail(std::string("missing decimals after ") + c);
        ++pos_;
        op.d = static_cast<std::uint16_t>(required("decimals", c == 'F' ? 0 : 1, kMaxDecimals));
        break;
      case 'A':
        op.kind = Kind::text_own;
        if (is_digit(peek())) {
          op.kind = Kind::text_field;
          op.w = static_cast<std::uint16_t>(required("width", 1, kMaxWidth));
        }
        break;
      default: fail(std::string("unknown descriptor '") + c + "'");
    }
    op.count = repeat;
    push(ops, op);
    return Prev::item;
  }

  std::string_view source_;
  std::string& literals_;
  std::string clean_;
  std::size_t pos_ = 0;
};

// One value taken from the items.
struct Value {
  enum class Type : std::uint8_t { integer, real, text } type = Type::integer;
  bool single = false;  // a float: G judges it, and the free format prints it, as a float
  std::int64_t i = 0;
  double r = 0;
  std::string_view t;
};

const char* type_name(Value::Type type) {
  switch (type) {
    case Value::Type::integer: return "an integer";
    case Value::Type::real: return "a real";
    default: return "a text";
  }
}

// Walks the items, one element of a span at a time.
class ValueCursor {
 public:
  explicit ValueCursor(std::span<const LayoutItem> items) : items_(items) {}

  bool has_value() {
    while (item_ < items_.size()) {
      const LayoutItem& it = items_[item_];
      if (!is_span(it.kind) || elem_ < it.n) return true;
      ++item_;
      elem_ = 0;
    }
    return false;
  }

  // Call only after has_value() returned true.
  Value next() {
    const LayoutItem& it = items_[item_];
    Value v;
    std::size_t k = elem_;
    switch (it.kind) {
      case LayoutItem::Kind::int_value: v.i = it.i; break;
      case LayoutItem::Kind::real_value:
      case LayoutItem::Kind::float_value:
        v.type = Value::Type::real;
        v.single = it.kind == LayoutItem::Kind::float_value;
        v.r = it.r;
        break;
      case LayoutItem::Kind::text:
        v.type = Value::Type::text;
        v.t = it.t;
        break;
      case LayoutItem::Kind::int_span: v.i = static_cast<const std::int32_t*>(it.p)[k]; break;
      case LayoutItem::Kind::float_span:
        v.type = Value::Type::real;
        v.single = true;
        v.r = static_cast<const float*>(it.p)[k];
        break;
      case LayoutItem::Kind::double_span:
        v.type = Value::Type::real;
        v.r = static_cast<const double*>(it.p)[k];
        break;
      case LayoutItem::Kind::text_span:
        v.type = Value::Type::text;
        v.t = std::string_view(static_cast<const char*>(it.p) + k * it.stride,
                               static_cast<std::size_t>(it.i));
        break;
    }
    ++taken_;
    if (is_span(it.kind)) {
      ++elem_;
    } else {
      ++item_;
    }
    return v;
  }

  std::size_t taken() const { return taken_; }

  // The floats left in the current item when it is a span of floats, else none. Call
  // only after has_value() returned true.
  std::span<const float> float_run() const {
    const LayoutItem& it = items_[item_];
    if (it.kind != LayoutItem::Kind::float_span) return {};
    return {static_cast<const float*>(it.p) + elem_, it.n - elem_};
  }

  // Passes over n values of float_run().
  void skip(std::size_t n) {
    elem_ += n;
    taken_ += n;
  }

  // Takes the current value into i when it is an integer. Call only after has_value()
  // returned true.
  bool next_int(std::int64_t& i) {
    const LayoutItem& it = items_[item_];
    if (it.kind == LayoutItem::Kind::int_value) {
      i = it.i;
      ++item_;
    } else if (it.kind == LayoutItem::Kind::int_span) {
      i = static_cast<const std::int32_t*>(it.p)[elem_];
      ++elem_;
    } else {
      return false;
    }
    ++taken_;
    return true;
  }

  // Takes the current item into x when it is a single real (a float or a double; single
  // tells which). Call only after has_value() returned true.
  bool next_real(double& x, bool& single) {
    const LayoutItem& it = items_[item_];
    if (it.kind != LayoutItem::Kind::float_value && it.kind != LayoutItem::Kind::real_value) {
      return false;
    }
    x = it.r;
    single = it.kind == LayoutItem::Kind::float_value;
    ++item_;
    ++taken_;
    return true;
  }

 private:
  static bool is_span(LayoutItem::Kind kind) { return kind >= LayoutItem::Kind::int_span; }

  std::span<const LayoutItem> items_;
  std::size_t item_ = 0;
  std::size_t elem_ = 0;
  std::size_t taken_ = 0;
};

void fill_stars(char* field, std::size_t w) { std::memset(field, '*', w); }

// n copies of the character of eight with fixed-size stores: a field's leading blanks or
// zeros are a few columns, and a call to memset for each field costs more.
inline void put_repeated(char* p, std::size_t n, const char (&eight)[8]) {
  for (; n >= 8; n -= 8, p += 8) std::memcpy(p, eight, 8);
  if ((n & 4) != 0) {
    std::memcpy(p, eight, 4);
    p += 4;
  }
  if ((n & 2) != 0) {
    std::memcpy(p, eight, 2);
    p += 2;
  }
  if ((n & 1) != 0) *p = eight[0];
}

constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
constexpr char kZeros[8] = {'0', '0', '0', '0', '0', '0', '0', '0'};

inline void put_blanks(char* p, std::size_t n) { put_repeated(p, n, kBlanks); }

// Places the characters of a number right-aligned in a field of w columns: blanks, the
// minus sign when negative, then text. The caller has checked that they fit.
void place(char* field, std::size_t w, bool negative, const char* text, std::size_t n) {
  std::size_t lead = w - n - (negative ? 1 : 0);
  put_blanks(field, lead);
  if (negative) field[lead++] = '-';
  std::memcpy(field + lead, text, n);
}

constexpr std::uint64_t kPow10[20] = {1u,
                                      10u,
                                      100u,
                                      1000u,
                                      10000u,
                                      100000u,
                                      1000000u,
                                      10000000u,
                                      100000000u,
                                      1000000000u,
                                      10000000000u,
                                      100000000000u,
                                      1000000000000u,
                                      10000000000000u,
                                      100000000000000u,
                                      1000000000000000u,
                                      10000000000000000u,
                                      100000000000000000u,
                                      1000000000000000000u,
                                      10000000000000000000u};

// Number of decimal digits of v (0 for 0).
inline int digit_count(std::uint64_t v) {
  // bit_width x log10(2) is the count or one less.
  const int guess = (static_cast<int>(std::bit_width(v)) * 1233) >> 12;
  return guess + (v >= kPow10[guess] ? 1 : 0);
}

// "00" to "99", to write two digits at a time.
constexpr char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of v (a single 0 for 0) just before end; returns their start.
inline char* put_digits_before(char* end, std::uint64_t v) {
  while (v >= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * v, 2);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

// Writes the lowest n digits of v, leading zeros included, just before end; returns v
// without them.
inline std::uint64_t put_low_digits_before(char* end, std::uint64_t v, int n) {
  for (; n >= 2; n -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (n != 0) {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return v;
}

void format_int(char* field, std::size_t w, std::size_t min_digits, std::int64_t value) {
  const bool negative = value < 0;
  const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                           : static_cast<std::uint64_t>(value);
  // Iw.0 prints a zero as blanks only.
  const auto n = static_cast<std::size_t>(digit_count(magnitude) + (magnitude == 0 ? 1 : 0)) -
                 (magnitude == 0 && min_digits == 0 ? 1 : 0);
  const std::size_t zeros = min_digits > n ? min_digits - n : 0;
  const std::size_t len = (negative ? 1 : 0) + zeros + n;
  if (len > w) return fill_stars(field, w);
  char* p = field + w;
  if (n != 0) p = put_digits_before(p, magnitude);
  for (std::size_t k = 0; k < zeros; ++k) *--p = '0';
  if (negative) *--p = '-';
  put_blanks(field, static_cast<std::size_t>(p - field));
}

// Room for the digits of any double in fixed form with up to kMaxDecimals decimals.
constexpr std::size_t kDigitBuffer = 320 + kMaxDecimals + 8;

// Exact decimal rounding in integers: a double is m x 2^b, so round(x x 10^p) is a
// quotient of integers that fit in 128 bits for the values of the tables. This is several
// times faster than std::to_chars with a precision, which remains the path for the rest.
__extension__ typedef unsigned __int128 Wide;

int bit_width(Wide v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return static_cast<int>(high != 0 ? 64 + std::bit_width(high)
                                    : std::bit_width(static_cast<std::uint64_t>(v)));
}

// A finite x >= 0 as m x 2^b with m odd (or 0).
inline void decompose(double x, std::uint64_t& m, int& b) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto biased = static_cast<int>(bits >> 52);
  m = bits & ((std::uint64_t{1} << 52) - 1);
  b = -1074;
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
    b = biased - 1075;
  }
  if (m == 0) {
    b = 0;
    return;
  }
  const int zeros = std::countr_zero(m);
  m >>= zeros;
  b += zeros;
}

// scaled_round in 128 bits, for what does not fit in 64.
bool scaled_round_wide(std::uint64_t m, int b, int p, std::uint64_t& q) {
  if (p > 19 || p < -19) return false;
  Wide num = m;
  Wide den = 1;
  if (p >= 0) {
    num *= kPow10[p];
  } else {
    den = kPow10[-p];
  }
  if (b >= 0) {
    if (b >= 128 - bit_width(num)) return false;
    num <<= b;
  } else {
    // den stays below 2^127 so that twice the remainder fits.
    if (-b >= 127 - bit_width(den)) return false;
    den <<= -b;
  }
  Wide quot = 0;
  Wide rem = 0;
  if (p >= 0) {  // den is a power of two
    const int shift = b < 0 ? -b : 0;
    quot = num >> shift;
    rem = num & (den - 1);
  } else {
    quot = num / den;
    rem = num % den;
  }
  const Wide twice = rem << 1;
  if (twice > den || (twice == den && (quot & 1) != 0)) ++quot;
  if ((quot >> 64) != 0) return false;
  q = static_cast<std::uint64_t>(quot);
  return true;
}

// q = m x 2^b x 10^p rounded to an integer, ties to even; false when the arithmetic or q
// would not fit. The floats of the tables (m below 2^24) with a few decimals stay within
// 64 bits, where a shift or one 64-bit division does the rounding; inlined, as the call
// costs about as much as that work.
[[gnu::always_inline]] inline bool scaled_round(std::uint64_t m, int b, int p, std::uint64_t& q) {
  if (p >= 0 && p <= 19) {
    std::uint64_t num = 0;
    if (!__builtin_mul_overflow(m, kPow10[p], &num)) {
      if (b >= 0) {
        if (b >= 64 || (b > 0 && (num >> (64 - b)) != 0)) return scaled_round_wide(m, b, p, q);
        q = num << b;
        return true;
      }
      if (b > -64) {
        const int shift = -b;
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        const std::uint64_t rem = num & ((half << 1) - 1);
        q = num >> shift;
        if (rem > half || (rem == half && (q & 1) != 0)) ++q;
        return true;
      }
    }
  } else if (p < 0 && p >= -19) {
    const std::uint64_t pow = kPow10[-p];
    const int pow_bits = static_cast<int>(std::bit_width(pow));
    const int m_bits = static_cast<int>(std::bit_width(m));
    if ((b >= 0 && m_bits + b <= 64) || (b < 0 && pow_bits - b <= 64)) {
      const std::uint64_t num = b >= 0 ? m << b : m;
      const std::uint64_t den = b >= 0 ? pow : pow << -b;
      q = num / den;
      const std::uint64_t rem = num % den;
      // rem > den - rem is twice the remainder above the divisor, without overflow.
      if (rem > den - rem || (rem == den - rem && (q & 1) != 0)) ++q;
      return true;
    }
  }
  return scaled_round_wide(m, b, p, q);
}

// Fw.d of |x| by the library's conversion, for what scaled_round cannot take (kept out
// of format_fixed so that the usual case needs no large buffer).
[[gnu::noinline]] bool format_fixed_long(char* field, std::size_t w, int d, bool negative,
                                         double magnitude) {
  char buf[kDigitBuffer];
  char* end =
      std::to_chars(buf, buf + kDigitBuffer - 1, magnitude, std::chars_format::fixed, d).ptr;
  if (d == 0) *end++ = '.';
  const char* text = buf;
  auto n = static_cast<std::size_t>(end - buf);
  // The 0 before the point is dropped when there is no room for it, never when it is the
  // only digit of the field.
  if ((negative ? 1 : 0) + n > w && d > 0 && buf[0] == '0') {
    ++text;
    --n;
  }
  if ((negative ? 1 : 0) + n > w) return false;
  place(field, w, negative, text, n);
  return true;
}

// Fw.d; false when the value does not fit (the field is then left untouched).
bool format_fixed(char* field, std::size_t w, int d, double value) {
  if (!std::isfinite(value)) return false;
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  const auto sign = static_cast<std::size_t>(negative ? 1 : 0);
  if (magnitude == 0) {
    // "0.000", most numbers of the daily tables.
    const auto len = static_cast<std::size_t>(d + 2) + sign;
    const bool lead_zero = len <= w || d == 0;
    if (len - (lead_zero ? 0 : 1) > w) return false;
    char* p = field + w - d;
    put_repeated(p, static_cast<std::size_t>(d), kZeros);
    *--p = '.';
    if (lead_zero) *--p = '0';
    if (negative) *--p = '-';
    put_blanks(field, static_cast<std::size_t>(p - field));
    return true;
  }
  std::uint64_t m = 0;
  int b = 0;
  decompose(magnitude, m, b);
  std::uint64_t q = 0;
  if (!scaled_round(m, b, d, q)) return format_fixed_long(field, w, d, negative, magnitude);
  // q holds the digits: "ddd.ddd" when it has more than d of them, else "0.0dd".
  const int n = digit_count(q);
  std::size_t len = static_cast<std::size_t>(n > d ? n + 1 : d + 2) + sign;
  const bool lead_zero = n <= d && !(len > w && d > 0);
  if (!lead_zero && n <= d) --len;
  if (len > w) return false;
  char* p = field + w;
  q = put_low_digits_before(p, q, d);
  p -= d;
  *--p = '.';
  if (n > d || lead_zero) p = put_digits_before(p, q);
  if (negative) *--p = '-';
  put_blanks(field, static_cast<std::size_t>(p - field));
  return true;
}

// Rounds |value| > 0 to d significant digits: digits receives them, the result is the
// exponent e of 0.ddd x 10^e. By the library's conversion; format_expo takes the usual
// cases in integers first.
int round_significant(double magnitude, int d, char* digits) {
  char buf[kDigitBuffer];
  char* end =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, d - 1).ptr;
  // buf holds "D.DDDe+XX" ("De+XX" when d is 1).
  digits[0] = buf[0];
  if (d > 1) std::memcpy(digits + 1, buf + 2, static_cast<std::size_t>(d - 1));
  const char* exp = buf + (d > 1 ? d + 1 : 1) + 1;
  int e = 0;
  std::from_chars(exp + (*exp == '+' ? 1 : 0), end, e);
  return e + 1;
}

// The powers of ten from 1e-22 to 1e22 as doubles (exact from 1 up).
constexpr double kPow10Double[45] = {1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14,
                                     1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,
                                     1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,
                                     1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
                                     1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};

// significant_digits when the first guess of e was off or the rounding carried.
[[gnu::noinline]] bool significant_digits_retry(std::uint64_t m, int b, int d, std::uint64_t& q,
                                                int& e) {
  for (int tries = 0; tries < 3; ++tries) {
    if (q == kPow10[d]) {  // rounded up to the next power of ten
      q = kPow10[d - 1];
      ++e;
      return true;
    }
    if (q > kPow10[d]) {
      ++e;
    } else if (q < kPow10[d - 1]) {
      --e;
    } else {
      return true;
    }
    if (!scaled_round(m, b, d - e, q)) return false;
  }
  return false;
}

// q = |x| rounded to d <= 18 significant digits (10^(d-1) <= q < 10^d) and the exponent
// e of 0.ddd x 10^e, for x > 0; false when the integers cannot take it.
inline bool significant_digits(double magnitude, int d, std::uint64_t& q, int& e) {
  std::uint64_t m = 0;
  int b = 0;
  decompose(magnitude, m, b);
  // floor(log10(2^top)) + 1 is e or e - 1; the table tells which (the retry mends the
  // few values next to an inexact negative power); a rounding carry may add one more.
  const int top = b + static_cast<int>(std::bit_width(m)) - 1;
  e = ((top * 78913) >> 18) + 1;
  if (e >= -22 && e <= 22 && magnitude >= kPow10Double[e + 22]) ++e;
  if (!scaled_round(m, b, d - e, q)) return false;
  if (q >= kPow10[d - 1] && q < kPow10[d]) return true;
  return significant_digits_retry(m, b, d, q, e);
}

// Ew.d of |x| by the library's conversion, for what significant_digits cannot take.
[[gnu::noinline]] bool format_expo_long(char* field, std::size_t w, int d, bool negative,
                                        double magnitude) {
  char buf[kMaxDecimals + 8];
  buf[0] = '0';
  buf[1] = '.';
  const int e = round_significant(magnitude, d, buf + 2);
  const int abs_e = e < 0 ? -e : e;
  if (abs_e > 999) return false;
  char* p = buf + 2 + d;
  // Three exponent digits take the place of the letter E.
  if (abs_e <= 99) *p++ = 'E';
  *p++ = e < 0 ? '-' : '+';
  if (abs_e > 99) *p++ = static_cast<char>('0' + abs_e / 100);
  *p++ = static_cast<char>('0' + abs_e / 10 % 10);
  *p++ = static_cast<char>('0' + abs_e % 10);
  const char* text = buf;
  auto n = static_cast<std::size_t>(p - buf);
  if ((negative ? 1 : 0) + n > w) {
    ++text;
    --n;
  }
  if ((negative ? 1 : 0) + n > w) return false;
  place(field, w, negative, text, n);
  return true;
}

// Ew.d; false when the value does not fit.
bool format_expo(char* field, std::size_t w, int d, double value) {
  if (!std::isfinite(value)) return false;
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  std::uint64_t q = 0;
  int e = 0;
  if (magnitude != 0 && (d > 18 || !significant_digits(magnitude, d, q, e))) {
    return format_expo_long(field, w, d, negative, magnitude);
  }
  // "0.ddddE+xx" (a zero has d zeros and exponent 0); a double's exponent stays below
  // 999.
  const int abs_e = e < 0 ? -e : e;
  const auto sign = static_cast<std::size_t>(negative ? 1 : 0);
  std::size_t len = static_cast<std::size_t>(d) + 6 + sign;
  const bool lead_zero = len <= w;
  if (!lead_zero) --len;
  if (len > w) return false;
  char* p = field + w;
  if (abs_e <= 99) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * abs_e, 2);
    *--p = e < 0 ? '-' : '+';
    *--p = 'E';
  } else {  // three exponent digits take the place of the letter E
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (abs_e % 100), 2);
    *--p = static_cast<char>('0' + abs_e / 100);
    *--p = e < 0 ? '-' : '+';
  }
  p -= d;
  if (q == 0) {  // a zero
    put_repeated(p, static_cast<std::size_t>(d), kZeros);
  } else {
    put_low_digits_before(p + d, q, d);
  }
  *--p = '.';
  if (lead_zero) *--p = '0';
  if (negative) *--p = '-';
  put_blanks(field, static_cast<std::size_t>(p - field));
  return true;
}

// 10^k built by repeated products in T, as the compilers' G editing builds it.
template <class T>
T power_of_ten(int k) {
  T r = 1;
  for (int i = 0; i < (k < 0 ? -k : k); ++i) r *= 10;
  return k < 0 ? T(1) / r : r;
}

// Digits before the point of the F form of Gw.d for a magnitude m > 0, or -1 for the E
// form. The ranges 10^(s-1) - 0.5x10^(s-1-d) <= m < 10^s - 0.5x10^(s-d) are compared in
// the value's own precision, as Fortran compilers do: a value that equals a boundary once
// rounded to that precision takes the form of the larger magnitude.
template <class T>
int general_digits(T m, int d) {
  const T scale = T(1) - T(0.5) / power_of_ten<T>(d);
  const auto lowest = static_cast<T>(0.1 * static_cast<double>(scale));
  if (m < lowest || T(0.5) >= power_of_ten<T>(d) - m) return -1;
  int s = 0;
  while (s < d && m >= static_cast<T>(power_of_ten<T>(s) * scale)) ++s;
  return s;
}

// Gw.d: the F form with d significant digits and 4 trailing blanks for magnitudes from 0.1
// to 10^d, the E form otherwise; single tells that the value is a float.
bool format_general(char* field, std::size_t w, int d, double value, bool single) {
  if (!std::isfinite(value)) return false;
  const double m = std::fabs(value);
  int s = 1;  // a zero prints with d - 1 decimals
  if (m != 0) {
    // 10^d in float overflows (and traps) beyond 10^38.
    s = single && d <= 30 ? general_digits(static_cast<float>(m), d) : general_digits(m, d);
  }
  if (s < 0) return format_expo(field, w, d, value);
  if (w <= 4 || !format_fixed(field, w - 4, d - s, value)) return false;
  std::memset(field + w - 4, ' ', 4);
  return true;
}

// Fw.d and Ew.d of a float with d fixed at compile time: the same characters as
// format_fixed and format_expo of the float's exact double, for the floats of the tables.
// A float is m x 2^b with m below 2^24, so the scaled value and its rounding fit in 64
// bits without the double's decomposition; what does not fit takes the general path.

// A float's magnitude as m x 2^b (m = 0 for a zero); false for an infinity or a NaN.
inline bool float_parts(float x, bool& negative, std::uint64_t& m, int& b) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  const auto biased = static_cast<int>((bits >> 23) & 0xffu);
  if (biased == 0xff) return false;
  negative = (bits >> 31) != 0;
  m = bits & 0x7fffffu;
  b = -149;
  if (biased != 0) {
    m |= std::uint64_t{1} << 23;
    b = biased - 150;
  }
  return true;
}

// num x 2^-shift rounded to an integer, ties to even, for 0 < shift < 64 and num plus
// half of 2^shift within 64 bits: adding half less one, plus one when the quotient is odd,
// carries exactly when the remainder is above half, or is half and the quotient odd.
inline std::uint64_t shift_round(std::uint64_t num, int shift) {
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return (num + (half - 1) + ((num >> shift) & 1)) >> shift;
}

// The D digits of v < 10^D, leading zeros included, just before end: in 32 bits, two
// digits a step.
template <int D>
inline void put_decimals_before(char* end, std::uint32_t v) {
  for (int n = D; n >= 2; n -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if constexpr (D % 2 != 0) *--end = static_cast<char>('0' + v);
}

// put_digits_before in 32 bits where v allows.
inline char* put_whole_digits_before(char* end, std::uint64_t v) {
  if (v >> 32 != 0) return put_digits_before(end, v);
  auto u = static_cast<std::uint32_t>(v);
  while (u >= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (u % 100), 2);
    u /= 100;
  }
  if (u >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * u, 2);
  } else {
    *--end = static_cast<char>('0' + u);
  }
  return end;
}

// Blanks a field of the usual widths, 8 to 16 columns, with two overlapping 8-column
// stores before its characters are written over them; false for other widths, whose
// leading blanks the caller writes afterwards.
inline bool preblank(char* field, std::size_t w) {
  if (w < 8 || w > 16) return false;
  std::memcpy(field, kBlanks, 8);
  std::memcpy(field + w - 8, kBlanks, 8);
  return true;
}

// "0.", D zeros and the text of tail: the characters of a zero field (no nul).
template <int D, std::size_t N>
constexpr std::array<char, D + N + 1> zero_text(const char (&tail)[N]) {
  std::array<char, D + N + 1> text{};
  text[0] = '0';
  text[1] = '.';
  for (int k = 0; k < D; ++k) text[static_cast<std::size_t>(k) + 2] = '0';
  for (std::size_t k = 0; k + 1 < N; ++k) text[static_cast<std::size_t>(D) + 2 + k] = tail[k];
  return text;
}

// A field that prints a zero (a third to a half of the fields of the tables) as one copy
// of its characters, when the field is of the usual widths and has room for the 0 before
// the point; false leaves it to the general formatting.
template <std::size_t N>
inline bool zero_field(char* field, std::size_t w, bool negative, const std::array<char, N>& text) {
  constexpr std::size_t n = N;
  if (n + 1 > w || !preblank(field, w)) return false;
  std::memcpy(field + w - n, text.data(), n);
  if (negative) field[w - n - 1] = '-';
  return true;
}

// Fw.d of a float; Wide: the field has room for a sign, the 0 before the point and the
// decimals, and is of the widths preblank takes (the caller has checked w).
template <int D, bool Wide = false>
bool fixed_float(char* field, std::size_t w, float x) {
  static_assert(D >= 0 && D <= 9);
  bool negative = false;
  std::uint64_t m = 0;
  int b = 0;
  if (!float_parts(x, negative, m, b)) return false;
  // m x 10^D stays below 2^54; shifted left by up to 10 bits (magnitudes below 2^34) it
  // still fits, and a right shift beyond 54 bits leaves less than half: 0.
  if (b > 10) return format_fixed(field, w, D, static_cast<double>(x));
  const std::uint64_t num = m * kPow10[D];
  std::uint64_t q = 0;
  if (b >= 0) {
    q = num << b;
  } else if (b >= -54) {
    q = shift_round(num, -b);
  }
  static constexpr auto kZero = zero_text<D>("");
  if constexpr (Wide) {
    // "-0.ddd" always fits; more whole digits fit while sign and point leave room for
    // them: q below 10^(w - 1 - sign) (w - 1 is at most 15).
    preblank(field, w);
    if (q == 0) {
      std::memcpy(field + w - kZero.size(), kZero.data(), kZero.size());
      if (negative) field[w - kZero.size() - 1] = '-';
      return true;
    }
    if (q >= kPow10[w - 1 - (negative ? 1 : 0)]) return false;
    char* p = field + w - D;
    put_decimals_before<D>(p + D, static_cast<std::uint32_t>(q % kPow10[D]));
    *--p = '.';
    p = put_whole_digits_before(p, q / kPow10[D]);  // a lone 0 below 1
    if (negative) *--p = '-';
    return true;
  }
  if (q == 0 && zero_field(field, w, negative, kZero)) return true;
  // q holds the digits: "ddd.ddd" when it has more than D of them, else "0.0dd".
  const auto sign = static_cast<std::size_t>(negative ? 1 : 0);
  const int n = digit_count(q);
  std::size_t len = static_cast<std::size_t>(n > D ? n + 1 : D + 2) + sign;
  const bool lead_zero = n <= D && !(len > w && D > 0);
  if (!lead_zero && n <= D) --len;
  if (len > w) return false;
  const bool blanked = preblank(field, w);
  char* p = field + w - D;
  put_decimals_before<D>(p + D, static_cast<std::uint32_t>(q % kPow10[D]));
  *--p = '.';
  if (n > D || lead_zero) p = put_whole_digits_before(p, q / kPow10[D]);
  if (negative) *--p = '-';
  if (!blanked) put_blanks(field, static_cast<std::size_t>(p - field));
  return true;
}

// The "0.dddd" of an E field before p, where its exponent starts ("." alone without the lead
// zero), then the sign, and the blanks before it unless the field was blanked whole.
template <int D>
[[gnu::always_inline]] inline void put_expo_digits_before(char* field, char* p, std::uint64_t q,
                                                          bool lead_zero, bool negative,
                                                          bool blanked) {
  put_decimals_before<D>(p, static_cast<std::uint32_t>(q));
  p -= D;
  *--p = '.';
  if (lead_zero) *--p = '0';
  if (negative) *--p = '-';
  if (!blanked) put_blanks(field, static_cast<std::size_t>(p - field));
}

// The D significant digits q of m x 2^b rounded half to even, given the decimal exponent e of
// its leading digit (a carry into the next power of ten moves e up one); false where the
// scaled value would leave 64 bits or the guess of e was off, for the general path to take.
[[gnu::always_inline]] inline bool round_significant(std::uint64_t m, int b, int D, int& e,
                                                     std::uint64_t& q) {
  const int p = D - e;
  if (p >= 0 && p <= 11 && b < 0 && b > -64) {
    // m x 10^p stays below 2^61, so adding half of 2^-b cannot overflow.
    q = shift_round(m * kPow10[p], -b);
  } else if (p < 0 && p >= -19 && b >= 0 && static_cast<int>(std::bit_width(m)) + b <= 64) {
    const std::uint64_t num = m << b;
    const std::uint64_t den = kPow10[-p];
    q = num / den;
    const std::uint64_t rem = num % den;
    if (rem > den - rem || (rem == den - rem && (q & 1) != 0)) ++q;
  } else if (p < 0 && p >= -19 && b < 0 && static_cast<int>(std::bit_width(kPow10[-p])) - b <= 64) {
    const std::uint64_t den = kPow10[-p] << -b;
    q = m / den;
    const std::uint64_t rem = m % den;
    if (rem > den - rem || (rem == den - rem && (q & 1) != 0)) ++q;
  } else {
    return false;
  }
  if (q == kPow10[D]) {  // rounded up to the next power of ten
    q = kPow10[D - 1];
    ++e;
  } else if (q < kPow10[D - 1] || q > kPow10[D]) {
    return false;
  }
  return true;
}

// Ew.d of any float, denormals included (expo_float takes the normal floats and zeros).
template <int D>
[[gnu::noinline]] bool expo_float_any(char* field, std::size_t w, float x) {
  static_assert(D >= 1 && D <= 9);
  bool negative = false;
  std::uint64_t m = 0;
  int b = 0;
  if (!float_parts(x, negative, m, b)) return false;
  std::uint64_t q = 0;  // a zero has D zeros and exponent 0
  int e = 0;
  static constexpr auto kZero = zero_text<D>("E+00");
  if (m == 0 && zero_field(field, w, negative, kZero)) return true;
  if (m != 0) {
    // The first guess of e as in significant_digits; a guess that was off, or a scaled
    // value outside 64 bits, takes the general path.
    const int top = b + static_cast<int>(std::bit_width(m)) - 1;
    e = ((top * 78913) >> 18) + 1;
    if (e >= -22 && e <= 22 && static_cast<double>(x) >= kPow10Double[e + 22]) ++e;
    if (!round_significant(m, b, D, e, q)) return format_expo(field, w, D, static_cast<double>(x));
  }
  // "0.ddddE+xx"; a float's exponent has two digits.
  const auto sign = static_cast<std::size_t>(negative ? 1 : 0);
  std::size_t len = static_cast<std::size_t>(D) + 6 + sign;
  const bool lead_zero = len <= w;
  if (!lead_zero) --len;
  if (len > w) return false;
  const bool blanked = preblank(field, w);
  char* p = field + w - 2;
  std::memcpy(p, kDigitPairs + 2 * (e < 0 ? -e : e), 2);
  *--p = e < 0 ? '-' : '+';
  *--p = 'E';
  put_expo_digits_before<D>(field, p, q, lead_zero, negative, blanked);
  return true;
}

// The first guess of e (0.ddd x 10^e) for a normal float of biased exponent k, as
// significant_digits takes it from the top bit, and the bits of the least float at or above
// the power of ten that moves the guess up by one (none beyond the table's powers). A
// float's magnitude orders as its bits, so one integer compare replaces the double's.
struct ExpoGuess {
  std::uint32_t up_from;
  std::int32_t e;
};

constexpr std::array<ExpoGuess, 255> make_expo_guesses() {
  std::array<ExpoGuess, 255> guesses{};
  for (int k = 1; k < 255; ++k) {
    const int e = (((k - 127) * 78913) >> 18) + 1;
    auto& g = guesses[static_cast<std::size_t>(k)];
    g.e = e;
    g.up_from = 0xffffffffu;
    if (e >= -22 && e <= 22) {
      const double power = kPow10Double[e + 22];
      auto up = std::bit_cast<std::uint32_t>(static_cast<float>(power));  // the nearest float
      if (static_cast<double>(std::bit_cast<float>(up)) < power) ++up;
      g.up_from = up;
    }
  }
  return guesses;
}
constexpr std::array<ExpoGuess, 255> kExpoGuesses = make_expo_guesses();

// "E+ee" / "E-ee" for the exponents -kTailBias to kTailBias, the four last characters of an
// E field (a float's exponent has two digits).
constexpr int kTailBias = 50;
constexpr std::array<std::array<char, 4>, 2 * kTailBias + 1> make_expo_tails() {
  std::array<std::array<char, 4>, 2 * kTailBias + 1> tails{};
  for (int e = -kTailBias; e <= kTailBias; ++e) {
    const int a = e < 0 ? -e : e;
    tails[static_cast<std::size_t>(e + kTailBias)] = {
        'E', e < 0 ? '-' : '+', static_cast<char>('0' + a / 10), static_cast<char>('0' + a % 10)};
  }
  return tails;
}
constexpr auto kExpoTails = make_expo_tails();

// Ew.d of a float; Wide: the field has room for a sign and the 0 before the point and is
// of the widths preblank takes (the caller has checked w).
template <int D, bool Wide = false>
bool expo_float(char* field, std::size_t w, float x) {
  static_assert(D >= 1 && D <= 9);
  const auto bits = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t magnitude = bits & 0x7fffffffu;
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t biased = magnitude >> 23;
  std::uint64_t q = 0;  // a zero has D zeros and exponent 0
  int e = 0;
  if (biased - 1u >= 254u) {  // a zero, a denormal, an infinity or a NaN
    if (magnitude != 0) return expo_float_any<D>(field, w, x);
    static constexpr auto kZero = zero_text<D>("E+00");
    if (zero_field(field, w, negative, kZero)) return true;
  } else {
    const ExpoGuess& guess = kExpoGuesses[biased];
    e = guess.e + (magnitude >= guess.up_from ? 1 : 0);
    const std::uint64_t m = (magnitude & 0x7fffffu) | 0x800000u;
    const int b = static_cast<int>(biased) - 150;
    if (!round_significant(m, b, D, e, q)) return format_expo(field, w, D, static_cast<double>(x));
  }
  // "0.ddddE+xx"
  bool lead_zero = true;
  bool blanked = true;
  if constexpr (Wide) {
    preblank(field, w);
  } else {
    std::size_t len = static_cast<std::size_t>(D) + 6 + (negative ? 1 : 0);
    lead_zero = len <= w;
    if (!lead_zero) --len;
    if (len > w) return false;
    blanked = preblank(field, w);
  }
  char* p = field + w - 4;
  std::memcpy(p, kExpoTails[static_cast<std::size_t>(e + kTailBias)].data(), 4);
  put_expo_digits_before<D>(field, p, q, lead_zero, negative, blanked);
  return true;
}

template <bool (*Format)(char*, std::size_t, float)>
void float_fields(char* f, std::size_t w, std::span<const float> xs) {
  for (const float x : xs) {
    if (!Format(f, w, x)) fill_stars(f, w);
    f += w;
  }
}

// The F or E fields of width w with d decimals for the floats xs, side by side from f.
void format_floats(bool fixed, std::size_t w, int d, char* f, std::span<const float> xs) {
  if (fixed) {
    // As for E fields below: "-0." and the decimals fit, the width is one preblank takes.
    const bool wide = w >= static_cast<std::size_t>(d) + 3 && w >= 8 && w <= 16;
    switch (d) {
      case 0: return float_fields<fixed_float<0>>(f, w, xs);
      case 1:
        return wide ? float_fields<fixed_float<1, true>>(f, w, xs)
                    : float_fields<fixed_float<1>>(f, w, xs);
      case 2:
        return wide ? float_fields<fixed_float<2, true>>(f, w, xs)
                    : float_fields<fixed_float<2>>(f, w, xs);
      case 3:
        return wide ? float_fields<fixed_float<3, true>>(f, w, xs)
                    : float_fields<fixed_float<3>>(f, w, xs);
      case 4:
        return wide ? float_fields<fixed_float<4, true>>(f, w, xs)
                    : float_fields<fixed_float<4>>(f, w, xs);
      case 5:
        return wide ? float_fields<fixed_float<5, true>>(f, w, xs)
                    : float_fields<fixed_float<5>>(f, w, xs);
      default: break;
    }
  } else {
    // Fields with room for the sign and the 0 before the point, of the widths that
    // preblank takes, need no width checks per value.
    const bool wide = w >= static_cast<std::size_t>(d) + 7 && w >= 8 && w <= 16;
    switch (d) {
      case 3:
        return wide ? float_fields<expo_float<3, true>>(f, w, xs)
                    : float_fields<expo_float<3>>(f, w, xs);
      case 4:
        return wide ? float_fields<expo_float<4, true>>(f, w, xs)
                    : float_fields<expo_float<4>>(f, w, xs);
      case 5:
        return wide ? float_fields<expo_float<5, true>>(f, w, xs)
                    : float_fields<expo_float<5>>(f, w, xs);
      default: break;
    }
  }
  for (const float x : xs) {
    if (!(fixed ? format_fixed(f, w, d, x) : format_expo(f, w, d, x))) fill_stars(f, w);
    f += w;
  }
}

}  // namespace

namespace {

// The characters of the lines being formatted. Unlike std::string::resize it leaves new
// room unwritten: every field writes all of its columns, so blank-filling them first
// would be a second pass over each field.
class LineChars {
 public:
  LineChars() { grow(256); }
  char* data() { return data_.get(); }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {data_.get(), size_}; }
  void clear() { size_ = 0; }

  // Grows the line to end characters; those after the old end and before from become
  // blanks, the rest is left for the caller to write.
  void extend(std::size_t from, std::size_t end) {
    if (end > capacity_) grow(end);
    if (from > size_) put_blanks(data_.get() + size_, from - size_);
    size_ = end;
  }

  void push_back(char c) {
    if (size_ == capacity_) grow(size_ + 1);
    data_[size_++] = c;
  }

 private:
  void grow(std::size_t need) {
    const std::size_t capacity = std::max(need, 2 * capacity_);
    auto data = std::make_unique<char[]>(capacity);
    if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Reused by every line so that writing allocates nothing once it has grown.
thread_local LineChars line_chars;

}  // namespace

// Runs a layout over the items, appending lines to out.
class LayoutRunner {
 public:
  LayoutRunner(const Layout& layout, LineChars& out, std::span<const LayoutItem> items)
      : layout_(layout), out_(out), line_start_(out.size()), values_(items) {}

  void run() {
    const std::vector<Op>& ops = layout_.ops_;
    std::size_t start = 0;
    for (;;) {
      for (std::size_t k = start; k < ops.size(); ++k) {
        const Op& op = ops[k];
        switch (op.kind) {
          case Kind::literal:
            std::memcpy(slot(op.len), layout_.literals_.data() + op.begin, op.len);
            break;
          case Kind::skip_right: column_ += op.w; break;
          case Kind::skip_left: column_ = column_ > op.w ? column_ - op.w : 0; break;
          case Kind::tab_to: column_ = op.w - 1u; break;
          case Kind::line_end:
            for (std::uint32_t r = 0; r < op.count; ++r) end_line();
            break;
          default:
            for (std::uint32_t r = 0; r < op.count;) {
              if (!values_.has_value()) return end_line();
              if (std::int64_t i = 0; op.kind == Kind::int_field && values_.next_int(i)) {
                format_int(slot(op.w), op.w, op.d, i);  // without a Value
                ++r;
                continue;
              }
              if (op.kind == Kind::fixed || op.kind == Kind::expo) {
                // Reals through F and E fields, the bulk of the tables, go without a
                // Value each: a span of floats through a repeated field in one go.
                const std::span<const float> run = values_.float_run();
                if (!run.empty()) {
                  const std::size_t n = std::min<std::size_t>(run.size(), op.count - r);
                  reals(op, run.first(n));
                  values_.skip(n);
                  r += static_cast<std::uint32_t>(n);
                  continue;
                }
                double x = 0;
                if (bool single = false; values_.next_real(x, single)) {
                  real_field(op, x, single);
                  ++r;
                  continue;
                }
              }
              field(op, values_.next());
              ++r;
            }
        }
      }
      if (!values_.has_value()) return end_line();
      if (!layout_.reversion_has_value_) {
        bad_layout(layout_.source_, "values remain but the layout has no field left for them");
      }
      end_line();
      start = layout_.reversion_;
    }
  }

 private:
  // The n characters at the current column, for the caller to write all of them; later
  // characters of the line are overwritten, a gap left by positioning becomes blanks.
  char* slot(std::size_t n) {
    const std::size_t start = line_start_ + column_;
    if (start + n > out_.size()) out_.extend(start, start + n);
    column_ += n;
    return out_.data() + start;
  }

  void end_line() {
    out_.push_back('\n');
    line_start_ = out_.size();
    column_ = 0;
  }

  [[noreturn]] void mismatch(const Value& v, const char* field_kind) const {
    bad_layout(layout_.source_, "value " + std::to_string(values_.taken()) + " is " +
                                    type_name(v.type) + ", given to " + field_kind);
  }

  static double real_of(const Value& v) {
    return v.type == Value::Type::integer ? static_cast<double>(v.i) : v.r;
  }

  void field(const Op& op, const Value& v) {
    const std::size_t w = op.w;
    const int d = op.d;
    switch (op.kind) {
      case Kind::int_field:
        if (v.type != Value::Type::integer) mismatch(v, "an I field");
        format_int(slot(w), w, op.d, v.i);
        return;
      case Kind::fixed:
      case Kind::expo: {
        if (v.type == Value::Type::text)
          mismatch(v, op.kind == Kind::fixed ? "an F field" : "an E field");
        char* f = slot(w);
        const bool ok = op.kind == Kind::fixed ? format_fixed(f, w, d, real_of(v))
                                               : format_expo(f, w, d, real_of(v));
        if (!ok) fill_stars(f, w);
        return;
      }
      case Kind::general:
        if (v.type == Value::Type::integer) return format_int(slot(w), w, 1, v.i);
        if (v.type == Value::Type::text) return text_field(w, v.t);
        if (char* f = slot(w); !format_general(f, w, d, v.r, v.single)) fill_stars(f, w);
        return;
      case Kind::text_field:
        if (v.type != Value::Type::text) mismatch(v, "an A field");
        return text_field(w, v.t);
      default:  // Kind::text_own
        if (v.type != Value::Type::text) mismatch(v, "an A field");
        if (!v.t.empty()) std::memcpy(slot(v.t.size()), v.t.data(), v.t.size());
    }
  }

  // The field of op, F or E, for x; single tells that x holds a float.
  void real_field(const Op& op, double x, bool single) {
    if (single) {
      const auto xf = static_cast<float>(x);  // exact: x is the float's own double
      return format_floats(op.kind == Kind::fixed, op.w, op.d, slot(op.w),
                           std::span<const float>(&xf, 1));
    }
    const std::size_t w = op.w;
    char* f = slot(w);
    const bool ok =
        op.kind == Kind::fixed ? format_fixed(f, w, op.d, x) : format_expo(f, w, op.d, x);
    if (!ok) fill_stars(f, w);
  }

  // The fields of op, F or E, for the floats xs one after another.
  void reals(const Op& op, std::span<const float> xs) {
    format_floats(op.kind == Kind::fixed, op.w, op.d, slot(op.w * xs.size()), xs);
  }

  void text_field(std::size_t w, std::string_view t) {
    char* f = slot(w);
    if (t.size() >= w) {
      std::memcpy(f, t.data(), w);
    } else {
      put_blanks(f, w - t.size());
      if (!t.empty()) std::memcpy(f + (w - t.size()), t.data(), t.size());
    }
  }

  const Layout& layout_;
  LineChars& out_;
  std::size_t line_start_;
  std::size_t column_ = 0;  // 0-based column of the next character
  ValueCursor values_;
};

Layout::Layout(std::string_view text) : source_(text) {
  Parser parser(text, literals_);
  reversion_ = parser.parse(ops_);
  reversion_has_value_ = std::any_of(ops_.begin() + static_cast<std::ptrdiff_t>(reversion_),
                                     ops_.end(), [](const Op& op) { return op.takes_value(); });
}

Layout::~Layout() = default;
Layout::Layout(const Layout&) = default;
Layout::Layout(Layout&&) noexcept = default;
Layout& Layout::operator=(const Layout&) = default;
Layout& Layout::operator=(Layout&&) noexcept = default;

void Layout::format(std::string& out, std::span<const LayoutItem> items) const {
  line_chars.clear();
  LayoutRunner(*this, line_chars, items).run();
  out.append(line_chars.view());
}

void write_layout(OutputFile& out, const Layout& layout, std::span<const LayoutItem> items) {
  line_chars.clear();
  LayoutRunner(layout, line_chars, items).run();
  out.write(line_chars.view());
}

namespace {
// The free-format lines' own buffer.
thread_local std::string line_buffer;
}  // namespace

namespace {

void append_free(std::string& out, std::span<const LayoutItem> items) {
  ValueCursor values(items);
  char buf[64];
  while (values.has_value()) {
    const Value v = values.next();
    out.push_back(' ');
    if (v.type == Value::Type::text) {
      out.append(v.t);
      continue;
    }
    char* end = v.type == Value::Type::integer ? std::to_chars(buf, buf + sizeof buf, v.i).ptr
                : v.single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v.r)).ptr
                           : std::to_chars(buf, buf + sizeof buf, v.r).ptr;
    out.append(buf, end);
  }
  out.push_back('\n');
}

}  // namespace

void write_free(OutputFile& out, std::span<const LayoutItem> items) {
  line_buffer.clear();
  append_free(line_buffer, items);
  out.write(line_buffer);
}

std::string format_free(std::span<const LayoutItem> items) {
  std::string s;
  append_free(s, items);
  return s;
}

}  // namespace vorn
