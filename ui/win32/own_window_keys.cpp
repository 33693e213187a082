#include "ui/win32/own_window_keys.h"

#include "ui/keypad/poll_keypad.h"

namespace vantrel::win32 {
namespace {

// The hook procedure has no context of its own.
OwnWindowKeys* installed = nullptr;

}  // namespace

OwnWindowKeys::OwnWindowKeys(ClaimedKeyState& keys) : keys_(keys) {
  installed = this;
  hook_ = SetWindowsHookExW(WH_MSGFILTER, &OwnWindowKeys::filter, nullptr, GetCurrentThreadId());
}

OwnWindowKeys::~OwnWindowKeys() {
  if (hook_ != nullptr)
    UnhookWindowsHookEx(hook_);
  if (installed == this)
    installed = nullptr;
}

bool OwnWindowKeys::takes(int code, const MSG& msg) {
  if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) ||
      !isPolled(static_cast<int>(msg.wParam)))
    return false;
  switch (code) {
    case MSGF_MENU:       // chooses the item
    case MSGF_DIALOGBOX:  // presses the box's button
      return msg.wParam == VK_RETURN;
    case kVoiceWindowMessages:  // its field takes what is typed, Return the choice
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK OwnWindowKeys::filter(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && installed != nullptr) {
    const MSG& msg = *reinterpret_cast<const MSG*>(lParam);
    if (takes(code, msg))
      installed->keys_.claim(static_cast<int>(msg.wParam));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace vantrel::win32
