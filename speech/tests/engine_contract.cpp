// The cases of the engine contract (engine_contract.h).

#include "speech/tests/engine_contract.h"

#include <algorithm>

namespace vantrel {

// GTEST_SKIP only returns from this helper, so each caller checks IsSkipped and returns itself. An
// engine that cannot open here, such as one with no server to reach, skips instead of failing.
void SpeechEngineContract::openOrSkip() {
  engine_->open();
  if (!engine_->isOpen())
    GTEST_SKIP() << GetParam().name << " engine cannot open here (no server?)";
}

// Swaps the case of each ASCII letter and returns the first listed name the swap changes, together
// with its swapped form, e.g. "English" and "eNGLISH". It returns a pair of empty texts when no
// name has an ASCII letter.
std::pair<Text, Text> SpeechEngineContract::nameAndOtherCase() {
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
  if (IsSkipped())
    return;
  const std::vector<Text> voices = engine_->listVoices();
  ASSERT_FALSE(voices.empty());

  engine_->open();  // already open: nothing changes
  EXPECT_TRUE(engine_->isOpen());
  EXPECT_EQ(engine_->listVoices(), voices);

  engine_->close();
  EXPECT_FALSE(engine_->isOpen());
  EXPECT_TRUE(engine_->listVoices().empty());
  // A name that was listed while open no longer selects once closed.
  EXPECT_FALSE(engine_->selectVoice(voices.front()));
  engine_->close();

  engine_->reopen();  // from empty
  EXPECT_TRUE(engine_->isOpen());
  engine_->reopen();  // from open
  EXPECT_TRUE(engine_->isOpen());
  // Reopening gives back the same list as the first open.
  EXPECT_EQ(engine_->listVoices(), voices);
}

TEST_P(SpeechEngineContract, SelectionIsByteExact) {
  openOrSkip();
  if (IsSkipped())
    return;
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
  // The assert above guarantees name is not empty, so the substring is one byte shorter.
  const Case near[] = {
      {"letter case differs", otherCase},
      {"trailing space", name + " "},
      {"last byte missing", name.substr(0, name.size() - 1)},
      {"the empty text", ""},
  };
  for (const Case& c : near) {
    // A near form that is itself a listed voice would rightly select, so it is left out.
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
  if (IsSkipped())
    return;
  EXPECT_TRUE(engine_->speak("1"));
  // Speaking the empty text counts as success while open.
  EXPECT_TRUE(engine_->speak(""));
  engine_->close();
  EXPECT_FALSE(engine_->speak("1"));
  engine_->reopen();
  EXPECT_TRUE(engine_->speak("2"));
}

}  // namespace vantrel
