// Real audio: what the engine plays is recorded from the test sound server's
// sink and compared with what espeak-ng makes of the same phrases.

#include <gtest/gtest.h>

#include <thread>

#include "core/gbk.h"
#include "core/phrases.h"
#include "phrase_audio.h"
#include "sink_recorder.h"
#include "speech/espeak/espeak_speech_engine.h"

namespace vantrel::espeak {
namespace {

using namespace std::chrono_literals;
using testing::findSounds;
using testing::heardMs;
using testing::kPhraseGap;
using testing::kThreshold;
using testing::referenceMs;
using testing::SinkRecorder;
using testing::Sound;

constexpr int kRate = SinkRecorder::kRate;

double ms(size_t samples) {
  return static_cast<double>(samples) * 1000.0 / kRate;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder first: an idle sink starts late, and the first sound
    // would be cut or delayed.
    ASSERT_TRUE(recorder_.start()) << "parec did not start";
    engine_.open();
    if (!engine_.isOpen())
      GTEST_SKIP() << "the espeak-ng engine cannot open here (no sound server?)";
    ASSERT_TRUE(recorder_.waitUntilRunning()) << "the sink's monitor records nothing";
  }

  // Speaks the phrases one after another at once and returns the sounds
  // heard until all has been quiet for a while.
  std::vector<Sound> speakAndListen(const std::vector<Text>& phrases) {
    const size_t mark = recorder_.size();
    for (const Text& p : phrases)
      EXPECT_TRUE(engine_.speak(p));
    EXPECT_TRUE(recorder_.waitForSoundThenQuiet(mark, kThreshold, 800ms, 30s))
        << "nothing heard, or it never stopped";
    return findSounds(recorder_.samples(mark), kThreshold, kPhraseGap);
  }

  SinkRecorder recorder_;
  EspeakSpeechEngine engine_;
};

TEST_F(AudioTest, EqualsTwelveIsHeardForAboutASecond) {
  const Text phrase = Text(phrases::kEquals) + "12";
  const auto sounds = speakAndListen({phrase});
  ASSERT_EQ(sounds.size(), 1u);
  const double expected = referenceMs(phrase);
  EXPECT_GT(expected, 600);
  EXPECT_LT(expected, 1400);
  EXPECT_NEAR(heardMs(sounds[0]), expected, 60);
}

TEST_F(AudioTest, EightFsAreHeardAsEightLetterNames) {
  // Each letter name adds its own length to a result: "等于F" and "等于F F",
  // written out in the voice's own letter names, give the step. Eight F's
  // folded into three would be heard five steps short.
  struct Voice {
    const char* name;
    const char* identifier;
    const char* oneLetter;
    const char* twoLetters;
  };
  const Voice voices[] = {
      {"Chinese (Mandarin, latin as Pinyin)", "sit/cmn-Latn-pinyin", "等于F", "等于F F"},
      {"Chinese (Cantonese)", "sit/yue", "等于ef", "等于ef ef"},
  };
  engine_.setReadingRadix(Radix::Hexadecimal);
  for (const Voice& v : voices) {
    ASSERT_TRUE(engine_.selectVoice(v.name)) << v.name;
    const double one = testing::audibleMs(v.identifier, v.oneLetter);
    const double step = testing::audibleMs(v.identifier, v.twoLetters) - one;
    ASSERT_GT(step, 100) << v.name;
    const auto sounds = speakAndListen({utf8ToGbk("等于FFFFFFFF")});
    ASSERT_FALSE(sounds.empty()) << v.name;
    const double heard = ms(sounds.back().end - sounds.front().begin);
    EXPECT_NEAR(heard, one + 7 * step, step) << v.name;
  }
}

TEST_F(AudioTest, QuickPhrasesAllPlayInOrder) {
  // Long and short phrases alternate, so a phrase lost, cut or out of place
  // shows in the lengths.
  const std::vector<Text> phrases = {"7",
                                     Text(phrases::kEquals) + "12",
                                     "8",
                                     Text(phrases::kClear),
                                     Text(phrases::kAdd),
                                     Text(phrases::kEquals) + "0.5",
                                     Text(phrases::kPoint),
                                     Text(phrases::kBackspace),
                                     "9",
                                     Text(phrases::kBinToOct)};
  std::vector<double> expected;
  for (const Text& p : phrases)
    expected.push_back(referenceMs(p));

  const auto sounds = speakAndListen(phrases);
  ASSERT_EQ(sounds.size(), phrases.size());
  double heard = 0;
  double sum = 0;
  for (size_t i = 0; i < phrases.size(); ++i) {
    EXPECT_NEAR(heardMs(sounds[i]), expected[i], 60) << "phrase " << i;
    heard += heardMs(sounds[i]);
    sum += expected[i];
  }
  EXPECT_NEAR(heard, sum, sum * 0.05);
  // One after another, each followed by a short gap (espeak-ng's own pause
  // at a sentence's end is 300 ms), with no hole where the queue ran dry.
  for (size_t i = 1; i < sounds.size(); ++i)
    EXPECT_LT(ms(sounds[i].begin - sounds[i - 1].end), 130) << "before phrase " << i;
}

TEST_F(AudioTest, ReopeningFiftyTimesStillSpeaks) {
  // Each round cuts a phrase off while it plays. LeakSanitizer checks at
  // exit that fifty streams and workers left nothing behind.
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(engine_.speak(Text(phrases::kDecToHex)));
    std::this_thread::sleep_for(2ms);
    engine_.reopen();
    ASSERT_TRUE(engine_.isOpen()) << "round " << i;
  }
  std::this_thread::sleep_for(300ms);
  const Text phrase = Text(phrases::kEquals) + "12";
  const auto sounds = speakAndListen({phrase});
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NEAR(heardMs(sounds[0]), referenceMs(phrase), 60);
}

TEST_F(AudioTest, CloseStopsAtOnceAndDropsTheBacklog) {
  // Far more than espeak-ng's own queue would take; none is refused.
  for (int i = 0; i < 500; ++i)
    ASSERT_TRUE(engine_.speak(std::to_string(i)));
  ASSERT_TRUE(recorder_.waitForSoundThenQuiet(0, kThreshold, 0ms, 10s));
  engine_.close();
  // What was already in the server's small buffer and the recorder's pipe.
  std::this_thread::sleep_for(250ms);
  const size_t mark = recorder_.size();
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(findSounds(recorder_.samples(mark), kThreshold, kPhraseGap).empty());
}

}  // namespace
}  // namespace vantrel::espeak
