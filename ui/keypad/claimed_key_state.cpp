#include "ui/keypad/claimed_key_state.h"

namespace vantrel {

void ClaimedKeyState::claim(int virtualKey) {
  // Asking takes the press the window acted on, so no later question sees it.
  (void)keys_.asyncKeyState(virtualKey);
  claimed_.insert(virtualKey);
}

uint16_t ClaimedKeyState::asyncKeyState(int virtualKey) {
  const uint16_t state = keys_.asyncKeyState(virtualKey);
  if (!claimed_.contains(virtualKey))
    return state;
  if ((state & kKeyDownNow) != 0)
    return 0;  // still held since the window took it
  // Up again: the key is the keypad's once more, and a press since the
  // claim was a new one.
  claimed_.erase(virtualKey);
  return state;
}

}  // namespace vantrel
