#pragma once

// Conversions between texts and numbers, and the few real operations the
// radix conversions are written in. None of them fails: a text that is not a
// number reads as zero or as the number it begins with.

#include <cstdint>

#include "core/text.h"

namespace vantrel {

// Decimal reals with an optional exponent ("e", "E", "d", "D"), after the
// full-width folding; leading white space skipped, trailing bytes ignored.
double textToNumber(std::string_view t);
// Decimal integer in wrapping 32-bit arithmetic; no point, no exponent.
int32_t textToInt(std::string_view t);
// At most 13 significant digits, exponent form outside 1e-4 <= |x| < 1e13,
// "1.#INF" and friends for the non-finite values.
Text numberToText(double x);
Text longToText(int64_t v);
Text intToText(int32_t v);

// Toward zero; out of range, infinite or not-a-number gives -2^63.
int64_t truncToLong(double x);
double power(double base, double exponent);
// fmod: the sign of the dividend, exact.
double remainder(double dividend, double divisor);
// Floor, as the low 32 bits of a long; out of range or not-a-number gives 0.
int32_t floorToInt(double x);

// The low 32 bits of a long, read as a signed 32-bit integer.
inline int32_t low32(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Full-width digits, signs and spaces folded to ASCII, as both readers see them.
Text foldFullWidth(std::string_view t);

}  // namespace vantrel
