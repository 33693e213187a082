#include "ui/keypad/window_key_state.h"

#include "ui/keypad/poll_keypad.h"

namespace vantrel {

void WindowKeyState::keyPressed(int virtualKey) {
  if (!isPolled(virtualKey) || held_.contains(virtualKey))
    return;
  held_.insert(virtualKey);
  pending_.insert(virtualKey);
}

void WindowKeyState::keyReleased(int virtualKey) {
  held_.erase(virtualKey);
}

void WindowKeyState::focusLost() {
  held_.clear();
}

uint16_t WindowKeyState::asyncKeyState(int virtualKey) {
  uint16_t state = held_.contains(virtualKey) ? kKeyDownNow : 0;
  if (pending_.erase(virtualKey) > 0)
    state |= kPressedSincePrevious;
  return state;
}

bool WindowKeyState::keyDownOrPending() {
  return !held_.empty() || !pending_.empty();
}

}  // namespace vantrel
