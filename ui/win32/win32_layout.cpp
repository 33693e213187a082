#include "ui/win32/win32_layout.h"

#include <algorithm>

#include "core/gbk.h"

namespace vantrel::win32 {

using layout::Align;
using layout::ControlKind;

FontSet::~FontSet() {
  for (const auto& [height, font] : fonts_) {
    if (height != 0)
      DeleteObject(font);
  }
}

HFONT FontSet::font(int characterHeight) {
  auto it = fonts_.find(characterHeight);
  if (it != fonts_.end())
    return it->second;
  HFONT f = nullptr;
  if (characterHeight == 0) {
    f = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  } else {
    // A negative height asks for the character height, not the cell height.
    f = CreateFontA(-characterHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, "");
  }
  fonts_.emplace(characterHeight, f);
  return f;
}

Text gbkText(std::string_view utf8) {
  return utf8ToGbk(utf8);
}

bool registerWindowClass(const char* className, WNDPROC windowProc) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = className;
  return RegisterClassExA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

RECT centredWindowRect(const layout::WindowLayout& window) {
  const int left = (GetSystemMetrics(SM_CXSCREEN) - window.outerWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - window.outerHeight) / 2;
  return RECT{left, top, left + window.outerWidth, top + window.outerHeight};
}

HWND createControl(HWND parent, const layout::WindowLayout& window, const layout::Control& row,
                   int id, FontSet& fonts) {
  if (row.hiddenHolder || row.kind == ControlKind::Timer)
    return nullptr;

  const char* windowClass = "BUTTON";
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  int height = row.height;
  switch (row.kind) {
    case ControlKind::GroupBox:
      style |= BS_GROUPBOX | WS_GROUP;
      break;
    case ControlKind::PushButton:
      style |= BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | WS_TABSTOP | WS_GROUP;
      break;
    case ControlKind::RadioButton: {
      style |= BS_AUTORADIOBUTTON | BS_VCENTER | WS_TABSTOP;
      style |= row.align == Align::Right ? BS_RIGHT : BS_LEFT;
      // The radio buttons of one group box clear each other: the first of
      // them starts the group, and every other control starts one of its own.
      const auto controls = window.controls;
      const auto first = std::find_if(controls.begin(), controls.end(), [&](const auto& c) {
        return c.kind == ControlKind::RadioButton && c.parent == row.parent;
      });
      if (&*first == &row)
        style |= WS_GROUP;
      break;
    }
    case ControlKind::EditBox:
      windowClass = "EDIT";
      style |= ES_AUTOHSCROLL | WS_GROUP;
      style |= row.align == Align::Right ? ES_RIGHT : ES_LEFT;
      if (row.readOnly)
        style |= ES_READONLY;
      if (row.border)
        exStyle |= WS_EX_CLIENTEDGE;
      break;
    case ControlKind::DropDownList:
    case ControlKind::DropDownCombo:
      windowClass = "COMBOBOX";
      style |= WS_VSCROLL | WS_TABSTOP | WS_GROUP;
      style |= row.kind == ControlKind::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
      // The height of a combo box includes its dropped-down list.
      height = std::max(height, layout::kMinDroppedComboHeight);
      break;
    case ControlKind::Timer:
      return nullptr;
  }
  if (!row.enabled)
    style |= WS_DISABLED;

  const layout::Point at = layout::clientPosition(window, row);
  const Text text = gbkText(row.text);
  HWND control = CreateWindowExA(exStyle, windowClass, text.c_str(), style, at.x, at.y, row.width,
                                 height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
  if (control == nullptr)
    return nullptr;
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.font(row.fontHeight)), FALSE);
  if (row.kind == ControlKind::EditBox)
    SendMessageA(control, EM_SETLIMITTEXT, 0, 0);  // no length limit
  if (row.kind == ControlKind::RadioButton && row.checked)
    SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
  for (std::string_view item : row.items) {
    const Text t = gbkText(item);
    SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
  }
  return control;
}

}  // namespace vantrel::win32
