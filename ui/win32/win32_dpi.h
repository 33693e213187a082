#pragma once

// The layout table's sizes are in pixels at 96 DPI; the program is aware of
// each monitor's DPI (its manifest says so) and shows every size at the DPI
// of the monitor its window is on, fonts included.

#include <windows.h>

namespace vantrel::win32 {

inline constexpr UINT kLayoutDpi = 96;

// The DPI of the monitor window is on: GetDpiForWindow where the system has
// it (Windows 10), else the screen's DPI.
UINT windowDpi(HWND window);

// value, a size in the layout table's pixels, in pixels at dpi.
inline int scaleToDpi(int value, UINT dpi) {
  return MulDiv(value, static_cast<int>(dpi), static_cast<int>(kLayoutDpi));
}

}  // namespace vantrel::win32
