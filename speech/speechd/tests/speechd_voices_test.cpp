/*
 * Checks voicesWithoutVariants case by case on small hand-made lists, comparing only the names it
 * returns and printing each case's label when it fails.
 */
#include "speech/speechd/speechd_voices.h"

#include <gtest/gtest.h>

namespace vantrel::speechd {
namespace {

// Names alone, so a case states the expected order without repeating languages or variants.
std::vector<std::string> names(const std::vector<ServerVoice>& voices) {
  std::vector<std::string> out;
  for (const ServerVoice& v : voices)
    out.push_back(v.name);
  return out;
}

TEST(VoicesWithoutVariants, KeepsOneEntryPerVoiceAndPutsMandarinPinyinFirst) {
  // The cases cover a variant whose voice is absent, a variant field from another module, a
  // duplicate name keeping its first place, and an upper-case tag that still matches
  // cmn-latn-pinyin.
  const struct {
    const char* what;
    // Each entry gives name, language and variant, in the struct's field order.
    std::vector<ServerVoice> listed;
    std::vector<std::string> voices;
  } cases[] = {
      {"variants of espeak-ng's voices go",
       {{"Afrikaans", "af", "none"},
        {"Afrikaans+Adam", "af", "Adam"},
        {"Chinese (Cantonese)", "yue", "none"},
        {"Chinese (Cantonese)+klatt4", "yue", "klatt4"}},
       {"Afrikaans", "Chinese (Cantonese)"}},
      {"a variant goes even when its voice is not listed", {{"Welsh+Alex", "cy", "Alex"}}, {}},
      {"another module's voice that reports a variant stays",
       {{"Kal", "en", "male1"}, {"Leo", "en", ""}},
       {"Kal", "Leo"}},
      {"a name listed twice is one item",
       {{"Kal", "en", "none"}, {"Kal", "en-GB", "none"}},
       {"Kal"}},
      {"Mandarin latin as Pinyin moves before latin as English, whatever the case of the tag",
       {{"Afrikaans", "af", "none"},
        {"Chinese (Mandarin, latin as English)", "cmn", "none"},
        {"Hakka Chinese", "hak", "none"},
        {"Chinese (Mandarin, latin as Pinyin)", "cmn-LATN-PINYIN", "none"}},
       {"Afrikaans", "Chinese (Mandarin, latin as Pinyin)", "Chinese (Mandarin, latin as English)",
        "Hakka Chinese"}},
      {"already in that order",
       {{"Chinese (Mandarin, latin as Pinyin)", "cmn-latn-pinyin", "none"},
        {"Chinese (Mandarin, latin as English)", "cmn", "none"}},
       {"Chinese (Mandarin, latin as Pinyin)", "Chinese (Mandarin, latin as English)"}},
  };
  for (const auto& c : cases) {
    // All cases share one test, so the label is what tells a failing case apart.
    EXPECT_EQ(names(voicesWithoutVariants(c.listed)), c.voices) << c.what;
  }
}

}  // namespace
}  // namespace vantrel::speechd
