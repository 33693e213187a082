// Real audio through a private Speech Dispatcher: what the server plays is
// recorded from the test sound server's sink. Each phrase's length is first
// measured spoken alone through the same server, so a phrase lost, cut,
// dropped for the next one or out of place shows in the lengths.

#include <gtest/gtest.h>
#include <libspeechd.h>

#include <thread>

#include "core/phrases.h"
#include "private_speechd.h"
#include "speech/espeak/tests/sink_recorder.h"
#include "speech/speechd/speechd_speech_engine.h"

namespace vantrel::speechd {
namespace {

using namespace std::chrono_literals;
using espeak::testing::findSounds;
using espeak::testing::heardMs;
using espeak::testing::SinkRecorder;
using espeak::testing::Sound;
using testing::PrivateSpeechd;

// Louder than this is sound; speech peaks in the thousands.
constexpr int kThreshold = 200;
// Within a phrase espeak-ng's quiet between syllables stays under 45 ms;
// between two messages the server leaves far more.
constexpr size_t kPhraseGap = SinkRecorder::kRate * 60 / 1000;
// How far a phrase heard in a burst may differ from the same phrase alone:
// the server's audio arrives in pieces, a piece's edge may fall in the quiet
// around a syllable, and on a busy machine a late piece stretches a long
// phrase a little. A phrase cut short, or two run together, is off by far
// more (the shortest phrase lasts about 300 ms).
double toleranceMs(double aloneMs) {
  return 80 + aloneMs * 0.05;
}

class SpeechdAudio : public ::testing::Test {
 protected:
  explicit SpeechdAudio(std::optional<int> rate = std::nullopt) : server_(rate) {}

  void SetUp() override {
    ASSERT_TRUE(server_.running()) << "the private Speech Dispatcher did not start";
    // The recorder first: an idle sink starts late.
    ASSERT_TRUE(recorder_.start()) << "parec did not start";
    engine_.open();
    ASSERT_TRUE(engine_.isOpen()) << "no connection to the private server";
    ASSERT_TRUE(recorder_.waitUntilRunning()) << "the sink's monitor records nothing";
  }

  // Speaks the phrases at once, one after another, and returns the sounds
  // heard until all has been quiet for a while.
  std::vector<Sound> speakAndListen(const std::vector<Text>& phrases) {
    const size_t mark = recorder_.size();
    for (const Text& p : phrases)
      EXPECT_TRUE(engine_.speak(p)) << p;
    EXPECT_TRUE(recorder_.waitForSoundThenQuiet(mark, kThreshold, 1000ms, 60s))
        << "nothing heard, or it never stopped";
    return findSounds(recorder_.samples(mark), kThreshold, kPhraseGap);
  }

  // How long the phrase lasts alone, from its first sound to its last: a
  // piece of the server's audio arriving late can leave a gap inside it.
  double aloneMs(const Text& phrase) {
    const auto sounds = speakAndListen({phrase});
    EXPECT_FALSE(sounds.empty()) << phrase;
    return sounds.empty() ? 0 : heardMs(Sound{sounds.front().begin, sounds.back().end});
  }

  PrivateSpeechd server_;
  SinkRecorder recorder_;
  SpeechdSpeechEngine engine_{{server_.address(), false}};
};

// Long and short phrases alternate.
const std::vector<Text> kBurst = {"1",
                                  Text(phrases::kEquals) + "-333",
                                  "2",
                                  Text(phrases::kAdd),
                                  Text(phrases::kEquals) + "120000000",
                                  Text(phrases::kPoint)};

TEST_F(SpeechdAudio, ABurstIsHeardInOrderEachPhraseInFull) {
  std::vector<double> alone;
  for (const Text& p : kBurst)
    alone.push_back(aloneMs(p));
  const auto sounds = speakAndListen(kBurst);
  ASSERT_EQ(sounds.size(), kBurst.size());
  for (size_t i = 0; i < kBurst.size(); ++i)
    EXPECT_NEAR(heardMs(sounds[i]), alone[i], toleranceMs(alone[i])) << "phrase " << i;
}

TEST_F(SpeechdAudio, PromptsWaitForAnotherProgramsMessageAndAreNotDropped) {
  // Another client of the same server, as a screen reader is, saying
  // something long at the same priority.
  std::string socket = server_.socket();
  SPDConnectionAddress address{};
  address.method = SPD_METHOD_UNIX_SOCKET;
  address.unix_socket_name = socket.data();
  char* error = nullptr;
  SPDConnection* other = spd_open2("other", "main", nullptr, SPD_MODE_SINGLE, &address, 0, &error);
  std::free(error);
  ASSERT_NE(other, nullptr);
  const char* const sentence = "This is another program saying something rather long.";
  spd_set_synthesis_voice(other, "English (Great Britain)");
  auto otherAlone = [&] {
    const size_t mark = recorder_.size();
    EXPECT_GT(spd_say(other, SPD_MESSAGE, sentence), 0);
    EXPECT_TRUE(recorder_.waitForSoundThenQuiet(mark, kThreshold, 1000ms, 60s));
    const auto sounds = findSounds(recorder_.samples(mark), kThreshold, kPhraseGap);
    return sounds;
  };
  // The sentence's words are split by short pauses, so how many pieces it
  // is heard in may vary; its length from first sound to last does not.
  const auto otherSounds = otherAlone();
  ASSERT_FALSE(otherSounds.empty());
  const double otherMs = heardMs(Sound{otherSounds.front().begin, otherSounds.back().end});
  std::vector<double> alone;
  for (const Text& p : kBurst)
    alone.push_back(aloneMs(p));

  // The other program starts speaking; the burst comes while it does.
  const size_t mark = recorder_.size();
  ASSERT_GT(spd_say(other, SPD_MESSAGE, sentence), 0);
  ASSERT_TRUE(recorder_.waitForSoundThenQuiet(mark, kThreshold, 0ms, 30s));
  for (const Text& p : kBurst)
    EXPECT_TRUE(engine_.speak(p));
  ASSERT_TRUE(recorder_.waitForSoundThenQuiet(mark, kThreshold, 1000ms, 60s));
  const auto sounds = findSounds(recorder_.samples(mark), kThreshold, kPhraseGap);
  spd_close(other);

  // The other program's sentence to its end, as alone, then every prompt
  // in full: nothing mixed into anything else, nothing cut or dropped.
  ASSERT_GT(sounds.size(), kBurst.size());
  const size_t otherPieces = sounds.size() - kBurst.size();
  EXPECT_NEAR(heardMs(Sound{sounds.front().begin, sounds[otherPieces - 1].end}), otherMs,
              toleranceMs(otherMs))
      << "the other program's sentence";
  for (size_t i = 0; i < kBurst.size(); ++i)
    EXPECT_NEAR(heardMs(sounds[otherPieces + i]), alone[i], toleranceMs(alone[i]))
        << "phrase " << i;
}

TEST_F(SpeechdAudio, AfterTheServerRestartsTheNextPhraseIsHeard) {
  const Text phrase = Text(phrases::kEquals) + "15";
  const double alone = aloneMs(phrase);

  server_.stop();
  // None to speak to: refused, so the user hears of it.
  EXPECT_FALSE(engine_.speak("1"));

  server_.start();
  ASSERT_TRUE(server_.running());
  const auto sounds = speakAndListen({phrase});
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NEAR(heardMs(sounds[0]), alone, toleranceMs(alone));
}

// The user's DefaultRate, set in the server's configuration.
class FastSpeechdAudio : public SpeechdAudio {
 protected:
  FastSpeechdAudio() : SpeechdAudio(60) {}
};

TEST_F(FastSpeechdAudio, TheUsersDefaultRateMakesPromptsShorter) {
  const Text phrase = Text(phrases::kEquals) + "-333";
  const double fast = aloneMs(phrase);
  double usual = 0;
  {
    PrivateSpeechd plain;
    SpeechdSpeechEngine engine({plain.address(), false});
    engine.open();
    ASSERT_TRUE(engine.isOpen());
    const size_t mark = recorder_.size();
    ASSERT_TRUE(engine.speak(phrase));
    ASSERT_TRUE(recorder_.waitForSoundThenQuiet(mark, kThreshold, 1000ms, 60s));
    const auto sounds = findSounds(recorder_.samples(mark), kThreshold, kPhraseGap);
    ASSERT_EQ(sounds.size(), 1u);
    usual = heardMs(sounds[0]);
  }
  EXPECT_LT(fast, usual * 0.8) << "fast " << fast << " ms, usual " << usual << " ms";
}

}  // namespace
}  // namespace vantrel::speechd
