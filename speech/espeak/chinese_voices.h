#pragma once

// Which of espeak-ng's voices get the reading front end, and how each says
// the hexadecimal letters. espeak-ng's Mandarin and Cantonese voices read the
// Chinese number words well but not digits: a minus sign and a decimal point
// are silent, 109 comes out as "yi bai jiu", a digit after a letter is lost
// ("A1" is one syllable) and binary digits become a decimal quantity. Two
// voices are left out, as number words would only make them worse: Hakka has
// no readings for Chinese characters at all, and "Mandarin, latin as English"
// (sit/cmn) says every Chinese character as its pinyin spelt out in English,
// while it does say the digits themselves in Mandarin.

#include <string_view>

#include "speech/reading/number_reading.h"

namespace vantrel::espeak {

// How the voice with this espeak-ng identifier (e.g. "sit/cmn-Latn-pinyin")
// is given the letters, or nullptr for a voice that is given every phrase as
// it is.
const reading::LetterForm* chineseLetterForm(std::string_view identifier);

// The same by the voice's name (e.g. "Chinese (Mandarin, latin as Pinyin)"),
// as a service that speaks with espeak-ng's voices reports them.
const reading::LetterForm* chineseLetterFormByName(std::string_view name);

}  // namespace vantrel::espeak
