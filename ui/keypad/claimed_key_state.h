#pragma once

// The key state less the keys that one of the calculator's own windows took:
// Return choosing a menu item or pressing a message box's button, what is
// typed into the voice window's field. Such a key is that window's, not also
// a keypad key. A source that reports every key of the desktop (Windows'
// GetAsyncKeyState) cannot tell them apart; the shell, which sees its
// windows take them, claims them here.

#include <set>

#include "ui/keypad/key_state.h"

namespace vantrel {

class ClaimedKeyState final : public KeyStateSource {
 public:
  explicit ClaimedKeyState(KeyStateSource& keys) : keys_(keys) {}

  // A window of the calculator acts on the key, just pressed: the press is
  // taken from the source, and the key counts for nothing until the source
  // reports it up.
  void claim(int virtualKey);

  uint16_t asyncKeyState(int virtualKey) override;
  bool keyDownOrPending() override { return keys_.keyDownOrPending(); }

 private:
  KeyStateSource& keys_;
  std::set<int> claimed_;
};

}  // namespace vantrel
