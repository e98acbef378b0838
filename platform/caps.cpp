/*
 * Turns the ASCII capitals among the first n bytes to lower case, in place.
 */
#include "platform/fixed_text.hpp"

namespace vorn {

void caps(char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') text[i] = static_cast<char>(c - 'A' + 'a');
  }
}

}  // namespace vorn
