// The Speech Dispatcher engine's own promises, against a private server
// with its espeak-ng module: the voice list a listener walks, the default
// voice, and what each voice is given to say.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/gbk.h"
#include "core/phrases.h"
#include "private_speechd.h"
#include "speech/speechd/speechd_speech_engine.h"

namespace vantrel::speechd {
namespace {

class OpenEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::sharedServer().running());
    engine_.open();
    ASSERT_TRUE(engine_.isOpen());
  }
  SpeechdSpeechEngine engine_{{testing::sharedServer().address(), false}};
};

TEST_F(OpenEngine, ListsEachVoiceOnceAndSpeaksMandarinPinyinByDefault) {
  const std::vector<Text> voices = engine_.listVoices();
  // espeak-ng has about 130 voices; with its variants the server lists
  // over thirteen thousand.
  EXPECT_GT(voices.size(), 50u);
  EXPECT_LT(voices.size(), 1000u);
  EXPECT_EQ(std::count_if(voices.begin(), voices.end(),
                          [](const Text& v) { return v.find('+') != Text::npos; }),
            0);
  EXPECT_EQ(engine_.currentVoiceName(), "Chinese (Mandarin, latin as Pinyin)");
  const auto pinyin =
      std::find(voices.begin(), voices.end(), "Chinese (Mandarin, latin as Pinyin)");
  const auto english =
      std::find(voices.begin(), voices.end(), "Chinese (Mandarin, latin as English)");
  ASSERT_NE(english, voices.end());
  EXPECT_LT(pinyin, english);
}

TEST_F(OpenEngine, VoicesThatCannotReadNumbersAreGivenWords) {
  const struct {
    const char* voice;
    Text phrase;
    Radix radix;
    const char* said;  // UTF-8
  } cases[] = {
      {"Chinese (Mandarin, latin as Pinyin)", Text(phrases::kEquals) + "109", Radix::Decimal,
       "等于一百零九"},
      {"Chinese (Mandarin, latin as Pinyin)", Text(phrases::kEquals) + "-3.5", Radix::Decimal,
       "等于负三点五"},
      {"Chinese (Mandarin, latin as Pinyin)", Text(phrases::kEquals) + "FE", Radix::Hexadecimal,
       "等于F鹅"},
      {"Chinese (Cantonese)", Text(phrases::kEquals) + "AB", Radix::Hexadecimal, "等于eh bee"},
      // Voices that read digits themselves, or would only be made worse.
      {"Chinese (Mandarin, latin as English)", Text(phrases::kEquals) + "109", Radix::Decimal,
       "等于109"},
      {"English (Great Britain)", Text(phrases::kEquals) + "109", Radix::Decimal, "等于109"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(engine_.selectVoice(c.voice)) << c.voice;
    engine_.setReadingRadix(c.radix);
    EXPECT_EQ(engine_.spokenText(c.phrase), c.said) << c.voice << ": " << gbkToUtf8(c.phrase);
  }
}

TEST_F(OpenEngine, ReopenReturnsToTheDefaultVoice) {
  ASSERT_TRUE(engine_.selectVoice("English (Great Britain)"));
  engine_.reopen();
  EXPECT_EQ(engine_.currentVoiceName(), "Chinese (Mandarin, latin as Pinyin)");
}

TEST(SpeechdSpeechEngine, AServerWithoutASynthesiserIsNotUsed) {
  // Its stand-in module would only say, in English, that speech is not set
  // up: the engine stays empty, so the built-in engine is chosen instead.
  testing::PrivateSpeechd server(std::nullopt, false);
  ASSERT_TRUE(server.running());
  SpeechdSpeechEngine engine({server.address(), false});
  engine.open();
  EXPECT_FALSE(engine.isOpen());
  EXPECT_FALSE(engine.speak("1"));
}

TEST(SpeechdSpeechEngine, NoServerAndNoneMayStartLeavesTheEngineEmpty) {
  SpeechdSpeechEngine engine({"unix_socket:/nonexistent/vantrel/speechd.sock", true});
  engine.open();  // the test environment starts no server on demand
  EXPECT_FALSE(engine.isOpen());
}

}  // namespace
}  // namespace vantrel::speechd
