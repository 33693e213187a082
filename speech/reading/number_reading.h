#pragma once

// Numbers as a Chinese listener expects to hear them, written out in Chinese
// characters for a voice that would otherwise say the digits wrongly (or not
// at all: espeak-ng's Mandarin drops a minus sign and a decimal point).
// Texts are UTF-8.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/keys.h"

namespace vantrel::reading {

// What a voice says for the hexadecimal digits A to F, in that order. Each
// must sound unlike every digit's name.
using LetterNames = std::array<std::string_view, 6>;

// How a voice is given the hexadecimal letters: their names, and what goes
// between two names in a row. A space keeps "A B" from being read as one
// English word; a voice that folds a run of one letter said alone into fewer
// ("F F F F F" heard as three F's) needs something between them that it
// does not fold across.
struct LetterForm {
  LetterNames names;
  std::string_view between = " ";
};

// The number words of decimal integer digits (no sign, no leading zeros
// unless the number is zero): 109 一百零九, 100010 十万零一十, 120000000
// 一亿两千万. More than 16 digits are said one by one, as nobody follows a
// count of 万亿 that long.
std::string readDecimalInteger(std::string_view digits);

// The words of a number as the calculator shows it in radix, or nullopt when
// the text is not one, so that the caller keeps it as written. Decimal:
// sign, integer, point, fraction digits one by one, exponent as a power of
// ten, and the texts of the infinities and not-a-number values. The other
// radixes: a sign and digits said one by one, letters by their names; the
// empty text, which is how they show zero, is 零. Full-width digits, signs and
// points count as their ASCII forms.
std::optional<std::string> readNumber(std::string_view text, Radix radix,
                                      const LetterForm& letters);
// The same with letter names a space apart.
std::optional<std::string> readNumber(std::string_view text, Radix radix,
                                      const LetterNames& letters);

// Full-width forms (U+FF01 to U+FF5E) and the minus sign U+2212 become their
// ASCII characters; every other character stays as it is.
std::string foldFullWidth(std::string_view text);

}  // namespace vantrel::reading
