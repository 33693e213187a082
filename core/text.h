#pragma once

// Byte-wise text operations. A Text is a GBK byte string: a byte 0x80 or above
// starts a two-byte character. Lengths, counts and positions are bytes, and
// positions are 1-based; out-of-range counts give the empty text, never an error.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vantrel {

using Text = std::string;

// First byte as a signed 8-bit value; 0 for the empty text.
int charCode(std::string_view t);
// The one-byte text holding the low 8 bits of c; 0 gives the empty text.
Text charFromCode(int c);

// 1-based position of s in t, or -1. The search starts at byte start - 1 and
// never begins a candidate on the second byte of a two-byte character.
// ignoreCase folds only the ASCII letters.
int findText(std::string_view t, std::string_view s, int start = 1, bool ignoreCase = false);

int textLength(std::string_view t);
Text textLeft(std::string_view t, int64_t count);
Text textRight(std::string_view t, int64_t count);
Text textMid(std::string_view t, int64_t start, int64_t count);
// Unsigned byte order: -1, 0 or 1.
int textCompare(std::string_view a, std::string_view b);
Text textJoin(std::initializer_list<std::string_view> parts);

template <typename... Parts>
Text textJoin(const Parts&... parts) {
  return textJoin({std::string_view(parts)...});
}

}  // namespace vantrel
