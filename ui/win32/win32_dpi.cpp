#include "ui/win32/win32_dpi.h"

namespace vantrel::win32 {
namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Looked up rather than imported, so that the program still starts on
// systems older than Windows 10.
GetDpiForWindowFunction getDpiForWindow() {
  static const auto function = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return function;
}

}  // namespace

UINT windowDpi(HWND window) {
  if (const auto function = getDpiForWindow()) {
    if (const UINT dpi = function(window); dpi != 0)
      return dpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kLayoutDpi;
}

}  // namespace vantrel::win32
