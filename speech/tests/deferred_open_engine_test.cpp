/*
 * Tests DeferredOpenEngine around a FakeSpeechEngine whose call log shows when the wrapped engine
 * is opened. After openLater, the first use of any kind opens it once, and a failed open is not
 * retried until reopen. Close cancels a pending open, and without openLater, calls pass straight
 * through.
 */
#include "speech/deferred_open_engine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>

#include "speech/fake/fake_speech_engine.h"

namespace vantrel {
namespace {

// The wrapper around a fake engine it owns; the fake stays reachable.
struct Deferred {
  // A raw pointer into the engine the wrapper owns. It is declared before engine so it is set
  // first, and it stays valid as long as engine lives.
  FakeSpeechEngine* fake;
  DeferredOpenEngine engine;

  explicit Deferred(FakeSpeechEngine* f) : fake(f), engine(std::unique_ptr<SpeechEngine>(f)) {}
  Deferred() : Deferred(new FakeSpeechEngine({"English", "Chinese (Mandarin)"})) {}

  // Counts the opens in the fake's call log, which records each call by name.
  int opens() const {
    return static_cast<int>(std::count(fake->calls.begin(), fake->calls.end(), "open"));
  }
};

TEST(DeferredOpenEngine, AnyUseBeforeTheDeferredOpenOpensTheEngineFirst) {
  const struct {
    const char* use;
    std::function<bool(SpeechEngine&)> call;
  } uses[] = {
      {"speak", [](SpeechEngine& e) { return e.speak("7"); }},
      {"list", [](SpeechEngine& e) { return e.listVoices().size() == 2; }},
      {"select", [](SpeechEngine& e) { return e.selectVoice("English"); }},
      {"isOpen", [](SpeechEngine& e) { return e.isOpen(); }},
      {"missingChineseVoice", [](SpeechEngine& e) { return e.missingChineseVoice(); }},
  };
  for (const auto& u : uses) {
    SCOPED_TRACE(u.use);
    Deferred d;
    // Makes missingChineseVoice answer true, so every use in the table can be checked with one
    // EXPECT_TRUE.
    d.fake->noChineseVoice = true;
    d.engine.openLater();
    // openLater alone does not touch the wrapped engine.
    EXPECT_EQ(d.opens(), 0);
    EXPECT_TRUE(u.call(d.engine));
    ASSERT_FALSE(d.fake->calls.empty());
    EXPECT_EQ(d.fake->calls.front(), "open");
    // The next use finds the engine opened already.
    u.call(d.engine);
    EXPECT_EQ(d.opens(), 1);
  }
}

TEST(DeferredOpenEngine, TheFirstUseOpensOnceAndTheNextFindItOpen) {
  Deferred d;
  d.engine.openLater();
  EXPECT_TRUE(d.engine.speak("8"));
  EXPECT_TRUE(d.engine.speak("9"));
  EXPECT_EQ(d.fake->calls, (std::vector<std::string>{"open", "speak", "speak"}));
  // Index 1 is the second of the two names the default Deferred gives the fake.
  EXPECT_EQ(d.fake->currentVoice, 1u);
}

TEST(DeferredOpenEngine, AFailedOpenIsTriedOnceNotAtEveryUse) {
  auto* fake = new FakeSpeechEngine({"Chinese"});
  fake->openSucceeds = false;
  Deferred d(fake);
  d.engine.openLater();
  // Both speaks and the listing fail on the one failed open, instead of each trying again.
  EXPECT_FALSE(d.engine.speak("1"));
  EXPECT_FALSE(d.engine.speak("2"));
  EXPECT_TRUE(d.engine.listVoices().empty());
  EXPECT_EQ(d.opens(), 1);
  // Reopening retries, as it does for any engine.
  fake->openSucceeds = true;
  d.engine.reopen();
  EXPECT_TRUE(d.engine.speak("3"));
}

TEST(DeferredOpenEngine, ClosingBeforeTheOpenLeavesTheEngineUnopened) {
  Deferred d;
  d.engine.openLater();
  d.engine.close();
  // Refused without any open, since close drops the pending one.
  EXPECT_FALSE(d.engine.speak("9"));
  EXPECT_EQ(d.opens(), 0);
}

TEST(DeferredOpenEngine, WithoutADeferredOpenItIsTheEngineItWraps) {
  Deferred d;
  // Without openLater, use before open is refused rather than opening the engine.
  EXPECT_FALSE(d.engine.speak("1"));
  EXPECT_EQ(d.opens(), 0);
  d.engine.open();
  d.engine.setReadingRadix(Radix::Hexadecimal);
  EXPECT_TRUE(d.engine.speak("A"));
  // The radix set on the wrapper reaches the fake, which records it with the speak.
  EXPECT_EQ(d.fake->spokenIn, std::vector<Radix>{Radix::Hexadecimal});
}

}  // namespace
}  // namespace vantrel
