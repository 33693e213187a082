#include "speech/chinese_voice_notice.h"

#include <gtest/gtest.h>

#include "core/gbk.h"
#include "fakes.h"
#include "speech/fake/fake_speech_engine.h"

namespace vantrel {
namespace {

struct NoticeTest : ::testing::Test {
  FakeSpeechEngine engine;
  testing::FakeLoop loop;
  ChineseVoiceNotice notice{engine, loop};
};

TEST_F(NoticeTest, ShownOnceWhenPromptsGoOnWithoutAChineseVoice) {
  engine.noChineseVoice = true;
  engine.open();
  notice.promptsSwitched(false);  // switched off: nothing to say yet
  EXPECT_TRUE(loop.boxes.empty());
  notice.promptsSwitched(true);
  ASSERT_EQ(loop.boxes.size(), 1u);
  EXPECT_EQ(loop.boxes[0].first, noChineseVoiceMessage());
  EXPECT_EQ(loop.boxes[0].second, std::nullopt);  // the default title
  EXPECT_EQ(loop.log, (std::vector<std::string>{"box 64"}));
  // Off and on again in the same run: not again.
  notice.promptsSwitched(false);
  notice.promptsSwitched(true);
  EXPECT_EQ(loop.boxes.size(), 1u);
}

TEST_F(NoticeTest, NothingWithAChineseVoiceOrAnEngineThatCannotTell) {
  engine.open();
  notice.promptsSwitched(true);
  engine.close();
  engine.noChineseVoice = true;  // but the engine is empty and cannot tell
  notice.promptsSwitched(true);
  EXPECT_TRUE(loop.boxes.empty());
}

TEST(NoChineseVoiceMessage, EveryCharacterHasAGbkForm) {
  const Text message = noChineseVoiceMessage();
  EXPECT_GT(message.size(), 40u);
  EXPECT_EQ(message.find('?'), Text::npos) << gbkToUtf8(message);
}

}  // namespace
}  // namespace vantrel
