#include "ui/keypad/claimed_key_state.h"

#include <gtest/gtest.h>

#include "ui/keypad/window_key_state.h"

namespace vantrel {
namespace {

// A Return that a window took is nothing to the keypad while it is held,
// and not afterwards; the next Return is the keypad's again. Other keys are
// untouched.
TEST(ClaimedKeyState, AClaimedPressCountsForNothingUntilTheKeyIsUp) {
  WindowKeyState desktop;  // stands in for the desktop's key state
  ClaimedKeyState keys(desktop);
  desktop.keyPressed(kVkReturn);
  desktop.keyPressed(kVkNumpad0 + 2);
  keys.claim(kVkReturn);
  EXPECT_EQ(keys.asyncKeyState(kVkReturn), 0);
  EXPECT_EQ(keys.asyncKeyState(kVkNumpad0 + 2), kKeyDownNow | kPressedSincePrevious);
  EXPECT_EQ(keys.asyncKeyState(kVkReturn), 0);  // held: still the window's
  desktop.keyReleased(kVkReturn);
  EXPECT_EQ(keys.asyncKeyState(kVkReturn), 0);
  desktop.keyPressed(kVkReturn);
  EXPECT_EQ(keys.asyncKeyState(kVkReturn), kKeyDownNow | kPressedSincePrevious);
}

// A tap the window took, pressed and released before the next tick.
TEST(ClaimedKeyState, AClaimedTapIsNotSeenAtTheNextTick) {
  WindowKeyState desktop;
  ClaimedKeyState keys(desktop);
  desktop.keyPressed(kVkReturn);
  keys.claim(kVkReturn);
  desktop.keyReleased(kVkReturn);
  EXPECT_EQ(keys.asyncKeyState(kVkReturn), 0);
  EXPECT_EQ(keys.asyncKeyState(kVkReturn), 0);
}

}  // namespace
}  // namespace vantrel
