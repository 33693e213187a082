#pragma once

// Binary, octal and hexadecimal digit texts to integers and back. The readers
// follow a fixed sequence of real operations and truncations, which decides
// their results for long texts and foreign bytes; the writers give upper-case
// digits without leading zeros, and zero as the empty text.

#include <cstdint>

#include "core/text.h"

namespace vantrel {

int32_t binaryTextToInt(std::string_view t);
int32_t octalTextToInt(std::string_view t);
int32_t hexTextToInt(std::string_view t);

// A value below zero is written as the two's complement of its low 32 bits,
// as programmers' calculators show negatives; it reads back to the same 32-bit
// value. Low 32 bits of zero (the -2^63 of a division by zero) give the empty text.
Text intToBinaryText(int32_t a);
Text longToOctalText(int64_t a);
Text longToHexText(int64_t a);

Text stripLeadingZeros(std::string_view t);

}  // namespace vantrel
