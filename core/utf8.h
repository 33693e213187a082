#pragma once

#include <cstddef>
#include <string_view>

namespace vantrel {

// Length of the UTF-8 sequence that starts s (non-empty), or 1 where s does
// not start a well-formed one, so that the byte is replaced alone.
inline size_t utf8SequenceLength(std::string_view s) {
  const auto b = static_cast<unsigned char>(s.front());
  size_t n = 1;
  if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
  } else if (b >= 0xE0 && b < 0xF0) {
    n = 3;
  } else if (b >= 0xC2 && b < 0xE0) {
    n = 2;
  }
  if (n > s.size())
    return 1;
  for (size_t i = 1; i < n; ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
      return 1;
  }
  return n;
}

}  // namespace vantrel
