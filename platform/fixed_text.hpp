#pragma once
// Fixed-width, blank-padded text as the input files and output tables carry it
// (file names of 13 characters, plant codes of 4, record names of 10).
#include <array>
#include <cstddef>
#include <string_view>

namespace vorn {

template <std::size_t N>
struct FixedText {
  std::array<char, N> chars;

  FixedText() { chars.fill(' '); }
  FixedText(std::string_view s) { assign(s); }  // NOLINT(google-explicit-constructor)

  // Copies the first N characters of s, pads the rest with blanks.
  void assign(std::string_view s) {
    std::size_t n = s.size() < N ? s.size() : N;
    for (std::size_t i = 0; i < n; ++i) chars[i] = s[i];
    for (std::size_t i = n; i < N; ++i) chars[i] = ' ';
  }
  FixedText& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  void blank() { chars.fill(' '); }

  static constexpr std::size_t size() { return N; }
  char* data() { return chars.data(); }
  const char* data() const { return chars.data(); }
  char& operator[](std::size_t i) { return chars[i]; }
  char operator[](std::size_t i) const { return chars[i]; }

  // All N characters, trailing blanks included.
  std::string_view view() const { return std::string_view(chars.data(), N); }
  // The text without its trailing blanks.
  std::string_view trimmed() const {
    std::size_t n = N;
    while (n > 0 && chars[n - 1] == ' ') --n;
    return std::string_view(chars.data(), n);
  }
  bool is_blank() const { return trimmed().empty(); }

  friend bool operator==(const FixedText& a, const FixedText& b) { return a.chars == b.chars; }
  friend bool operator==(const FixedText& a, std::string_view b) { return a.trimmed() == b; }
};

// Lowers A-Z to a-z in place; every other character, blanks included, stays.
void caps(char* text, std::size_t n);
template <std::size_t N>
void caps(FixedText<N>& text) {
  caps(text.data(), N);
}

}  // namespace vorn
