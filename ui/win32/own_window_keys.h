#pragma once

// The keys that the calculator's own menus, message boxes and voice window act
// on are theirs alone: Return choosing a menu item or pressing a box's
// button, what is typed into the voice window's field. GetAsyncKeyState
// reports them like any other key, so this claims them on the key state the
// keypad polling reads, and Return choosing 粘贴 is not also "=".
//
// Menus and message boxes run message loops of the system's own. Windows
// shows each of their messages to the thread's message filter hook
// (WH_MSGFILTER) before the menu or box acts on it; the voice window's loop
// does the same with a code of its own. A key message is handled before any
// timer message waiting with it, so the claim comes before the tick that
// would have polled the key.

#include <windows.h>

#include "ui/keypad/claimed_key_state.h"

namespace vantrel::win32 {

// The message filter code of the voice window's loop (from MSGF_USER on, the
// codes are the program's own).
inline constexpr int kVoiceWindowMessages = MSGF_USER + 1;

class OwnWindowKeys {
 public:
  // Installs the hook for the calling thread, the event thread; one at a time.
  explicit OwnWindowKeys(ClaimedKeyState& keys);
  ~OwnWindowKeys();
  OwnWindowKeys(const OwnWindowKeys&) = delete;
  OwnWindowKeys& operator=(const OwnWindowKeys&) = delete;

  // Whether the window whose loop shows msg, told by the filter code
  // (MSGF_MENU, MSGF_DIALOGBOX or kVoiceWindowMessages), acts on the polled
  // key that msg presses. Digits typed while a message box shows are not the
  // box's.
  static bool takes(int code, const MSG& msg);

 private:
  static LRESULT CALLBACK filter(int code, WPARAM wParam, LPARAM lParam);

  ClaimedKeyState& keys_;
  HHOOK hook_ = nullptr;
};

}  // namespace vantrel::win32
