#include "ui/win32/async_key_state.h"

#include <windows.h>

namespace vantrel::win32 {

uint16_t AsyncKeyState::asyncKeyState(int virtualKey) {
  // The state word as it is: bit 15 down now, bit 0 pressed since the last ask.
  return static_cast<uint16_t>(GetAsyncKeyState(virtualKey));
}

}  // namespace vantrel::win32
