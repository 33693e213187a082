#pragma once

// The key state as the calculator's own windows see it: the fallback where
// no system-wide key state can be had (a Wayland session without an X11
// server), and the complement of the X11 state on a Wayland session with
// one, where keys typed into the calculator's own (Wayland) windows never
// reach the X server. The shell feeds it the key events its windows receive,
// already turned into virtual-key codes, so keys act only while one of the
// calculator's windows has the focus.

#include <set>

#include "ui/keypad/key_state.h"

namespace vantrel {

class WindowKeyState final : public KeyStateSource {
 public:
  // A repeated press of a held key (autorepeat) changes nothing.
  void keyPressed(int virtualKey);
  void keyReleased(int virtualKey);
  // The windows lost the focus: the releases of the keys held now will go
  // elsewhere, so they count as released. Presses not yet asked about stay.
  void focusLost();

  uint16_t asyncKeyState(int virtualKey) override;
  bool keyDownOrPending() override;

 private:
  std::set<int> held_;
  std::set<int> pending_;
};

// Either source's key counts: the X11 state of the other programs' windows
// joined to the calculator's own windows' events.
class EitherKeyState final : public KeyStateSource {
 public:
  EitherKeyState(KeyStateSource& first, KeyStateSource& second) : first_(first), second_(second) {}
  // Asks both, so that each forgets the press it reports.
  uint16_t asyncKeyState(int virtualKey) override {
    const uint16_t a = first_.asyncKeyState(virtualKey);
    return static_cast<uint16_t>(a | second_.asyncKeyState(virtualKey));
  }
  bool keyDownOrPending() override {
    const bool a = first_.keyDownOrPending();  // both drain their news
    return second_.keyDownOrPending() || a;
  }

 private:
  KeyStateSource& first_;
  KeyStateSource& second_;
};

}  // namespace vantrel
