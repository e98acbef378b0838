#pragma once
// Fixed-format output lines in the field notation of the output tables:
//   Iw  Iw.m  Fw.d  Ew.d  Gw.d  Aw  A  nX  Tn TLn TRn  /  'text' "text"  0P,
//   repeat counts 8F10.3, parenthesized groups 18(E11.5,1X).
// A layout is parsed once (keep it in a static const) and reused for every line.
// Writing follows the rules of the tables: right-aligned numbers with a minus sign for a
// negative value; the 0 before the decimal point only where the field has room; w
// asterisks when a value does not fit; Aw prints the leftmost w characters of a longer
// text and right-aligns a shorter one; Tn and nX only position (blanks appear only
// before later characters); writing stops at the first value field with no value left;
// when values remain at the end of the layout a new line starts at the last
// parenthesized group (with its count), or at the beginning when there is none.
// A value of the wrong kind for its field (a real for I, a text for F, a number for A)
// is a programming error (std::logic_error); an integer given to F or E is printed as
// the same real, and G prints an integer as Iw and a text as Aw.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.hpp"
#include "platform/fixed_text.hpp"

namespace vorn {

// One value handed to a layout: a number, a text, or a run of numbers or texts.
struct LayoutItem {
  enum class Kind : std::uint8_t {
    int_value,
    real_value,   // a double
    float_value,  // a float, kept as its exact double in r
    text,
    int_span,
    float_span,
    double_span,
    text_span
  };
  Kind kind;
  std::int64_t i = 0;
  double r = 0;
  std::string_view t;
  const void* p = nullptr;
  std::size_t n = 0;       // span length
  std::size_t stride = 0;  // bytes between texts of a text span

  LayoutItem(int v) : kind(Kind::int_value), i(v) {}        // NOLINT
  LayoutItem(long v) : kind(Kind::int_value), i(v) {}       // NOLINT
  LayoutItem(long long v) : kind(Kind::int_value), i(v) {}  // NOLINT
  LayoutItem(unsigned v) : kind(Kind::int_value), i(v) {}   // NOLINT
  LayoutItem(unsigned long v)                               // NOLINT
      : kind(Kind::int_value), i(static_cast<std::int64_t>(v)) {}
  LayoutItem(unsigned long long v)  // NOLINT
      : kind(Kind::int_value), i(static_cast<std::int64_t>(v)) {}
  LayoutItem(float v) : kind(Kind::float_value), r(v) {}        // NOLINT
  LayoutItem(double v) : kind(Kind::real_value), r(v) {}        // NOLINT
  LayoutItem(std::string_view v) : kind(Kind::text), t(v) {}    // NOLINT
  LayoutItem(const char* v) : kind(Kind::text), t(v) {}         // NOLINT
  LayoutItem(const std::string& v) : kind(Kind::text), t(v) {}  // NOLINT
  template <std::size_t N>
  LayoutItem(const FixedText<N>& v) : kind(Kind::text), t(v.view()) {}  // NOLINT
  LayoutItem(std::span<const std::int32_t> v)                           // NOLINT
      : kind(Kind::int_span), p(v.data()), n(v.size()) {}
  LayoutItem(std::span<const float> v)  // NOLINT
      : kind(Kind::float_span), p(v.data()), n(v.size()) {}
  LayoutItem(std::span<const double> v)  // NOLINT
      : kind(Kind::double_span), p(v.data()), n(v.size()) {}
  // Each text of a text span is its N characters, trailing blanks included; i holds N.
  template <std::size_t N>
  LayoutItem(std::span<const FixedText<N>> v)  // NOLINT
      : kind(Kind::text_span),
        i(static_cast<std::int64_t>(N)),
        p(v.data()),
        n(v.size()),
        stride(sizeof(FixedText<N>)) {}
  template <std::size_t N>
  LayoutItem(std::span<FixedText<N>> v)  // NOLINT
      : LayoutItem(std::span<const FixedText<N>>(v)) {}
};

class Layout {
 public:
  // Parses a layout such as "(I5,13F7.2,2F5.2,1X,4F8.2)"; the outer parentheses may be
  // left out. A malformed layout is a programming error (std::logic_error).
  explicit Layout(std::string_view text);
  ~Layout();
  Layout(const Layout&);
  Layout(Layout&&) noexcept;
  Layout& operator=(const Layout&);
  Layout& operator=(Layout&&) noexcept;

  // Formats the items into lines appended to out, each line ended by '\n'.
  void format(std::string& out, std::span<const LayoutItem> items) const;

  // The layout as it was given, for messages.
  const std::string& text() const { return source_; }

  struct Op;  // parsed descriptor (defined in layout.cpp)

 private:
  std::vector<Op> ops_;               // groups and their repeat counts unrolled
  std::string literals_;              // quoted texts, referenced by the ops
  std::string source_;                // the layout as given
  std::size_t reversion_ = 0;         // op index where a reversion resumes
  bool reversion_has_value_ = false;  // a value field follows reversion_
  friend class LayoutRunner;
};

// Writes the items through layout to an output file.
void write_layout(OutputFile& out, const Layout& layout, std::span<const LayoutItem> items);

template <class... Args>
void write_fmt(OutputFile& out, const Layout& layout, const Args&... args) {
  const LayoutItem items[] = {LayoutItem(args)..., LayoutItem(0)};
  write_layout(out, layout, std::span<const LayoutItem>(items, sizeof...(Args)));
}

// Formats into a string (for tests and for texts assembled before writing).
template <class... Args>
std::string format_fmt(const Layout& layout, const Args&... args) {
  const LayoutItem items[] = {LayoutItem(args)..., LayoutItem(0)};
  std::string s;
  layout.format(s, std::span<const LayoutItem>(items, sizeof...(Args)));
  return s;
}

// Free-format line: one blank, then the items separated by blanks (integers plainly,
// reals in their shortest exact form, texts as they are); no items gives an empty line.
void write_free(OutputFile& out, std::span<const LayoutItem> items);
template <class... Args>
void write_free_line(OutputFile& out, const Args&... args) {
  const LayoutItem items[] = {LayoutItem(args)..., LayoutItem(0)};
  write_free(out, std::span<const LayoutItem>(items, sizeof...(Args)));
}
// The free-format line, '\n' included.
std::string format_free(std::span<const LayoutItem> items);

}  // namespace vorn
