#include "ui/win32/voice_window.h"

#include "core/gbk_wide.h"
#include "ui/win32/own_window_keys.h"

namespace vantrel::win32 {
namespace {

constexpr wchar_t kClassName[] = L"VantrelVoiceWindow";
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
  // No owner window: dialog mode disables the main window instead.
  window_ = createLayoutWindow(l, kClassName, kStyle, kExStyle, nullptr, this, fonts_, icons_);
  if (window_ == nullptr)
    return false;
  for (const layout::Control& row : l.controls) {
    HWND control = createControl(window_, l, row, kComboId, fonts_);
    if (control == nullptr)
      continue;
    placed_.emplace_back(control, &row);
    if (row.binding == layout::Binding::VoiceList)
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
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: leave the quit message to the main loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got == -1)
      break;
    // As a dialog box's loop does: the message filter learns which keys
    // the window takes (own_window_keys.h).
    if (CallMsgFilterW(&msg, kVoiceWindowMessages))
      continue;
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
    SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(gbkToWide(name).c_str()));
}

Text VoiceWindow::text() const {
  if (combo_ == nullptr)
    return {};
  const int length = GetWindowTextLengthW(combo_);
  if (length <= 0)
    return {};
  std::wstring t(static_cast<size_t>(length) + 1, L'\0');
  const int n = GetWindowTextW(combo_, t.data(), length + 1);
  t.resize(static_cast<size_t>(n > 0 ? n : 0));
  return wideToGbk(t);
}

LRESULT CALLBACK VoiceWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<VoiceWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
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
    case WM_DPICHANGED:
      moveToDpi(window, layout::voiceWindowLayout(), placed_, fonts_, icons_, wParam, lParam);
      return 0;
    case WM_DESTROY:
      // About to be destroyed: the combo box still exists.
      applyVoiceChoice(engine_, *this);
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      combo_ = nullptr;
      placed_.clear();
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vantrel::win32
