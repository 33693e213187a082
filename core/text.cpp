/*
 * Byte-wise operations on GBK byte strings. They take 1-based byte positions and convert them to
 * 0-based offsets; a count or start out of range gives the empty text or is clamped. `findText`
 * steps from character to character, using `isLeadByte` to skip a two-byte character's second
 * byte, and tests each candidate with `matchesAt`.
 */
#include "core/text.h"

#include <algorithm>

namespace vantrel {
namespace {

// Any byte 0x80 or above counts as the first of two bytes; the byte after it is not checked.
bool isLeadByte(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

char foldAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The caller must ensure `offset + s.size() <= t.size()`; `findText` checks this before each call.
bool matchesAt(std::string_view t, size_t offset, std::string_view s, bool ignoreCase) {
  for (size_t k = 0; k < s.size(); ++k) {
    const char a = t[offset + k];
    const char b = s[k];
    if (ignoreCase ? foldAsciiLetter(a) != foldAsciiLetter(b) : a != b)
      return false;
  }
  return true;
}

}  // namespace

int charCode(std::string_view t) {
  return t.empty() ? 0 : static_cast<int8_t>(t.front());
}

Text charFromCode(int c) {
  // Only the low 8 bits count: 304 gives "0", and 256 gives the empty text.
  const char byte = static_cast<char>(c & 0xFF);
  return byte == 0 ? Text() : Text(1, byte);
}

int findText(std::string_view t, std::string_view s, int start, bool ignoreCase) {
  // An empty needle matches at the first candidate; the calculator never asks for it.
  size_t offset = start > 1 ? static_cast<size_t>(start - 1) : 0;
  while (offset < t.size()) {
    // Fewer bytes remain than the needle holds, and later candidates only have fewer, so the
    // search stops.
    if (t.size() - offset < s.size())
      return -1;
    // The match is tested before stepping, so a needle that starts with a lead byte is found on a
    // lead byte.
    if (matchesAt(t, offset, s, ignoreCase))
      return static_cast<int>(offset + 1);
    if (isLeadByte(t[offset])) {
      // A lead byte with nothing after it ends the search.
      if (offset + 1 == t.size())
        return -1;
      // This can land on `offset == t.size()`, which ends the loop with -1.
      offset += 2;
    } else {
      offset += 1;
    }
  }
  return -1;
}

int textLength(std::string_view t) {
  return static_cast<int>(t.size());
}

Text textLeft(std::string_view t, int64_t count) {
  if (count <= 0)
    return Text();
  // The size is converted to `int64_t` for `min`, so a count beyond it takes the whole text.
  return Text(t.substr(0, static_cast<size_t>(std::min<int64_t>(count, t.size()))));
}

Text textRight(std::string_view t, int64_t count) {
  if (count <= 0)
    return Text();
  const size_t n = static_cast<size_t>(std::min<int64_t>(count, t.size()));
  return Text(t.substr(t.size() - n));
}

Text textMid(std::string_view t, int64_t start, int64_t count) {
  // A start equal to the size names the last byte; `substr` clips a count that runs past the end.
  if (start < 1 || start > static_cast<int64_t>(t.size()) || count <= 0)
    return Text();
  return Text(t.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

int textCompare(std::string_view a, std::string_view b) {
  // std::string_view compares through char_traits<char>, which orders bytes as unsigned.
  const int c = a.compare(b);
  // Maps any sign `compare` returns to exactly -1, 0 or 1.
  return (c > 0) - (c < 0);
}

Text textJoin(std::initializer_list<std::string_view> parts) {
  // The total is summed first so a single `reserve` covers every append.
  size_t total = 0;
  for (std::string_view p : parts)
    total += p.size();
  Text out;
  out.reserve(total);
  for (std::string_view p : parts)
    out.append(p);
  return out;
}

}  // namespace vantrel
