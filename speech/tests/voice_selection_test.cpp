/*
 * Runs the prompt menu's handlers through FakeMenu, whose modal window fills the list, lets the
 * test's user callback act, and then applies the choice, in that order. The fake engine holds four
 * voices, so the tests can see which one a switch-on selects.
 */
#include "speech/voice_selection.h"

#include <gtest/gtest.h>

#include <functional>

#include "fakes.h"
#include "speech/fake/fake_speech_engine.h"

namespace vantrel {
namespace {

struct FakeVoiceList final : VoiceList {
  std::vector<Text> items;
  Text edit;
  void addItem(const Text& name) override { items.push_back(name); }
  Text text() const override { return edit; }
};

// The menu item and a voice window whose life runs the two handlers, with
// what the user does in between.
struct FakeMenu final : PromptMenu {
  FakeMenu(SpeechEngine& e, EventLoop& l) : engine(e), loop(l) {}
  SpeechEngine& engine;
  EventLoop& loop;
  bool checked = false;
  bool checkedWhenOpened = false;
  int windowsOpened = 0;
  // Stands for what the user does while the window is open. The default leaves the edit field
  // empty.
  std::function<void(FakeVoiceList&)> user = [](FakeVoiceList&) {};
  FakeVoiceList lastList;

  bool promptsChecked() const override { return checked; }
  void setPromptsChecked(bool on) override { checked = on; }
  void openVoiceWindowModal() override {
    ++windowsOpened;
    checkedWhenOpened = checked;
    FakeVoiceList list;
    fillVoiceList(engine, list, loop);
    user(list);
    applyVoiceChoice(engine, list);
    lastList = list;
  }
};

struct VoiceSelection : ::testing::Test {
  FakeSpeechEngine engine{{"English", "Chinese (Mandarin)", "Chinese (Cantonese)", "Deutsch"}};
  testing::FakeLoop loop;
  FakeMenu menu{engine, loop};
};

// checkedWhenOpened shows that the mark was set before the window opened. The four pending entries
// show one event pass for each voice.
TEST_F(VoiceSelection, SwitchingOnChecksFirstThenListsEveryVoiceInOrder) {
  engine.open();
  togglePrompts(menu);
  EXPECT_TRUE(menu.checked);
  EXPECT_TRUE(menu.checkedWhenOpened);
  EXPECT_EQ(menu.lastList.items,
            (std::vector<Text>{"English", "Chinese (Mandarin)", "Chinese (Cantonese)", "Deutsch"}));
  // Waiting events are handled before each item.
  EXPECT_EQ(loop.log, std::vector<std::string>(4, "pending"));
}

TEST_F(VoiceSelection, SwitchingOffOnlyRemovesTheMark) {
  menu.checked = true;
  togglePrompts(menu);
  EXPECT_FALSE(menu.checked);
  EXPECT_EQ(menu.windowsOpened, 0);
  EXPECT_TRUE(engine.calls.empty());
}

// The pick holds only until the next switch-on: that window's fillVoiceList reopens the engine,
// and closing with an empty field leaves index 1.
TEST_F(VoiceSelection, APickedVoiceSpeaksUntilTheNextSwitchOn) {
  engine.open();
  menu.user = [](FakeVoiceList& l) { l.edit = "Deutsch"; };
  togglePrompts(menu);
  EXPECT_EQ(engine.currentVoice, 3u);

  togglePrompts(menu);  // off
  menu.user = [](FakeVoiceList&) {};
  togglePrompts(menu);                 // on again, closed without a pick
  EXPECT_EQ(engine.currentVoice, 1u);  // the default, not the earlier pick
}

// Each text differs from a listed name by case, by length or by a trailing space, or is empty, and
// none of them selects. Resetting checked makes each toggle a switch-on.
TEST_F(VoiceSelection, SelectionIsByteExact) {
  engine.open();
  for (const char* typed : {"chinese (mandarin)", "Chinese", "", "Chinese (Mandarin) "}) {
    menu.checked = false;
    menu.user = [typed](FakeVoiceList& l) { l.edit = typed; };
    togglePrompts(menu);
    EXPECT_EQ(engine.currentVoice, 1u) << typed;
  }
}

// A failed open leaves the list empty but the mark set. The next switch-on reopens the engine, and
// it now lists all four voices.
TEST_F(VoiceSelection, AnEngineThatFailedAtStartGetsAnotherTryOnSwitchOn) {
  engine.openSucceeds = false;
  engine.open();
  togglePrompts(menu);
  EXPECT_TRUE(menu.lastList.items.empty());
  EXPECT_TRUE(menu.checked);

  menu.checked = false;
  engine.openSucceeds = true;
  togglePrompts(menu);
  EXPECT_EQ(menu.lastList.items.size(), 4u);
  EXPECT_TRUE(engine.isOpen());
}

}  // namespace
}  // namespace vantrel
