#include "ui/win32/win32_event_loop.h"

#include "core/gbk_wide.h"
#include "core/phrases.h"

namespace vantrel::win32 {

void Win32EventLoop::pauseBlocking(int ms) {
  Sleep(static_cast<DWORD>(ms < 0 ? 0 : ms));
}

void Win32EventLoop::waitHandlingEvents(int ms) {
  if (ms <= 0)
    return;
  const DWORD start = GetTickCount();
  // Never sleeps: between passes it only reads the clock. Unsigned
  // subtraction keeps the count right across the clock's wrap.
  for (;;) {
    handlePendingEvents();
    handlePendingEvents();
    if (GetTickCount() - start > static_cast<DWORD>(ms))
      return;
    handlePendingEvents();
    handlePendingEvents();
  }
}

void Win32EventLoop::handlePendingEvents() {
  MSG msg;
  // The quit message stays queued for the main loop, so a wait is never cut
  // short by the closing of the last window.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      return;
    if (msg.message == WM_QUIT) {
      // Posted between the two looks: put it back and leave it to the main loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    dispatch(msg);
  }
}

int Win32EventLoop::showMessageBox(const Text& text, int style, const std::optional<Text>& title) {
  UINT flags = static_cast<UINT>(style);
  if ((flags & MB_SYSTEMMODAL) == 0)
    flags |= MB_TASKMODAL;
  const Text caption = title ? *title : Text(phrases::kDefaultBoxTitle);
  const int id = MessageBoxW(nullptr, gbkToWide(text).c_str(), gbkToWide(caption).c_str(), flags);
  // IDOK (1) .. IDNO (7) become 0 OK, 1 Cancel, 2 Abort, 3 Retry, 4 Ignore,
  // 5 Yes, 6 No.
  return id - IDOK;
}

namespace {

// The keypad's keys that type characters (with Num Lock on); Enter types
// none that is typed here.
bool keypadKey(WPARAM virtualKey) {
  return virtualKey >= VK_NUMPAD0 && virtualKey <= VK_DIVIDE;  // 0-9 * + separator - . /
}

}  // namespace

bool Win32EventLoop::typedIntoWindow(const MSG& msg) {
  if (typingWindow_ == nullptr || !typed_ ||
      (msg.hwnd != typingWindow_ && !IsChild(typingWindow_, msg.hwnd)))
    return false;
  // A character comes after the key message it was translated from, which
  // tells whether the keypad typed it.
  if (msg.message == WM_KEYDOWN)
    lastKeyFromKeypad_ = keypadKey(msg.wParam);
  // Bit 30: the key was down already, a repeat. A held key types once.
  constexpr LPARAM kRepeat = LPARAM{1} << 30;
  return msg.message == WM_CHAR && !lastKeyFromKeypad_ && (msg.lParam & kRepeat) == 0 &&
         typed_(static_cast<char32_t>(msg.wParam));
}

void Win32EventLoop::dispatch(MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && escapeWindow_ != nullptr &&
      (msg.hwnd == escapeWindow_ || IsChild(escapeWindow_, msg.hwnd))) {
    // As the close button does.
    PostMessageW(escapeWindow_, WM_SYSCOMMAND, SC_CLOSE, 0);
    return;
  }
  if (typedIntoWindow(msg))
    return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

int Win32EventLoop::run() {
  MSG msg;
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
    if (got == -1)
      break;
    dispatch(msg);
  }
  return got == 0 ? static_cast<int>(msg.wParam) : 0;
}

}  // namespace vantrel::win32
