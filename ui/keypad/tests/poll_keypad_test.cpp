#include "ui/keypad/poll_keypad.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/phrases.h"
#include "fakes.h"

namespace vantrel {
namespace {

using testing::CalcFixture;

// A keyboard whose keys the test holds and taps. A tap is told once, by the
// next question about its key; a held key is told at every question.
struct FakeKeys final : KeyStateSource {
  std::set<int> held;
  std::set<int> tapped;
  std::vector<int> asked;
  std::function<void(int)> onAsk;  // runs before the answer

  uint16_t asyncKeyState(int vk) override {
    asked.push_back(vk);
    if (onAsk)
      onAsk(vk);
    uint16_t state = held.contains(vk) ? kKeyDownNow : 0;
    if (tapped.erase(vk) > 0)
      state |= kPressedSincePrevious;
    return state;
  }
};

std::vector<int> tableOrder() {
  std::vector<int> out;
  for (const auto& row : kPollTable)
    out.push_back(row.virtualKey);
  return out;
}

struct PollKeypad : ::testing::Test {
  CalcFixture f;
  FakeKeys keys;
  void tick() { pollKeypad(keys, f.calc); }
};

TEST_F(PollKeypad, AsksEverySeventeenKeysOnceInTableOrderAndDoesNothingWhenNoneIsDown) {
  tick();
  EXPECT_EQ(keys.asked, tableOrder());
  EXPECT_EQ(keys.asked, (std::vector<int>{0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68,
                                          0x69, 0x6A, 0x6B, 0x08, 0x6D, 0x6F, 0x0D, 0x6E}));
  EXPECT_EQ(f.state().entry, "0");
  EXPECT_TRUE(f.loop.log.empty());
  EXPECT_TRUE(f.prompts.spoken.empty());
}

// Each key alone, as its on-screen key would act on entry "12" in decimal.
TEST_F(PollKeypad, EachKeyRunsItsOnScreenKeysOperation) {
  struct Case {
    int vk;
    const char* entry;
    std::string_view opMark;
  };
  const Case cases[] = {
      {0x60, "120", ""},
      {0x61, "121", ""},
      {0x65, "125", ""},
      {0x69, "129", ""},
      {kVkMultiply, "0", phrases::kTimesSign},
      {kVkAdd, "0", "+"},
      {kVkBack, "1", ""},
      {kVkSubtract, "0", "-"},
      {kVkDivide, "0", phrases::kDivisionSign},
      {kVkReturn, "12", ""},
      {kVkDecimal, "12.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vk);
    CalcFixture g;
    g.set([](CalcState& s) { s.entry = "12"; });
    FakeKeys k;
    k.tapped.insert(c.vk);
    pollKeypad(k, g.calc);
    EXPECT_EQ(g.state().entry, c.entry);
    EXPECT_EQ(g.view.opMark, c.opMark);
  }
}

TEST_F(PollKeypad, KeysFoundInOneTickActInTableOrderWhateverOrderTheyCameIn) {
  keys.tapped = {kVkAdd, kVkNumpad0 + 1};  // "+" typed first
  tick();
  EXPECT_EQ(f.state().operand, "1");
  EXPECT_EQ(f.view.opMark, "+");
  EXPECT_EQ(f.state().entry, "0");
  EXPECT_EQ(f.prompts.phrases(), (std::vector<Text>{"1", Text(phrases::kAdd)}));
}

// Each key's operation runs to its end, pause and prompt included, before
// the next key is asked about.
TEST_F(PollKeypad, DigitsFoundInOneTickRunOneAfterTheOtherEachWithItsPause) {
  keys.held = {kVkNumpad0 + 3, kVkNumpad0 + 1};
  keys.tapped = {kVkNumpad0 + 2};
  std::vector<size_t> askedAtPrompt;
  f.prompts.onSpeak = [&] { askedAtPrompt.push_back(keys.asked.size()); };
  tick();
  EXPECT_EQ(f.state().entry, "123");
  EXPECT_EQ(f.loop.log, (std::vector<std::string>{"pause 100", "speak 1", "pause 100", "speak 2",
                                                  "pause 100", "speak 3"}));
  EXPECT_EQ(askedAtPrompt, (std::vector<size_t>{2, 3, 4}));
}

TEST_F(PollKeypad, HeldKeyActsOncePerTickEvenWhenAlsoJustPressed) {
  keys.held = {kVkNumpad0 + 5};
  keys.tapped = {kVkNumpad0 + 5};  // down now and pressed since: still once
  tick();
  EXPECT_EQ(f.state().entry, "5");
  tick();
  tick();
  EXPECT_EQ(f.state().entry, "555");
  keys.held.clear();
  tick();
  EXPECT_EQ(f.state().entry, "555");
}

// The greyed on-screen keys are only withheld from the mouse; the keypad
// reaches their operations in any radix.
TEST_F(PollKeypad, DisabledKeysActInBinary) {
  f.calc.radioClicked(Radix::Binary);
  ASSERT_FALSE(keyEnabledIn(Radix::Binary, Key::Digit7));
  f.set([](CalcState& s) { s.entry = "101"; });
  keys.tapped = {kVkNumpad0 + 7};
  tick();
  EXPECT_EQ(f.state().entry, "1017");
}

// Backspace waits while handling events: a tick that falls due meanwhile
// runs a whole poll of its own, and the outer tick then finishes backspace on
// the entry it finds and goes on with its next rows.
TEST_F(PollKeypad, TickInsideBackspacesWaitRunsAWholePollThenTheOuterTickGoesOn) {
  f.set([](CalcState& s) { s.entry = "12"; });
  keys.tapped = {kVkBack};
  std::vector<int> innerAsked;
  f.loop.duringNextWait = [&] {
    const auto before = static_cast<long>(keys.asked.size());
    keys.tapped.insert(kVkNumpad0 + 3);
    tick();
    innerAsked.assign(keys.asked.begin() + before, keys.asked.end());
    keys.tapped.insert(kVkDivide);  // pressed after the inner poll: for the outer one
  };
  tick();
  EXPECT_EQ(innerAsked, tableOrder());
  EXPECT_EQ(keys.asked.size(), 2 * kPollTable.size());
  // "12", then "3" inside the wait, then backspace drops that "3", then "÷".
  EXPECT_EQ(f.prompts.phrases(),
            (std::vector<Text>{"3", Text(phrases::kBackspace), Text(phrases::kDivide)}));
  EXPECT_EQ(f.state().operand, "12");
  EXPECT_EQ(f.view.opMark, phrases::kDivisionSign);
}

}  // namespace
}  // namespace vantrel
