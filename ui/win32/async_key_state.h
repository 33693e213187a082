#pragma once

// The keyboard's system-wide key state on Windows: GetAsyncKeyState reports
// the physical keys whichever program has the focus.

#include "ui/keypad/key_state.h"

namespace vantrel::win32 {

class AsyncKeyState final : public KeyStateSource {
 public:
  uint16_t asyncKeyState(int virtualKey) override;
};

}  // namespace vantrel::win32
