/*
 * Presses the key of each row whose state is nonzero, so a key that stays held is pressed again at
 * every tick.
 */
#include "ui/keypad/poll_keypad.h"

namespace vantrel {

void pollKeypad(KeyStateSource& keys, Calculator& calc) {
  for (const PollRow& row : kPollTable) {
    if (keys.asyncKeyState(row.virtualKey) != 0)
      calc.pressKey(row.key);
  }
}

}  // namespace vantrel
