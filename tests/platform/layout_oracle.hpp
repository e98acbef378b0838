#pragma once
// The number fields of the line writer as they were before the float fast paths: the
// exact integer rounding of a double (and the C library's conversion beyond it). Kept
// verbatim as the oracle the faster formatting must match character for character, on
// every float (tests/platform/layout_fields_test.cpp, bench/layout_fields_check.cpp).
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorn::layout_oracle {

constexpr long kMaxDecimals = 255;

inline void fill_stars(char* field, std::size_t w) { std::memset(field, '*', w); }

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
inline void place(char* field, std::size_t w, bool negative, const char* text, std::size_t n) {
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

// Room for the digits of any double in fixed form with up to kMaxDecimals decimals.
constexpr std::size_t kDigitBuffer = 320 + kMaxDecimals + 8;

// Exact decimal rounding in integers: a double is m x 2^b, so round(x x 10^p) is a
// quotient of integers that fit in 128 bits for the values of the tables. This is several
// times faster than std::to_chars with a precision, which remains the path for the rest.
__extension__ typedef unsigned __int128 Wide;

inline int bit_width(Wide v) {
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
inline bool scaled_round_wide(std::uint64_t m, int b, int p, std::uint64_t& q) {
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
[[gnu::noinline]] inline bool format_fixed_long(char* field, std::size_t w, int d, bool negative,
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
inline bool format_fixed(char* field, std::size_t w, int d, double value) {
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
inline int round_significant(double magnitude, int d, char* digits) {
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
[[gnu::noinline]] inline bool significant_digits_retry(std::uint64_t m, int b, int d,
                                                       std::uint64_t& q, int& e) {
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
[[gnu::noinline]] inline bool format_expo_long(char* field, std::size_t w, int d, bool negative,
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
inline bool format_expo(char* field, std::size_t w, int d, double value) {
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

}  // namespace vorn::layout_oracle
