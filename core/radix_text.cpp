#include "core/radix_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "core/number.h"

namespace vantrel {
namespace {

constexpr std::string_view kHexAlphabet = "0123456789ABCDEF";
constexpr std::array<std::string_view, 6> kLetters = {"A", "B", "C", "D", "E", "F"};

// A single byte read as a decimal number: "0"-"9" give 0-9, every other byte 0.
double decimalDigitValue(char byte) {
  return (byte >= '0' && byte <= '9') ? byte - '0' : 0.0;
}

// Powers of the base from this exponent on are infinite, and an infinite (or
// 0 x infinite) term truncates to -2^63 whatever the sum before it. The leading
// bytes of a longer text therefore leave exactly that value behind, and the
// readers start from it at the first byte whose weight is still finite. This
// keeps a pasted megabyte text as cheap as its last few hundred bytes.
int64_t firstFiniteWeight(double base) {
  int64_t k = 0;
  while (std::isfinite(power(base, static_cast<double>(k))))
    ++k;
  return k;
}

// binaryTextToInt and octalTextToInt: the 32-bit sum of digit x base^weight.
int32_t weightedTextToInt(std::string_view t, double base) {
  static const int64_t kFinite2 = firstFiniteWeight(2.0);
  static const int64_t kFinite8 = firstFiniteWeight(8.0);
  const int64_t finiteFrom = base == 2.0 ? kFinite2 : kFinite8;
  const int64_t n = textLength(t);
  int32_t r = 0;
  int64_t i = 1;
  if (n - 1 >= finiteFrom) {
    i = n - finiteFrom + 1;
    r = low32(std::numeric_limits<int64_t>::min());
  }
  for (; i <= n; ++i) {
    const double v = decimalDigitValue(t[static_cast<size_t>(i - 1)]);
    r = low32(truncToLong(v * power(base, static_cast<double>(n - i)) + r));
  }
  return r;
}

Text reversed(Text s) {
  std::reverse(s.begin(), s.end());
  return s;
}

// Digits of the two's complement of the low 32 bits, for a value below zero.
Text complementText(int64_t a, unsigned bitsPerDigit) {
  uint32_t u = static_cast<uint32_t>(a);
  Text s;
  while (u != 0) {
    s.push_back(kHexAlphabet[u & ((1u << bitsPerDigit) - 1)]);
    u >>= bitsPerDigit;
  }
  return reversed(std::move(s));
}

}  // namespace

int32_t binaryTextToInt(std::string_view t) {
  return weightedTextToInt(t, 2.0);
}

int32_t octalTextToInt(std::string_view t) {
  return weightedTextToInt(t, 8.0);
}

int32_t hexTextToInt(std::string_view t) {
  static const int64_t kFinite16 = firstFiniteWeight(16.0);
  const int64_t n = textLength(t);
  int64_t r = 0;
  int64_t i = 1;
  if (n - 1 >= kFinite16) {
    i = n - kFinite16 + 1;
    r = std::numeric_limits<int64_t>::min();
  }
  for (; i <= n; ++i) {
    const Text byte = textMid(t, i, 1);
    // Not found gives -1, so a foreign byte counts as the digit -2.
    const int p = findText(kHexAlphabet, byte, 1, true);
    const double d = p - 1;
    r = truncToLong(d * power(16.0, static_cast<double>(n - i)) + static_cast<double>(r));
  }
  return low32(r);
}

Text intToBinaryText(int32_t a) {
  if (a < 0)
    return complementText(a, 1);
  Text s;
  while (a > 0) {
    const double m = remainder(a, 2.0);
    s += charFromCode(static_cast<int>(truncToLong(charCode("0") + m)));
    a = low32(truncToLong(a / 2.0));
  }
  return reversed(std::move(s));
}

Text longToOctalText(int64_t a) {
  if (a < 0)
    return complementText(a, 3);
  std::vector<int64_t> digits;
  do {
    const double x = static_cast<double>(a);
    digits.push_back(truncToLong(remainder(x, 8.0)));
    a = truncToLong(x / 8.0);
  } while (a > 7);
  digits.push_back(floorToInt(static_cast<double>(a)));
  Text t;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it)
    t += longToText(*it);
  if (textLeft(t, 1) == "0")
    t = stripLeadingZeros(t);
  return t;
}

Text longToHexText(int64_t a) {
  if (a < 0)
    return complementText(a, 4);
  std::vector<Text> digits;
  auto letter = [](double value) {
    return Text(kLetters[static_cast<size_t>(truncToLong(value - 9.0) - 1)]);
  };
  do {
    const double m = remainder(static_cast<double>(a), 16.0);
    digits.push_back(m < 10 ? numberToText(m) : letter(m));
    a = truncToLong(static_cast<double>(a) / 16.0);
  } while (a > 15);
  digits.push_back(a < 10 ? intToText(floorToInt(static_cast<double>(a)))
                          : letter(static_cast<double>(a)));
  Text t;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it)
    t += *it;
  if (textLeft(t, 1) == "0")
    t = stripLeadingZeros(t);
  return t;
}

Text stripLeadingZeros(std::string_view t) {
  const int64_t n = textLength(t);
  int64_t i = 1;
  while (i <= n && t[static_cast<size_t>(i - 1)] == '0')
    ++i;
  return textRight(t, truncToLong(static_cast<double>(n - i + 1)));
}

}  // namespace vantrel
