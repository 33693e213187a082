// What every SpeechEngine promises, run against each engine there is. A real
// engine that cannot open here (no sound server) is skipped, never failed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "speech/espeak/espeak_speech_engine.h"
#include "speech/fake/fake_speech_engine.h"

namespace vantrel {
namespace {

struct EngineKind {
  const char* name;
  std::function<std::unique_ptr<SpeechEngine>()> make;
};
void PrintTo(const EngineKind& kind, std::ostream* out) {
  *out << kind.name;
}

// Names with upper-case letters and a GBK one, as real voices have them.
std::unique_ptr<SpeechEngine> makeFake() {
  return std::make_unique<FakeSpeechEngine>(
      std::vector<Text>{"English (Great Britain)", "Chinese (Mandarin, latin as Pinyin)",
                        "\xD6\xD0\xCE\xC4 Huihui"});  // 中文 Huihui
}

class SpeechEngineContract : public ::testing::TestWithParam<EngineKind> {
 protected:
  void SetUp() override { engine_ = GetParam().make(); }

  void openOrSkip() {
    engine_->open();
    if (!engine_->isOpen())
      GTEST_SKIP() << GetParam().name << " engine cannot open here (no sound server?)";
  }

  // A listed name with at least one ASCII letter, and that name with the
  // case of its letters swapped.
  std::pair<Text, Text> nameAndOtherCase() {
    for (const Text& name : engine_->listVoices()) {
      Text swapped = name;
      for (char& c : swapped) {
        if (c >= 'a' && c <= 'z')
          c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
          c = static_cast<char>(c - 'A' + 'a');
      }
      if (swapped != name)
        return {name, swapped};
    }
    return {};
  }

  std::unique_ptr<SpeechEngine> engine_;
};

TEST_P(SpeechEngineContract, EmptyEngineRefusesEverything) {
  EXPECT_FALSE(engine_->isOpen());
  EXPECT_FALSE(engine_->speak("1"));
  EXPECT_TRUE(engine_->listVoices().empty());
  EXPECT_FALSE(engine_->selectVoice(""));
  EXPECT_FALSE(engine_->selectVoice("Chinese (Mandarin, latin as Pinyin)"));
  engine_->close();  // harmless when empty
  EXPECT_FALSE(engine_->isOpen());
}

TEST_P(SpeechEngineContract, OpenCloseAndReopen) {
  openOrSkip();
  const std::vector<Text> voices = engine_->listVoices();
  ASSERT_FALSE(voices.empty());

  engine_->open();  // already open: nothing changes
  EXPECT_TRUE(engine_->isOpen());
  EXPECT_EQ(engine_->listVoices(), voices);

  engine_->close();
  EXPECT_FALSE(engine_->isOpen());
  EXPECT_TRUE(engine_->listVoices().empty());
  EXPECT_FALSE(engine_->selectVoice(voices.front()));
  engine_->close();

  engine_->reopen();  // from empty
  EXPECT_TRUE(engine_->isOpen());
  engine_->reopen();  // from open
  EXPECT_TRUE(engine_->isOpen());
  EXPECT_EQ(engine_->listVoices(), voices);
}

TEST_P(SpeechEngineContract, SelectionIsByteExact) {
  openOrSkip();
  const auto [name, otherCase] = nameAndOtherCase();
  ASSERT_FALSE(name.empty()) << "no voice name with an ASCII letter";
  const std::vector<Text> voices = engine_->listVoices();
  auto listed = [&](const Text& t) {
    return std::find(voices.begin(), voices.end(), t) != voices.end();
  };

  EXPECT_TRUE(engine_->selectVoice(name));
  struct Case {
    const char* what;
    Text text;
  };
  const Case near[] = {
      {"letter case differs", otherCase},
      {"trailing space", name + " "},
      {"last byte missing", name.substr(0, name.size() - 1)},
      {"the empty text", ""},
  };
  for (const Case& c : near) {
    if (!listed(c.text)) {
      EXPECT_FALSE(engine_->selectVoice(c.text)) << c.what;
    }
  }
  // Every readable listed name selects.
  for (const Text& v : voices) {
    if (!v.empty()) {
      EXPECT_TRUE(engine_->selectVoice(v)) << v;
    }
  }
}

TEST_P(SpeechEngineContract, SpeaksWhileOpenOnly) {
  openOrSkip();
  EXPECT_TRUE(engine_->speak("1"));
  EXPECT_TRUE(engine_->speak(""));
  engine_->close();
  EXPECT_FALSE(engine_->speak("1"));
  engine_->reopen();
  EXPECT_TRUE(engine_->speak("2"));
}

INSTANTIATE_TEST_SUITE_P(
    Engines, SpeechEngineContract,
    ::testing::Values(EngineKind{"Fake", makeFake},
                      EngineKind{"Espeak",
                                 [] { return std::make_unique<espeak::EspeakSpeechEngine>(); }}),
    [](const ::testing::TestParamInfo<EngineKind>& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace vantrel
