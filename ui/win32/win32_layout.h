#pragma once

// Builds Win32 windows and controls from the shared layout table
// (ui/layout). The table's texts are UTF-8; they reach the ANSI (…A)
// functions as GBK, the program's code page.

#include <windows.h>

#include <map>

#include "core/text.h"
#include "ui/layout/layout_table.h"

namespace vantrel::win32 {

// The fonts of one window, by character height, deleted with it.
class FontSet {
 public:
  FontSet() = default;
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  // Normal weight, face and character set left to the system; 0 gives the
  // system's interface font.
  HFONT font(int characterHeight);

 private:
  std::map<int, HFONT> fonts_;
};

Text gbkText(std::string_view utf8);

// Registers a window class of the program: its icon, the arrow cursor and
// the button-face background. A class already registered (a second voice
// window) is fine.
bool registerWindowClass(const char* className, WNDPROC windowProc);

// Outer rectangle of window, centred on the primary screen.
RECT centredWindowRect(const layout::WindowLayout& window);

// Creates the control of row as a child of parent at its client position,
// with its styles, text, font and start state. Hidden state holders and
// timers are not windows: nullptr for them.
HWND createControl(HWND parent, const layout::WindowLayout& window, const layout::Control& row,
                   int id, FontSet& fonts);

}  // namespace vantrel::win32
