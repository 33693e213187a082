#include "speech/espeak/chinese_voices.h"

namespace vantrel::espeak {
namespace {

// The Mandarin voice says a lone Latin capital by its English-style name
// (ei, bi, sei, di, ai-f), which no digit sounds like, except E: yì, which
// differs from 一 (yī) by its tone alone. E is said as the pinyin letter e
// instead, the 鹅 (é) of every pinyin chart.
constexpr reading::LetterNames kMandarin = {"A", "B", "C", "D", "鹅", "F"};

// The Cantonese voice reads Latin text as English: these words are the
// English letter names, and unlike the letters themselves none turns into
// the article "a" when another letter follows.
constexpr reading::LetterNames kCantonese = {"eh", "bee", "see", "dee", "ee", "ef"};

// The Cantonese voice that reads Latin text as Jyutping, by the user's choice
// of voice: the letters go to it as they are.
constexpr reading::LetterNames kJyutping = {"A", "B", "C", "D", "E", "F"};

struct ChineseVoice {
  std::string_view identifier;
  std::string_view name;
  const reading::LetterNames* letters;
};

constexpr ChineseVoice kChineseVoices[] = {
    {"sit/cmn-Latn-pinyin", "Chinese (Mandarin, latin as Pinyin)", &kMandarin},
    {"sit/yue", "Chinese (Cantonese)", &kCantonese},
    {"sit/yue-Latn-jyutping", "Chinese (Cantonese, latin as Jyutping)", &kJyutping},
};

}  // namespace

const reading::LetterNames* chineseLetterNames(std::string_view identifier) {
  for (const ChineseVoice& v : kChineseVoices) {
    if (v.identifier == identifier)
      return v.letters;
  }
  return nullptr;
}

const reading::LetterNames* chineseLetterNamesByName(std::string_view name) {
  for (const ChineseVoice& v : kChineseVoices) {
    if (v.name == name)
      return v.letters;
  }
  return nullptr;
}

}  // namespace vantrel::espeak
