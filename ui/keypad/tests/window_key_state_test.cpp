#include "ui/keypad/window_key_state.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

constexpr int kVkNumpad5 = kVkNumpad0 + 5;

TEST(WindowKeyState, TapIsToldOnceHeldKeyAtEveryQuestion) {
  WindowKeyState keys;
  keys.keyPressed(kVkNumpad5);
  keys.keyReleased(kVkNumpad5);
  EXPECT_TRUE(keys.keyDownOrPending());
  EXPECT_EQ(keys.asyncKeyState(kVkNumpad5), kPressedSincePrevious);
  EXPECT_EQ(keys.asyncKeyState(kVkNumpad5), 0);
  EXPECT_FALSE(keys.keyDownOrPending());

  keys.keyPressed(kVkAdd);
  keys.keyPressed(kVkAdd);  // autorepeat
  EXPECT_EQ(keys.asyncKeyState(kVkAdd), kKeyDownNow | kPressedSincePrevious);
  keys.keyPressed(kVkAdd);
  EXPECT_EQ(keys.asyncKeyState(kVkAdd), kKeyDownNow);
  EXPECT_TRUE(keys.keyDownOrPending());
  keys.keyReleased(kVkAdd);
  EXPECT_EQ(keys.asyncKeyState(kVkAdd), 0);
  EXPECT_FALSE(keys.keyDownOrPending());
}

// Leaving the window takes the releases elsewhere: a held key must not stay
// held forever, but a press not yet polled still acts once.
TEST(WindowKeyState, FocusLossReleasesHeldKeysAndKeepsPresses) {
  WindowKeyState keys;
  keys.keyPressed(kVkReturn);
  keys.focusLost();
  EXPECT_EQ(keys.asyncKeyState(kVkReturn), kPressedSincePrevious);
  EXPECT_EQ(keys.asyncKeyState(kVkReturn), 0);
}

TEST(WindowKeyState, KeysOutsideThePollTableAreNotKept) {
  WindowKeyState keys;
  keys.keyPressed(0x31);  // the main row's "1"
  keys.keyPressed(0x1B);  // Escape
  EXPECT_FALSE(keys.keyDownOrPending());
}

TEST(EitherKeyState, EitherSourcesKeyCountsAndBothForgetWhatTheyTold) {
  WindowKeyState x11, window;
  EitherKeyState either(x11, window);
  EXPECT_FALSE(either.keyDownOrPending());
  x11.keyPressed(kVkNumpad5);
  window.keyPressed(kVkNumpad5);
  window.keyReleased(kVkNumpad5);
  window.keyPressed(kVkDivide);
  window.keyReleased(kVkDivide);
  EXPECT_TRUE(either.keyDownOrPending());
  EXPECT_EQ(either.asyncKeyState(kVkNumpad5), kKeyDownNow | kPressedSincePrevious);
  EXPECT_EQ(either.asyncKeyState(kVkNumpad5), kKeyDownNow);
  EXPECT_EQ(either.asyncKeyState(kVkDivide), kPressedSincePrevious);
  x11.keyReleased(kVkNumpad5);
  EXPECT_FALSE(either.keyDownOrPending());
}

}  // namespace
}  // namespace vantrel
