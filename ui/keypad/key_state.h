#pragma once

// Where the keypad polling learns which keys are pressed. The calculator asks
// about one key at a time, by its Windows virtual-key code, and gets back a
// key state word with the same two bits Windows' GetAsyncKeyState reports:
// kKeyDownNow while the key is down at the moment of the question, and
// kPressedSincePrevious when it went down since the previous question about
// the same key. Asking clears the second bit, so each press is told once.
//
// Nothing here names a toolkit or a window system: the X11 source, the
// fallback fed by the window's own key events and the fakes of the tests all
// implement this one interface.

#include <cstdint>

namespace vantrel {

inline constexpr uint16_t kKeyDownNow = 0x8000;
inline constexpr uint16_t kPressedSincePrevious = 0x0001;

// The Windows virtual-key codes of the seventeen polled keys. They name the
// keys independently of any keyboard layout or window system.
inline constexpr int kVkBack = 0x08;
inline constexpr int kVkReturn = 0x0D;
inline constexpr int kVkNumpad0 = 0x60;  // kVkNumpad0 + n is keypad n
inline constexpr int kVkMultiply = 0x6A;
inline constexpr int kVkAdd = 0x6B;
inline constexpr int kVkSubtract = 0x6D;
inline constexpr int kVkDecimal = 0x6E;
inline constexpr int kVkDivide = 0x6F;

class KeyStateSource {
 public:
  virtual ~KeyStateSource() = default;
  // The state word of the key; 0 when it is up and was not pressed since the
  // previous question about it.
  virtual uint16_t asyncKeyState(int virtualKey) = 0;

  // False only when a poll now would find nothing: none of the seventeen
  // keys is held, and none was pressed and not yet asked about. The polling
  // may then rest until the source has news. A source that cannot tell
  // says true, and is polled at every tick.
  virtual bool keyDownOrPending() { return true; }
};

}  // namespace vantrel
