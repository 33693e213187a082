#pragma once

// Builds Win32 windows and controls from the shared layout table
// (ui/layout), at the DPI of the window's monitor (ui/win32/win32_dpi.h).
// The table's texts are UTF-8; they reach the wide (…W) functions as UTF-16.

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/layout/layout_table.h"
#include "ui/win32/win32_dpi.h"

namespace vantrel::win32 {

// The fonts of one window at one DPI, by character height, deleted with it.
class FontSet {
 public:
  explicit FontSet(UINT dpi = kLayoutDpi) : dpi_(dpi) {}
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  UINT dpi() const { return dpi_; }
  // Normal weight, face and character set left to the system; the height is
  // in the layout table's pixels, and 0 gives the system's interface font.
  HFONT font(int characterHeight);
  void swap(FontSet& other) noexcept {
    std::swap(dpi_, other.dpi_);
    fonts_.swap(other.fonts_);
  }

 private:
  UINT dpi_;
  std::map<int, HFONT> fonts_;
};

// The program's icon on a window at its DPI, in the title bar and in Alt+Tab,
// each drawn from the icon's image of the nearest size; deleted with it.
class WindowIcons {
 public:
  WindowIcons() = default;
  ~WindowIcons();
  WindowIcons(const WindowIcons&) = delete;
  WindowIcons& operator=(const WindowIcons&) = delete;
  // Gives window the icons for dpi, and lets the previous ones go.
  void show(HWND window, UINT dpi);

 private:
  HICON big_ = nullptr;
  HICON small_ = nullptr;
};

std::wstring wideText(std::string_view utf8);

// Registers a window class of the program: its icon, the arrow cursor and
// the button-face background. A class already registered (a second voice
// window) is fine.
bool registerWindowClass(const wchar_t* className, WNDPROC windowProc);

// Outer rectangle of window at dpi, centred on the primary screen.
RECT centredWindowRect(const layout::WindowLayout& window, UINT dpi);

// Creates the top-level window of layout, not shown yet, centred on the
// primary screen at the DPI of that monitor; fonts become that DPI's fonts
// and the window gets its icons. param reaches WM_NCCREATE. nullptr when the
// window cannot be created.
HWND createLayoutWindow(const layout::WindowLayout& layout, const wchar_t* className, DWORD style,
                        DWORD exStyle, HMENU menu, void* param, FontSet& fonts, WindowIcons& icons);

// Creates the control of row as a child of parent, placed as placeControl
// does, with its styles, text and start state. Hidden state holders and
// timers are not windows: nullptr for them.
HWND createControl(HWND parent, const layout::WindowLayout& window, const layout::Control& row,
                   int id, FontSet& fonts);

// The controls of a window with the layout rows they were made from.
using PlacedControls = std::vector<std::pair<HWND, const layout::Control*>>;

// WM_DPICHANGED: the window takes the outer rectangle the system suggests
// and its icons at the new DPI, its controls their places and fonts at the
// new DPI, and fonts the new DPI's fonts (the old ones are deleted once no
// control uses them).
void moveToDpi(HWND window, const layout::WindowLayout& layout, const PlacedControls& controls,
               FontSet& fonts, WindowIcons& icons, WPARAM wParam, LPARAM lParam);

}  // namespace vantrel::win32
