#pragma once

// Which of espeak-ng's voices get the reading front end, and how each says
// the hexadecimal letters. espeak-ng's Mandarin and Cantonese voices read the
// Chinese number words well but not digits: a minus sign and a decimal point
// are silent, 109 comes out as "yi bai jiu", a digit after a letter is lost
// ("A1" is one syllable) and binary digits become a decimal quantity. Hakka
// is left out: it has no readings for Chinese characters at all, so number
// words would only make it worse.

#include <string_view>

#include "speech/reading/number_reading.h"

namespace vantrel::espeak {

// The letter names for the voice with this espeak-ng identifier (e.g.
// "sit/cmn-Latn-pinyin"), or nullptr for a voice that is given every phrase
// as it is.
const reading::LetterNames* chineseLetterNames(std::string_view identifier);

}  // namespace vantrel::espeak
