#include "ui/win32/win32_layout.h"

#include <algorithm>

namespace vantrel::win32 {
namespace {

using layout::Align;
using layout::ControlKind;

// The system's interface font at dpi. The stock font is made for the
// system's DPI: at that DPI it is used as it is, else one of the same face
// at the same size for dpi.
HFONT interfaceFont(UINT dpi) {
  auto* stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HDC screen = GetDC(nullptr);
  const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  LOGFONTW face{};
  if (systemDpi <= 0 || static_cast<UINT>(systemDpi) == dpi ||
      GetObjectW(stock, sizeof face, &face) == 0)
    return stock;
  face.lfHeight = MulDiv(face.lfHeight, static_cast<int>(dpi), systemDpi);
  face.lfWidth = 0;
  return CreateFontIndirectW(&face);
}

// Where row goes at dpi, relative to its window's client area.
RECT controlRect(const layout::WindowLayout& window, const layout::Control& row, UINT dpi) {
  int height = row.height;
  // The height of a combo box that drops down a list includes the list.
  if (row.kind == ControlKind::DropDownList || row.kind == ControlKind::DropDownCombo)
    height = std::max(height, layout::kMinDroppedComboHeight);
  const layout::Point at = layout::clientPosition(window, row);
  const int left = scaleToDpi(at.x, dpi);
  const int top = scaleToDpi(at.y, dpi);
  return RECT{left, top, left + scaleToDpi(row.width, dpi), top + scaleToDpi(height, dpi)};
}

void placeControl(HWND control, const layout::WindowLayout& window, const layout::Control& row,
                  FontSet& fonts) {
  const RECT r = controlRect(window, row, fonts.dpi());
  SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.font(row.fontHeight)), TRUE);
}

}  // namespace

FontSet::~FontSet() {
  for (const auto& [height, font] : fonts_) {
    if (font != GetStockObject(DEFAULT_GUI_FONT))
      DeleteObject(font);
  }
}

HFONT FontSet::font(int characterHeight) {
  auto it = fonts_.find(characterHeight);
  if (it != fonts_.end())
    return it->second;
  HFONT f = nullptr;
  if (characterHeight == 0) {
    f = interfaceFont(dpi_);
  } else {
    // A negative height asks for the character height, not the cell height.
    f = CreateFontW(-scaleToDpi(characterHeight, dpi_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, L"");
  }
  fonts_.emplace(characterHeight, f);
  return f;
}

WindowIcons::~WindowIcons() {
  if (big_ != nullptr)
    DestroyIcon(big_);
  if (small_ != nullptr)
    DestroyIcon(small_);
}

void WindowIcons::show(HWND window, UINT dpi) {
  // Windows' icon sizes at 96 DPI: 32 pixels, and 16 for the small icon.
  const auto load = [dpi](int size) {
    const int pixels = scaleToDpi(size, dpi);
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         pixels, pixels, LR_DEFAULTCOLOR));
  };
  WindowIcons previous;
  std::swap(previous.big_, big_);
  std::swap(previous.small_, small_);
  big_ = load(32);
  small_ = load(16);
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_));
}

std::wstring wideText(std::string_view utf8) {
  if (utf8.empty())
    return {};
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
  return out;
}

bool registerWindowClass(const wchar_t* className, WNDPROC windowProc) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = instance;
  // At the system's icon sizes; each window sets its own for its DPI
  // (WindowIcons). Shared: loaded once, never destroyed.
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                           GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                           LR_DEFAULTCOLOR | LR_SHARED));
  wc.hIconSm = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR | LR_SHARED));
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));  // an id, not a text
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = className;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

RECT centredWindowRect(const layout::WindowLayout& window, UINT dpi) {
  const int width = scaleToDpi(window.outerWidth, dpi);
  const int height = scaleToDpi(window.outerHeight, dpi);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  return RECT{left, top, left + width, top + height};
}

HWND createLayoutWindow(const layout::WindowLayout& layout, const wchar_t* className, DWORD style,
                        DWORD exStyle, HMENU menu, void* param, FontSet& fonts,
                        WindowIcons& icons) {
  RECT r = centredWindowRect(layout, kLayoutDpi);
  HWND window = CreateWindowExW(exStyle, className, wideText(layout.caption).c_str(), style, r.left,
                                r.top, r.right - r.left, r.bottom - r.top, nullptr, menu,
                                GetModuleHandleW(nullptr), param);
  if (window == nullptr)
    return nullptr;
  // Now that it is on a monitor, it takes that monitor's DPI.
  FontSet atDpi(windowDpi(window));
  fonts.swap(atDpi);
  icons.show(window, fonts.dpi());
  r = centredWindowRect(layout, fonts.dpi());
  SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return window;
}

HWND createControl(HWND parent, const layout::WindowLayout& window, const layout::Control& row,
                   int id, FontSet& fonts) {
  if (row.hiddenHolder || row.kind == ControlKind::Timer)
    return nullptr;

  const wchar_t* windowClass = L"BUTTON";
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  switch (row.kind) {
    case ControlKind::GroupBox:
      style |= BS_GROUPBOX | WS_GROUP;
      break;
    case ControlKind::PushButton:
      style |= BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | WS_TABSTOP | WS_GROUP;
      break;
    case ControlKind::RadioButton: {
      // Not BS_AUTORADIOBUTTON: the version 6 controls clear the rest of
      // the group when an auto radio button's mark is written, and a write
      // must leave the others as they are. The window checks a clicked
      // button and clears the others itself (MainWindow::command).
      style |= BS_RADIOBUTTON | BS_VCENTER | WS_TABSTOP;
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
      windowClass = L"EDIT";
      style |= ES_AUTOHSCROLL | WS_GROUP;
      style |= row.align == Align::Right ? ES_RIGHT : ES_LEFT;
      if (row.readOnly)
        style |= ES_READONLY;
      if (row.border)
        exStyle |= WS_EX_CLIENTEDGE;
      break;
    case ControlKind::DropDownList:
    case ControlKind::DropDownCombo:
      windowClass = L"COMBOBOX";
      style |= WS_VSCROLL | WS_TABSTOP | WS_GROUP;
      style |= row.kind == ControlKind::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
      break;
    case ControlKind::Timer:
      return nullptr;
  }
  if (!row.enabled)
    style |= WS_DISABLED;

  const RECT r = controlRect(window, row, fonts.dpi());
  HWND control = CreateWindowExW(exStyle, windowClass, wideText(row.text).c_str(), style, r.left,
                                 r.top, r.right - r.left, r.bottom - r.top, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  if (control == nullptr)
    return nullptr;
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.font(row.fontHeight)), FALSE);
  if (row.kind == ControlKind::EditBox)
    SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // no length limit
  if (row.kind == ControlKind::RadioButton && row.checked)
    SendMessageW(control, BM_SETCHECK, BST_CHECKED, 0);
  for (std::string_view item : row.items)
    SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wideText(item).c_str()));
  return control;
}

void moveToDpi(HWND window, const layout::WindowLayout& layout, const PlacedControls& controls,
               FontSet& fonts, WindowIcons& icons, WPARAM wParam, LPARAM lParam) {
  FontSet next(HIWORD(wParam));
  icons.show(window, next.dpi());
  for (const auto& [control, row] : controls)
    placeControl(control, layout, *row, next);
  fonts.swap(next);
  const auto* outer = reinterpret_cast<const RECT*>(lParam);
  SetWindowPos(window, nullptr, outer->left, outer->top, outer->right - outer->left,
               outer->bottom - outer->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace vantrel::win32
