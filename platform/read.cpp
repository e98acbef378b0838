#include "platform/read.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "platform/fatal.hpp"

namespace vorn {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_free_item(char c) { return is_blank(c) || c == ',' || c == '/'; }
bool is_quote(char c) { return c == '\'' || c == '"'; }

// Integer of [sign] digits, blanks dropped when drop_blanks; an empty text is empty_ok.
bool convert_int(std::string_view text, bool drop_blanks, std::int32_t& out) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto skip = [&] {
    if (drop_blanks) {
      while (i < n && text[i] == ' ') ++i;
    }
  };
  skip();
  if (i == n) {
    if (!drop_blanks) return false;
    out = 0;  // a blank fixed field
    return true;
  }
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  const std::int64_t limit =
      std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
  std::int64_t value = 0;
  bool any_digit = false;
  for (; i < n; ++i) {
    char c = text[i];
    if (drop_blanks && c == ' ') continue;
    if (!is_digit(c)) return false;
    value = value * 10 + (c - '0');
    if (value > limit) return false;
    any_digit = true;
  }
  if (!any_digit) return false;
  out = static_cast<std::int32_t>(negative ? -value : value);
  return true;
}

// Real of [sign] mantissa [exponent]. The significant digits are gathered into a short
// decimal "digits e exponent" text that std::from_chars rounds correctly; the implied
// decimals of a fixed field written with neither a point nor an exponent go into that
// exponent, so no floating operation is done here at all.
bool convert_real(std::string_view text, bool drop_blanks, int implied_decimals, double& out) {
  // More digits than a double can ever need to round correctly; the rest only matter as
  // "something nonzero follows", kept as one sticky digit.
  constexpr std::size_t kMaxDigits = 800;
  constexpr std::int64_t kMaxExponent = 1'000'000'000;
  char buf[kMaxDigits + 32];
  char* const digits = buf + 1;  // buf[0] holds the sign when there is one
  std::size_t stored = 0;
  bool sticky = false;
  std::int64_t exponent = 0;  // value = digits * 10^exponent

  std::size_t i = 0;
  const std::size_t n = text.size();
  auto skip = [&] {
    if (drop_blanks) {
      while (i < n && text[i] == ' ') ++i;
    }
  };

  skip();
  if (i == n) {
    if (!drop_blanks) return false;
    out = 0.0;  // a blank fixed field
    return true;
  }
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  bool any_digit = false;
  bool point = false;
  for (;;) {
    skip();
    if (i == n) break;
    char c = text[i];
    if (is_digit(c)) {
      any_digit = true;
      if (point) --exponent;
      if (c != '0' || stored > 0) {
        if (stored < kMaxDigits) {
          digits[stored++] = c;
        } else {
          ++exponent;
          if (c != '0') sticky = true;
        }
      }
      ++i;
    } else if (c == '.' && !point) {
      point = true;
      ++i;
    } else {
      break;
    }
  }
  if (!any_digit) return false;

  if (i < n) {
    char c = text[i];
    bool letter = c == 'e' || c == 'E' || c == 'd' || c == 'D';
    if (!letter && c != '+' && c != '-') return false;
    if (letter) {
      ++i;
      skip();
    }
    bool exp_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      exp_negative = text[i] == '-';
      ++i;
    }
    std::int64_t exp_value = 0;
    bool exp_digit = false;
    for (; i < n; ++i) {
      char d = text[i];
      if (drop_blanks && d == ' ') continue;
      if (!is_digit(d)) return false;
      exp_digit = true;
      if (exp_value < kMaxExponent) exp_value = exp_value * 10 + (d - '0');
    }
    if (!exp_digit) return false;
    exponent += exp_negative ? -exp_value : exp_value;
  }
  // A field written without a decimal point takes the implied decimals of its layout,
  // with or without an exponent ("15e1" in F8.2 is 0.15e1), as the fixed formats of the
  // input files have always been read.
  if (!point) exponent -= implied_decimals;

  if (stored == 0) {
    out = negative ? -0.0 : 0.0;
    return true;
  }
  // Power of ten of the leading digit: below 0 the value is under 1, so a range error
  // from from_chars can only be an underflow.
  const std::int64_t magnitude = static_cast<std::int64_t>(stored) - 1 + exponent;
  if (sticky) {
    digits[stored++] = '1';
    --exponent;
  }
  char* end = digits + stored;
  *end++ = 'e';
  end = std::to_chars(end, buf + sizeof buf, exponent).ptr;
  char* begin = digits;
  if (negative) *--begin = '-';

  double value = 0.0;
  auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::scientific);
  if (ec == std::errc::result_out_of_range) {
    if (magnitude >= 0) return false;
    value = negative ? -0.0 : 0.0;
  } else if (ec != std::errc() || ptr != end) {
    return false;
  }
  out = value;
  return true;
}

std::string fixed_error_message(const InputFile& f, int line, int col, int width,
                                std::string_view what, std::string_view found) {
  std::string message = at_columns(f, line, col, width) + ": expected ";
  message += what;
  message += ", found \"";
  message += found;
  message += '"';
  return message;
}

// The text of a quoted item without its quotes, a doubled quote read as one.
std::string unquote(std::string_view item) {
  const char quote = item.front();
  std::string_view body = item.substr(1);
  if (!body.empty() && body.back() == quote) body.remove_suffix(1);
  std::string text;
  text.reserve(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    text += body[i];
    if (body[i] == quote && i + 1 < body.size() && body[i + 1] == quote) ++i;
  }
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Conversions

bool parse_free_int(std::string_view item, std::int32_t& out) {
  return convert_int(item, false, out);
}

bool parse_free_real(std::string_view item, double& out) {
  return convert_real(item, false, 0, out);
}

bool parse_fixed_int(std::string_view field, std::int32_t& out) {
  return convert_int(field, true, out);
}

bool parse_fixed_real(std::string_view field, int decimals, double& out) {
  return convert_real(field, true, decimals, out);
}

bool to_real(double v, float& out) {
  // Halfway between FLT_MAX and the next power of two: from there on, rounding to float
  // overflows. isnan first: an ordered comparison with a NaN would raise "invalid".
  constexpr double kFirstOverflow = 0x1.ffffffp127;
  if (std::isnan(v) || std::fabs(v) >= kFirstOverflow) return false;
  out = static_cast<float>(v);
  return true;
}

std::string_view first_free_item(std::string_view rec) {
  std::size_t start = 0;
  while (start < rec.size() && is_blank(rec[start])) ++start;
  std::size_t end = start;
  while (end < rec.size() && !ends_free_item(rec[end])) ++end;
  return rec.substr(start, end - start);
}

namespace {

// The places messages name are built in one string each: start-up builds tens of thousands
// of them for the checks it may have to report, most of them never printed.
void append_number(std::string& text, std::int64_t v) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  text.append(digits, end);
}

void append_named_on(std::string& text, const InputFile& f) {
  if (!f.named_on()) return;
  text += ", named on ";
  text += f.named_on()->file;
  text += " line ";
  append_number(text, f.named_on()->line);
}

std::string named_on_suffix(const InputFile& f) {
  std::string text;
  append_named_on(text, f);
  return text;
}

// "<file> line <n>", the start of each place.
std::string file_line(const InputFile& f, std::int64_t line) {
  std::string text;
  const std::size_t naming = f.named_on() ? f.named_on()->file.size() + 32 : 0;
  text.reserve(f.name().size() + naming + 48);
  text += f.name();
  text += " line ";
  append_number(text, line);
  return text;
}

}  // namespace

std::string read_error_message(const InputFile& f, int line, std::string_view what,
                               std::string_view found) {
  std::string message = at_line(f, line) + ": expected ";
  message += what;
  message += ", found \"";
  message += found;
  message += '"';
  return message;
}

std::string cannot_open_message(const InputFile& f, std::string_view what) {
  // A blank name field gives an empty name: say so rather than print nothing.
  std::string message = (f.name().empty() ? std::string("(blank file name)") : f.name()) +
                        named_on_suffix(f) + ": cannot open file";
  if (!f.open_error().empty()) message += " (" + f.open_error() + ")";
  if (!what.empty()) message += ": expected " + std::string(what);
  return message;
}

std::string end_of_file_message(const InputFile& f, std::string_view what) {
  // What a record holds says little of the file: the missing file is named alone.
  if (f.missing()) return cannot_open_message(f, {});
  std::string message = at_line(f, f.record_count() + 1) + ": expected ";
  message += what;
  message += ", found the end of the file";
  return message;
}

bool skip_blank_records(InputFile& f) {
  std::string_view rec;
  while (f.next(rec)) {
    for (char c : rec) {
      if (!is_blank(c)) {
        f.backspace();
        return true;
      }
    }
  }
  return false;
}

std::string at_line(const InputFile& f, std::int64_t line) {
  std::string text = file_line(f, line);
  append_named_on(text, f);
  return text;
}

std::string at_columns(const InputFile& f, std::int64_t line, int col, int width) {
  std::string text = file_line(f, line);
  text += ", columns ";
  append_number(text, col);
  text += '-';
  append_number(text, static_cast<std::int64_t>(col) + width - 1);
  append_named_on(text, f);
  return text;
}

std::string Place::text() const {
  std::string text = file_ == nullptr ? std::string(text_) : file_line(*file_, line_);
  if (file_ != nullptr && width_ > 0) {
    text += ", columns ";
    append_number(text, col_);
    text += '-';
    append_number(text, static_cast<std::int64_t>(col_) + width_ - 1);
  }
  if (!label_.empty()) {
    text += " (";
    text += label_;
    text += ')';
  }
  if (file_ != nullptr) append_named_on(text, *file_);
  return text;
}

std::string file_label(const InputFile& f) {
  std::string text = f.name();
  append_named_on(text, f);
  return text;
}

NamedOn named_on(const InputFile& naming, std::int64_t line, int col, int width) {
  return NamedOn{naming.name(), static_cast<int>(line),
                 width > 0 ? at_columns(naming, line, col, width) : at_line(naming, line)};
}

InputFile& open_named_file(FileUnits& units, UnitId unit, FixedText<13> name,
                           const InputFile& naming, int line, int col, std::string_view what,
                           bool blank_means_none) {
  caps(name);
  units.close(unit);
  if (name.is_blank()) {
    if (!blank_means_none)
      fatal(at_columns(naming, line, col, 13) + ": expected the name of the " + std::string(what) +
            ", found blanks");
    return units.open_read(unit, std::string_view());
  }
  InputFile& f = units.open_read(unit, name.trimmed(), named_on(naming, line, col, 13));
  if (f.missing())
    fatal(at_columns(naming, line, col, 13) + ": the " + std::string(what) + " \"" + f.name() +
          "\" does not exist" +
          (f.open_error().empty() ? std::string() : " (" + f.open_error() + ")"));
  return f;
}

std::string real_text(float v) {
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, result.ptr);
}

// ---------------------------------------------------------------------------------------
// Free format

FreeRead::FreeRead(InputFile& f, std::string_view what, bool with_status)
    : f_(f), what_(what), with_status_(with_status) {}

bool FreeRead::take_record() {
  std::string_view rec;
  if (!f_.next(rec)) return false;
  rest_ = rec;
  started_ = true;
  return true;
}

void FreeRead::fail(ReadStatus st, std::string_view found) {
  status_ = st;
  null_ = true;
  if (with_status_) return;
  if (st == ReadStatus::end_of_file) fatal(end_of_file_message(f_, what_));
  fatal(read_error_message(f_, f_.line_number(), what_, found));
}

bool FreeRead::next_item(std::string_view& item) {
  null_ = true;
  if (status_ != ReadStatus::ok || slash_) return false;
  if (repeat_ > 0) {
    --repeat_;
    item = repeat_item_;
    null_ = item.empty();
    return true;
  }
  if (!started_ && !take_record()) {
    fail(ReadStatus::end_of_file, {});
    return false;
  }

  // Find where the item starts: record ends count as blanks, a comma right after an item
  // only separates, any other comma stands for a null value.
  for (;;) {
    std::size_t skip = 0;
    while (skip < rest_.size() && is_blank(rest_[skip])) ++skip;
    rest_.remove_prefix(skip);
    if (rest_.empty()) {
      if (!take_record()) {
        fail(ReadStatus::end_of_file, {});
        return false;
      }
      continue;
    }
    if (rest_.front() == ',') {
      rest_.remove_prefix(1);
      if (need_sep_) {
        need_sep_ = false;
        continue;
      }
      item = {};
      return true;  // null value
    }
    if (rest_.front() == '/') {
      slash_ = true;
      rest_ = {};
      return false;
    }
    break;
  }
  need_sep_ = true;

  // A repeat count: r*value or r* (r null values).
  std::int32_t count = 1;
  std::size_t digits = 0;
  while (digits < rest_.size() && is_digit(rest_[digits])) ++digits;
  if (digits > 0 && digits < rest_.size() && rest_[digits] == '*') {
    std::string_view count_text = rest_.substr(0, digits);
    if (!parse_free_int(count_text, count) || count < 1) {
      std::size_t end = digits;
      while (end < rest_.size() && !ends_free_item(rest_[end])) ++end;
      fail(ReadStatus::error, rest_.substr(0, end));
      return false;
    }
    rest_.remove_prefix(digits + 1);
    if (rest_.empty() || ends_free_item(rest_.front())) {
      repeat_item_ = {};
      repeat_ = count - 1;
      item = {};
      return true;
    }
  }

  std::size_t end = 0;
  if (is_quote(rest_.front())) {
    // A quoted text runs to its closing quote (a doubled quote stays inside); an unclosed
    // one runs to the end of the record.
    const char quote = rest_.front();
    end = 1;
    while (end < rest_.size()) {
      if (rest_[end] == quote) {
        if (end + 1 < rest_.size() && rest_[end + 1] == quote) {
          end += 2;
          continue;
        }
        ++end;
        break;
      }
      ++end;
    }
    if (end < rest_.size() && !ends_free_item(rest_[end])) {
      std::size_t bad = end;
      while (bad < rest_.size() && !ends_free_item(rest_[bad])) ++bad;
      fail(ReadStatus::error, rest_.substr(0, bad));
      return false;
    }
  } else {
    while (end < rest_.size() && !ends_free_item(rest_[end])) ++end;
  }
  item = rest_.substr(0, end);
  rest_.remove_prefix(end);
  if (count > 1) {
    repeat_item_ = item;
    repeat_ = count - 1;
  }
  null_ = false;
  return true;
}

template <class T, class Parse>
FreeRead& FreeRead::take(T& v, Parse parse) {
  std::string_view item;
  if (!next_item(item) || null_) return *this;
  T parsed{};
  if (!parse(item, parsed)) {
    fail(ReadStatus::error, item);
    return *this;
  }
  v = parsed;
  return *this;
}

FreeRead& FreeRead::value(std::int32_t& v) { return take(v, parse_free_int); }

FreeRead& FreeRead::value(float& v) {
  return take(v, [](std::string_view item, float& out) {
    double parsed = 0.0;
    return parse_free_real(item, parsed) && to_real(parsed, out);
  });
}

FreeRead& FreeRead::value(double& v) { return take(v, parse_free_real); }

FreeRead& FreeRead::value(std::string& v) {
  std::string_view item;
  if (!next_item(item) || null_) return *this;
  if (is_quote(item.front())) {
    v = unquote(item);
  } else {
    v.assign(item);
  }
  return *this;
}

ReadStatus FreeRead::finish() {
  if (status_ == ReadStatus::ok && !started_ && !take_record()) {
    fail(ReadStatus::end_of_file, {});
  }
  rest_ = {};
  repeat_ = 0;
  return status_;
}

void read_value(InputFile& f, std::int32_t& v, std::string_view what) {
  FreeRead(f, what).value(v).finish();
}

void read_value(InputFile& f, float& v, std::string_view what) {
  FreeRead(f, what).value(v).finish();
}

void read_value(InputFile& f, double& v, std::string_view what) {
  FreeRead(f, what).value(v).finish();
}

ReadStatus read_value_status(InputFile& f, std::int32_t& v) {
  return FreeRead(f, {}, true).value(v).finish();
}

ReadStatus read_value_status(InputFile& f, float& v) {
  return FreeRead(f, {}, true).value(v).finish();
}

ReadStatus read_value_status(InputFile& f, double& v) {
  return FreeRead(f, {}, true).value(v).finish();
}

void skip_record(InputFile& f, std::string_view what) {
  std::string_view rec;
  if (!f.next(rec)) fatal(end_of_file_message(f, what));
}

ReadStatus skip_record_status(InputFile& f) {
  std::string_view rec;
  return f.next(rec) ? ReadStatus::ok : ReadStatus::end_of_file;
}

std::string_view read_record(InputFile& f, std::string_view what) {
  std::string_view rec;
  if (!f.next(rec)) fatal(end_of_file_message(f, what));
  return rec;
}

ReadStatus read_record_status(InputFile& f, std::string_view& rec) {
  return f.next(rec) ? ReadStatus::ok : ReadStatus::end_of_file;
}

// ---------------------------------------------------------------------------------------
// Fixed columns

std::string_view FixedRecord::field(int col, int width) const {
  if (col < 1) {
    width += col - 1;
    col = 1;
  }
  if (width <= 0) return {};
  const std::size_t start = static_cast<std::size_t>(col - 1);
  if (start >= rec_.size()) return {};
  return rec_.substr(start, static_cast<std::size_t>(width));
}

bool FixedRecord::try_int_field(int col, int width, std::int32_t& out) const {
  return parse_fixed_int(field(col, width), out);
}

bool FixedRecord::try_real_field(int col, int width, int decimals, float& out) const {
  double parsed = 0.0;
  float narrowed = 0.0f;
  if (!parse_fixed_real(field(col, width), decimals, parsed) || !to_real(parsed, narrowed)) {
    return false;
  }
  out = narrowed;
  return true;
}

std::int32_t FixedRecord::int_field(int col, int width, std::string_view what) const {
  std::int32_t value = 0;
  if (!try_int_field(col, width, value)) {
    fatal(fixed_error_message(*f_, line_, col, width, what, field(col, width)));
  }
  return value;
}

float FixedRecord::real_field(int col, int width, int decimals, std::string_view what) const {
  float value = 0.0f;
  if (!try_real_field(col, width, decimals, value)) {
    fatal(fixed_error_message(*f_, line_, col, width, what, field(col, width)));
  }
  return value;
}

}  // namespace vorn
