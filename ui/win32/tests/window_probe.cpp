// Reads the running calculator's windows for the end-to-end test, the way an
// accessibility tool would: where each control is on the screen, what it
// shows and whether it is enabled or checked, and which message boxes are
// open. It never clicks or types: the test does that through the X server,
// as a person would. Output is UTF-8, one line per item, fields separated by
// tabs (texts may hold spaces or be empty):
//   system  <the ANSI code page> <the system's DPI>
//   window  <class> <left> <top> <right> <bottom> <enabled 0|1> <caption>
//   control <name> <centre x> <centre y> <enabled 0|1> <checked 0|1> <text>
//   voices  <number of items in the voice window's combo box>
//   box     <OK button centre x> <y> <title> <text>
//   popup   <left> <top> <right> <bottom> of an open drop-down menu
//   droplist <left> <top> <right> <bottom> <item height> of a dropped combo list
//   item    <index> <text>, for each item of that list
// Menus belong to the process that made them, so they are tested by use.
// Texts are read through the wide functions, so they come out the same
// whatever the system's code page; positions are in the screen's pixels.
//
// With --file-version FILE it prints what Windows shows of a program's
// version information instead:
//   version <FileVersion> <ProductVersion> <ProductName> <FileDescription> <OriginalFilename>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/layout/layout_table.h"

namespace {

// The main window numbers its controls from 100 in the order of its layout
// table, and the voice window's one control is 100.
constexpr int kFirstControlId = 100;

std::string utf8(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 1), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

// WM_GETTEXT rather than GetWindowText, which does not ask the controls of
// another process for their text.
std::string windowText(HWND w) {
  wchar_t buffer[1024] = {};
  SendMessageTimeoutW(w, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000,
                      nullptr);
  return utf8(buffer);
}

void printControls(HWND window, const vantrel::layout::WindowLayout& l) {
  int id = kFirstControlId;
  for (const auto& row : l.controls) {
    HWND c = GetDlgItem(window, id++);
    if (c == nullptr)
      continue;
    RECT r;
    GetWindowRect(c, &r);
    const bool checked = SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED &&
                         row.kind == vantrel::layout::ControlKind::RadioButton;
    std::printf("control\t%.*s\t%ld\t%ld\t%d\t%d\t%s\n", static_cast<int>(row.name.size()),
                row.name.data(), (r.left + r.right) / 2, (r.top + r.bottom) / 2,
                IsWindowEnabled(c) ? 1 : 0, checked ? 1 : 0, windowText(c).c_str());
  }
}

// The items of another process's dropped combo list, asked for in UTF-16
// so that the probe's own code page plays no part.
void printListItems(HWND list) {
  const auto count = static_cast<long>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (long i = 0; i < count; ++i) {
    const auto index = static_cast<WPARAM>(i);
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    std::wstring item(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(item.data()));
    std::printf("item\t%ld\t%s\n", i, utf8(item.c_str()).c_str());
  }
}

BOOL CALLBACK printWindow(HWND w, LPARAM) {
  if (!IsWindowVisible(w))
    return TRUE;
  wchar_t wideClass[64] = {};
  GetClassNameW(w, wideClass, 64);
  const std::string name = utf8(wideClass);
  const char* cls = name.c_str();
  RECT r;
  GetWindowRect(w, &r);
  if (name == "VantrelMainWindow" || name == "VantrelVoiceWindow") {
    std::printf("window\t%s\t%ld\t%ld\t%ld\t%ld\t%d\t%s\n", cls, r.left, r.top, r.right, r.bottom,
                IsWindowEnabled(w) ? 1 : 0, windowText(w).c_str());
    const bool main = name == "VantrelMainWindow";
    printControls(
        w, main ? vantrel::layout::mainWindowLayout() : vantrel::layout::voiceWindowLayout());
    if (!main)
      std::printf("voices\t%ld\n", static_cast<long>(SendMessageW(GetDlgItem(w, kFirstControlId),
                                                                  CB_GETCOUNT, 0, 0)));
  } else if (name == "#32768") {
    std::printf("popup\t%ld\t%ld\t%ld\t%ld\n", r.left, r.top, r.right, r.bottom);
  } else if (name == "ComboLBox") {
    std::printf("droplist\t%ld\t%ld\t%ld\t%ld\t%ld\n", r.left, r.top, r.right, r.bottom,
                static_cast<long>(SendMessageW(w, LB_GETITEMHEIGHT, 0, 0)));
    printListItems(w);
  } else if (name == "#32770") {
    // A message box: its text is the static control with the id 0xFFFF.
    HWND text = GetDlgItem(w, 0xFFFF);
    RECT ok{};
    if (HWND button = GetDlgItem(w, IDOK))
      GetWindowRect(button, &ok);
    std::printf("box\t%ld\t%ld\t%s\t%s\n", (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2,
                windowText(w).c_str(), text ? windowText(text).c_str() : "");
  }
  return TRUE;
}

// The version information of file as Explorer's properties show it.
int printFileVersion(const wchar_t* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0)
    return 1;
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(file, 0, size, data.data()))
    return 1;
  struct Translation {
    WORD language, codePage;
  }* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &length) ||
      length < sizeof(Translation))
    return 1;
  std::printf("version");
  for (const wchar_t* key : {L"FileVersion", L"ProductVersion", L"ProductName", L"FileDescription",
                             L"OriginalFilename"}) {
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
             translation->codePage, key);
    wchar_t* value = nullptr;
    UINT chars = 0;
    const bool found =
        VerQueryValueW(data.data(), path, reinterpret_cast<void**>(&value), &chars) && chars > 0;
    std::printf("\t%s", found ? utf8(value).c_str() : "");
  }
  std::printf("\n");
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc == 3 && std::wstring(argv[1]) == L"--file-version")
    return printFileVersion(argv[2]);
  // Screen pixels, whatever the DPI: the X clicks land on them.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  std::printf("system\t%u\t%u\n", GetACP(), GetDpiForSystem());
  EnumWindows(printWindow, 0);
  std::fflush(stdout);
  return 0;
}
