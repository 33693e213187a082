#include "ui/win32/voice_window.h"

namespace vantrel::win32 {
namespace {

constexpr char kClassName[] = "VantrelVoiceWindow";
constexpr int kComboId = 100;

// Fixed frame with a title bar, system menu and close only.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
// Above the windows of all programs, without a taskbar button.
constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;

}  // namespace

VoiceWindow::VoiceWindow(Win32EventLoop& loop, SpeechEngine& engine)
    : loop_(loop), engine_(engine) {}

VoiceWindow::~VoiceWindow() {
  if (window_ != nullptr)
    DestroyWindow(window_);
}

bool VoiceWindow::runModal(HWND mainWindow) {
  if (!registerWindowClass(kClassName, &VoiceWindow::windowProc))
    return false;

  const layout::WindowLayout& l = layout::voiceWindowLayout();
  const RECT r = centredWindowRect(l);
  // No owner window: dialog mode disables the main window instead.
  window_ = CreateWindowExA(kExStyle, kClassName, gbkText(l.caption).c_str(), kStyle, r.left, r.top,
                            l.outerWidth, l.outerHeight, nullptr, nullptr,
                            GetModuleHandleA(nullptr), this);
  if (window_ == nullptr)
    return false;
  for (const layout::Control& row : l.controls) {
    if (HWND control = createControl(window_, l, row, kComboId, fonts_);
        control != nullptr && row.binding == layout::Binding::VoiceList)
      combo_ = control;
  }

  // The created event. Events handled while it lists the voices may run
  // other handlers, the main window's included: it is not disabled yet.
  fillVoiceList(engine_, *this, loop_);

  mainWindow_ = mainWindow;
  if (mainWindow_ != nullptr)
    EnableWindow(mainWindow_, FALSE);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);

  MSG msg;
  while (window_ != nullptr) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: leave the quit message to the main loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got == -1)
      break;
    loop_.dispatch(msg);
  }
  if (window_ != nullptr)
    DestroyWindow(window_);
  if (mainWindow_ != nullptr && IsWindow(mainWindow_))
    EnableWindow(mainWindow_, TRUE);
  return true;
}

void VoiceWindow::addItem(const Text& name) {
  if (combo_ != nullptr)
    SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

Text VoiceWindow::text() const {
  if (combo_ == nullptr)
    return {};
  const int length = GetWindowTextLengthA(combo_);
  if (length <= 0)
    return {};
  Text t(static_cast<size_t>(length) + 1, '\0');
  const int n = GetWindowTextA(combo_, t.data(), length + 1);
  t.resize(static_cast<size_t>(n > 0 ? n : 0));
  return t;
}

LRESULT CALLBACK VoiceWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<VoiceWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr)
    return DefWindowProcA(window, message, wParam, lParam);
  return self->handle(window, message, wParam, lParam);
}

LRESULT VoiceWindow::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The main window takes input again before this one goes, so the
      // system hands the activation back to it.
      if (mainWindow_ != nullptr && IsWindow(mainWindow_))
        EnableWindow(mainWindow_, TRUE);
      break;  // DefWindowProc destroys the window
    case WM_DESTROY:
      // About to be destroyed: the combo box still exists.
      applyVoiceChoice(engine_, *this);
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      combo_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace vantrel::win32
