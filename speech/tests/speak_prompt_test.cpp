/*
 * Drives a Calculator through the real PromptSpeaker into a FakeSpeechEngine and checks which
 * phrases are spoken, which radix each is tagged with, and when the failure box appears. A test
 * switch gates the prompts, and chooseDefaultVoiceIndex is checked on its own at the end.
 */
#include "speech/speak_prompt.h"

#include <gtest/gtest.h>

#include "core/calculator.h"
#include "core/phrases.h"
#include "fakes.h"
#include "speech/fake/fake_speech_engine.h"

namespace vantrel {
namespace {

struct Switch final : PromptSwitch {
  bool on = false;
  bool promptsOn() const override { return on; }
};

// The calculator wired to the real prompt rule and a fake engine.
struct SpokenCalculator : ::testing::Test {
  testing::FakeView view;
  testing::FakeLoop loop;
  Switch promptSwitch;
  FakeSpeechEngine engine;
  // Members are built in declaration order, so the speaker and the calculator, which hold
  // references to the members above them, must stay declared after those members.
  PromptSpeaker speaker{promptSwitch, engine, loop};
  Calculator calc{view, loop, speaker};
};

TEST_F(SpokenCalculator, SpeaksOnlyWhileTheSwitchIsOn) {
  engine.open();
  calc.pressKey(Key::Digit7);
  EXPECT_TRUE(engine.spoken.empty());
  EXPECT_TRUE(loop.boxes.empty());
  promptSwitch.on = true;
  calc.pressKey(Key::Digit8);
  calc.pressKey(Key::Add);
  EXPECT_EQ(engine.spoken, (std::vector<Text>{"8", Text(phrases::kAdd)}));
}

// Even though the engine was never opened, a switched-off prompt must leave no refusal and show no
// box.
TEST_F(SpokenCalculator, ASwitchedOffPromptShowsNothingEvenWithAnEmptyEngine) {
  calc.pressKey(Key::Digit7);
  EXPECT_TRUE(loop.boxes.empty());
  EXPECT_TRUE(engine.refused.empty());
}

// Both refused prompts show the same failure text with no title passed, and the box must be the
// last call the loop logs.
TEST_F(SpokenCalculator, EveryRefusedPromptShowsTheFailureBoxOnce) {
  promptSwitch.on = true;  // the engine never opened
  Text entryWhenBoxShown;
  loop.duringNextBox = [&] { entryWhenBoxShown = view.entry; };
  calc.pressKey(Key::Digit7);  // spoken before the change
  EXPECT_EQ(entryWhenBoxShown, "0");
  EXPECT_EQ(view.entry, "7");

  loop.duringNextBox = [&] { entryWhenBoxShown = view.entry; };
  calc.pressKey(Key::Digit2);  // spoken after the change
  EXPECT_EQ(entryWhenBoxShown, "72");

  ASSERT_EQ(loop.boxes.size(), 2u);
  for (const auto& [text, title] : loop.boxes) {
    EXPECT_EQ(text, phrases::kSpeechFailed);
    EXPECT_FALSE(title.has_value());  // the box's own default title "信息："
  }
  EXPECT_EQ(loop.log.back(), "box 64");
}

// 1 + 2 carries on through two refused prompts: the operand is kept, and the result 3 is spoken
// with no further box once the engine accepts phrases again.
TEST_F(SpokenCalculator, AFailureChangesNothingElseAndTheNextPromptTriesAgain) {
  engine.open();
  promptSwitch.on = true;
  engine.refusePhrases = true;
  calc.pressKey(Key::Digit1);
  calc.pressKey(Key::Add);
  EXPECT_EQ(loop.boxes.size(), 2u);
  EXPECT_EQ(calc.state().operand, "1");
  engine.refusePhrases = false;
  calc.pressKey(Key::Digit2);
  calc.pressKey(Key::Equals);
  EXPECT_EQ(engine.spoken, (std::vector<Text>{"2", Text(phrases::kEquals) + "3"}));
  EXPECT_EQ(loop.boxes.size(), 2u);
}

// Equals with no operator still speaks the result 0. Switching to binary speaks its own phrase,
// and a result written as empty text leaves the equals phrase on its own.
TEST_F(SpokenCalculator, EqualsSpeaksTheResultAsDisplayed) {
  engine.open();
  promptSwitch.on = true;
  calc.pressKey(Key::Equals);
  calc.pressKey(Key::Subtract);
  calc.pressKey(Key::Equals);  // 0 - 0
  calc.radioClicked(Radix::Binary);
  calc.pressKey(Key::Equals);  // 0 - 0 in binary is written as the empty text
  const Text equals(phrases::kEquals);
  EXPECT_EQ(engine.spoken, (std::vector<Text>{equals + "0", Text(phrases::kSubtract), equals + "0",
                                              Text(phrases::kDecToBin), equals}));
}

// The point in the entry makes both radix switches refused. Clearing spoken first drops the
// point's own prompt, so only the switches' output is checked.
TEST_F(SpokenCalculator, RefusedRadixSwitchSpeaksNothing) {
  engine.open();
  promptSwitch.on = true;
  calc.pressKey(Key::Point);
  engine.spoken.clear();
  calc.radioClicked(Radix::Hexadecimal);
  calc.radioClicked(Radix::Decimal);
  EXPECT_TRUE(engine.spoken.empty());
}

TEST_F(SpokenCalculator, EachPhraseGoesWithTheRadixItsResultIsWrittenIn) {
  // The radix source is read when each phrase is spoken, so spokenIn records the radix that the
  // checked button holds at that moment.
  speaker.setRadixSource([this] { return calc.state().checkedRadix; });
  engine.open();
  promptSwitch.on = true;
  calc.pressKey(Key::Digit7);
  calc.radioClicked(Radix::Hexadecimal);
  calc.pressKey(Key::Equals);
  // A refused switch leaves decimal checked while the entry stays binary:
  // equals then computes, and writes, in decimal.
  CalcState binaryWithPoint;
  binaryWithPoint.entry = "1.1";
  binaryWithPoint.radix = "2";
  binaryWithPoint.checkedRadix = Radix::Binary;
  calc.setState(binaryWithPoint);
  calc.radioClicked(Radix::Octal);
  calc.pressKey(Key::Equals);
  const Text equals(phrases::kEquals);
  EXPECT_EQ(engine.spoken,
            (std::vector<Text>{"7", Text(phrases::kDecToHex), equals + "7", equals + "1.1"}));
  // The switch phrase is already tagged hexadecimal, so the source is read after the switch takes
  // effect. The last result, 1.1, is tagged decimal.
  EXPECT_EQ(engine.spokenIn, (std::vector<Radix>{Radix::Decimal, Radix::Hexadecimal,
                                                 Radix::Hexadecimal, Radix::Decimal}));
}

// The first matching name wins, as index 1 does ahead of a later match. An empty name does not
// match, and an empty list gives nullopt.
TEST(DefaultVoice, FirstNameWithChineseInAnyCaseOrZhongwen) {
  const Text zhongwen = "\xD6\xD0\xCE\xC4";  // 中文
  EXPECT_EQ(chooseDefaultVoiceIndex({"English", "Mandarin CHINESE", "Chinese 2"}), 1u);
  EXPECT_EQ(chooseDefaultVoiceIndex({"English", "Voice " + zhongwen, "chinese"}), 1u);
  EXPECT_EQ(chooseDefaultVoiceIndex({"English", "Deutsch"}), std::nullopt);
  EXPECT_EQ(chooseDefaultVoiceIndex({"", "chinese"}), 1u);
  EXPECT_EQ(chooseDefaultVoiceIndex({}), std::nullopt);
  // A second byte in the ASCII range belongs to its character: 0x81 0x43 is
  // not the letter "C", so "\x81" "Chinese" with that pairing is "?hinese".
  EXPECT_EQ(chooseDefaultVoiceIndex({"\x81"
                                     "Chinese"}),
            std::nullopt);
}

}  // namespace
}  // namespace vantrel
