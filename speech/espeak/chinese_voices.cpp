#include "speech/espeak/chinese_voices.h"

namespace vantrel::espeak {
namespace {

// The Mandarin voice says a lone Latin capital by its English-style name
// (ei, bi, sei, di, ai-f), which no digit sounds like, except E: yì, which
// differs from 一 (yī) by its tone alone. E is said as the pinyin letter e
// instead, the 鹅 (é) of every pinyin chart.
//
// The voice says a run of one capital letter, each alone, as three at most:
// "F F F F F F F F" (FFFFFFFF) is heard as three F's, so 7FFFFFFF would
// sound like 7FFF. A zero-width space after the space between two letters
// stops that folding, and costs nothing in time: each letter is said as it
// would be alone, at the pace of the digit words around it. The space stays
// in front of it for any reader that drops the zero-width space.
constexpr reading::LetterForm kMandarin = {{"A", "B", "C", "D", "鹅", "F"}, " \u200B"};

// The Cantonese voice reads Latin text as English: these words are the
// English letter names, and unlike the letters themselves none turns into
// the article "a" when another letter follows. It says every one of a run of
// the same name.
constexpr reading::LetterForm kCantonese = {{"eh", "bee", "see", "dee", "ee", "ef"}};

// The Cantonese voice that reads Latin text as Jyutping, by the user's choice
// of voice: the letters go to it as they are, and it says every one of a run.
constexpr reading::LetterForm kJyutping = {{"A", "B", "C", "D", "E", "F"}};

struct ChineseVoice {
  std::string_view identifier;
  std::string_view name;
  const reading::LetterForm* letters;
};

constexpr ChineseVoice kChineseVoices[] = {
    {"sit/cmn-Latn-pinyin", "Chinese (Mandarin, latin as Pinyin)", &kMandarin},
    {"sit/yue", "Chinese (Cantonese)", &kCantonese},
    {"sit/yue-Latn-jyutping", "Chinese (Cantonese, latin as Jyutping)", &kJyutping},
};

}  // namespace

const reading::LetterForm* chineseLetterForm(std::string_view identifier) {
  for (const ChineseVoice& v : kChineseVoices) {
    if (v.identifier == identifier)
      return v.letters;
  }
  return nullptr;
}

const reading::LetterForm* chineseLetterFormByName(std::string_view name) {
  for (const ChineseVoice& v : kChineseVoices) {
    if (v.name == name)
      return v.letters;
  }
  return nullptr;
}

}  // namespace vantrel::espeak
