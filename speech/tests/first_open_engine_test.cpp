#include "speech/first_open_engine.h"

#include <gtest/gtest.h>

#include "speech/fake/fake_speech_engine.h"

namespace vantrel {
namespace {

// A shared service first, the engine of the program's own second, as on
// Linux; both fakes stay reachable.
struct Pair {
  FakeSpeechEngine* service = new FakeSpeechEngine({"Service voice"});
  FakeSpeechEngine* own = new FakeSpeechEngine({"Own voice", "Chinese (Own)"});
  FirstOpenEngine engine{[this] {
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    engines.emplace_back(service);
    engines.emplace_back(own);
    return engines;
  }()};
};

TEST(FirstOpenEngine, ThePreferredEngineSpeaksWhenItOpens) {
  Pair p;
  p.engine.open();
  ASSERT_EQ(p.engine.current(), p.service);
  EXPECT_TRUE(p.engine.speak("7"));
  EXPECT_EQ(p.service->spoken, std::vector<Text>{"7"});
  EXPECT_TRUE(p.own->calls.empty()) << "the fallback is not even opened";
  EXPECT_EQ(p.engine.listVoices(), std::vector<Text>{"Service voice"});
}

TEST(FirstOpenEngine, FallsBackAndTriesThePreferredOneAgainAtReopen) {
  Pair p;
  p.service->openSucceeds = false;
  p.engine.open();
  ASSERT_EQ(p.engine.current(), p.own);
  EXPECT_TRUE(p.engine.selectVoice("Own voice"));
  EXPECT_FALSE(p.engine.selectVoice("Service voice"));
  EXPECT_TRUE(p.engine.speak("8"));
  EXPECT_EQ(p.own->spoken, std::vector<Text>{"8"});

  // The service has started since: switching prompts on again finds it,
  // and the fallback is closed, not left running beside it.
  p.service->openSucceeds = true;
  p.engine.reopen();
  EXPECT_EQ(p.engine.current(), p.service);
  EXPECT_FALSE(p.own->isOpen());
}

TEST(FirstOpenEngine, EmptyWhenNoneOpens) {
  Pair p;
  p.service->openSucceeds = false;
  p.own->openSucceeds = false;
  p.engine.open();
  EXPECT_FALSE(p.engine.isOpen());
  EXPECT_FALSE(p.engine.speak("1"));
  EXPECT_TRUE(p.engine.listVoices().empty());
  EXPECT_FALSE(p.engine.selectVoice("Own voice"));
  p.engine.close();
}

TEST(FirstOpenEngine, TheReadingRadixReachesWhicheverEngineOpensLater) {
  Pair p;
  p.service->openSucceeds = false;
  p.engine.setReadingRadix(Radix::Hexadecimal);
  p.engine.open();
  p.engine.speak("A");
  EXPECT_EQ(p.own->spokenIn, std::vector<Radix>{Radix::Hexadecimal});
}

}  // namespace
}  // namespace vantrel
