#pragma once

// What a Chinese voice that cannot read numbers by itself is given to say for
// each phrase of the calculator. The phrase itself never changes; only the
// text handed to the voice does.

#include <string>
#include <string_view>

#include "core/keys.h"
#include "speech/reading/number_reading.h"

namespace vantrel::reading {

// utf8 is a phrase of the calculator, radix the one it is in. A digit or
// letter key's phrase becomes the digit's word or the letter's name (in every
// radix); "等于" followed by a number becomes "等于" and the number's words;
// every other phrase, a result that is not a number included, stays as it is.
// In binary, octal and hexadecimal "等于" alone is a zero result: "等于零".
std::string readPhrase(std::string_view utf8, Radix radix, const LetterForm& letters);
// The same with letter names a space apart.
std::string readPhrase(std::string_view utf8, Radix radix, const LetterNames& letters);

// As readPhrase, for a voice that says one digit or letter right by itself
// but reads a run of digits as a quantity: only a result ("等于" followed by
// a number, or by nothing outside decimal) changes.
std::string readResult(std::string_view utf8, Radix radix, const LetterForm& letters);

}  // namespace vantrel::reading
