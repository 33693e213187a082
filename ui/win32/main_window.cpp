/*
 * Builds the calculator's main window from the layout table and routes its events. create() fills
 * the menu bar from the menu items, asks createControl for a window for each layout row and starts
 * the keypad timer, giving menu items ids from 1000 and rows ids from 100. windowProc finds the
 * object through GWLP_USERDATA and passes messages to handle, which sends clicks and menu commands
 * to command and timer ticks to pollKeypad, and handles edit colouring and DPI changes. The view
 * operations find controls by layout name in controls_, and the prompt switch is the check mark of
 * the TogglePrompts menu item.
 */
#include "ui/win32/main_window.h"

#include <iterator>

#include "core/gbk_wide.h"
#include "ui/app/menu_commands.h"
#include "ui/keypad/poll_keypad.h"
#include "ui/keypad/typed_keys.h"
#include "ui/win32/voice_window.h"

namespace vantrel::win32 {
namespace {

constexpr wchar_t kClassName[] = L"VantrelMainWindow";
constexpr int kFirstControlId = 100;
// command looks up menuActions_ before byId_, so menu and control ids must not meet: rows take 100
// up to 100 plus their count minus one, which stays below 1000 while the layout has under 900
// rows.
constexpr int kFirstMenuId = 1000;
constexpr UINT_PTR kKeypadTimer = 1;

// The main window: fixed dialog frame, system menu and minimise, no maximise.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

const layout::WindowLayout& mainLayout() {
  return layout::mainWindowLayout();
}

}  // namespace

// prompts_ is declared before calc_, so it is fully built when calc_ receives it. The radix lambda
// reads calc_ only when called, after construction.
MainWindow::MainWindow(Win32EventLoop& loop, SpeechEngine& engine, KeyStateSource& keys,
                       Clipboard& clipboard, std::function<void()> exitProgram)
    : loop_(loop),
      engine_(engine),
      keys_(keys),
      clipboard_(clipboard),
      exitProgram_(std::move(exitProgram)),
      prompts_(*this, engine, loop),
      calc_(*this, loop, prompts_),
      chineseVoiceNotice_(engine, loop) {
  // A result is read in the radix it is written in: the checked radio button.
  prompts_.setRadixSource([this] { return calc_.state().checkedRadix; });
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) {
    // With the pointer cleared, windowProc hands the messages DestroyWindow sends to
    // DefWindowProcW rather than to handle on an object being destroyed.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (editBackground_ != nullptr)
    DeleteObject(editBackground_);
}

bool MainWindow::create() {
  if (!registerWindowClass(kClassName, &MainWindow::windowProc))
    return false;

  // The menu bar. No item has a shortcut or an access key.
  HMENU bar = CreateMenu();
  std::map<std::string_view, HMENU> menus;
  for (std::string_view title : layout::menuBarTitles()) {
    HMENU popup = CreatePopupMenu();
    menus[title] = popup;
    AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                wideText(title).c_str());
  }
  // Only real items take an id, so two items with a separator between them get 1000 and 1001.
  int menuId = kFirstMenuId;
  for (const layout::MenuItem& item : layout::menuItems()) {
    HMENU popup = menus[item.menu];
    if (item.separator) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING;
    flags |= item.checked ? MF_CHECKED : MF_UNCHECKED;
    flags |= item.enabled ? MF_ENABLED : MF_GRAYED;
    AppendMenuW(popup, flags, static_cast<UINT_PTR>(menuId), wideText(item.text).c_str());
    menuActions_[menuId] = item.action;
    // Kept so promptsChecked and setPromptsChecked can reach the item by command id.
    if (item.action == layout::MenuAction::TogglePrompts) {
      promptsMenu_ = popup;
      promptsItem_ = static_cast<UINT>(menuId);
    }
    ++menuId;
  }

  const layout::WindowLayout& l = mainLayout();
  // Returned for read-only edit boxes in WM_CTLCOLORSTATIC and deleted in the destructor.
  editBackground_ = CreateSolidBrush(RGB(255, 255, 255));
  window_ = createLayoutWindow(l, kClassName, kStyle, 0, bar, this, fonts_, icons_);
  // window_ is set only once this returns; until then windowProc sees window_ null and sends every
  // message to DefWindowProcW, so handle never runs during creation.
  if (window_ == nullptr) {
    DestroyMenu(bar);
    return false;
  }

  // Every row takes an id, even hidden holders and timers that make no window, so byId_ maps each
  // id back to its row, while controls_ and placed_ hold only real windows.
  int id = kFirstControlId;
  for (const layout::Control& row : l.controls) {
    byId_[id] = &row;
    if (HWND control = createControl(window_, l, row, id, fonts_)) {
      controls_[row.name] = control;
      placed_.emplace_back(control, &row);
    }
    // A timer row has no window; it starts the keypad timer at its own interval.
    if (row.kind == layout::ControlKind::Timer)
      SetTimer(window_, kKeypadTimer, static_cast<UINT>(row.intervalMs), nullptr);
    ++id;
  }
  loop_.setEscapeWindow(window_);
  // Both are cleared again in WM_DESTROY, so the loop never targets a destroyed window.
  loop_.setTypingWindow(window_, [this](char32_t c) { return typeKey(c); });
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  return true;
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  // Null before WM_NCCREATE and after the destructor has cleared it.
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Clicks (BN_CLICKED is 0) and menu commands; edit and combo box
      // notifications have no handler.
      if (HIWORD(wParam) == BN_CLICKED)
        command(LOWORD(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == kKeypadTimer)
        pollKeypad(keys_, calc_);
      return 0;
    case WM_CTLCOLORSTATIC: {
      // Read-only edit boxes draw black on white, like the writable ones;
      // radio buttons and group boxes keep the button face.
      wchar_t cls[16] = {};
      // A buffer of 16 is enough for "EDIT"; longer class names are cut short and simply fail the
      // comparison.
      GetClassNameW(reinterpret_cast<HWND>(lParam), cls, static_cast<int>(std::size(cls)));
      if (lstrcmpiW(cls, L"EDIT") != 0)
        break;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(editBackground_);
    }
    case WM_DPICHANGED:
      // wParam and lParam carry the new DPI and the rectangle the system suggests; the window and
      // its controls, fonts and icons are resized to them.
      moveToDpi(window_, mainLayout(), placed_, fonts_, icons_, wParam, lParam);
      return 0;
    case WM_DESTROY:
      KillTimer(window_, kKeypadTimer);
      loop_.setEscapeWindow(nullptr);
      loop_.setTypingWindow(nullptr, {});
      // Stops windowProc calling handle and stops the destructor destroying the window a second
      // time.
      window_ = nullptr;
      // The last window of the program is gone: the main loop ends.
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::command(int id) {
  if (const auto action = menuActions_.find(id); action != menuActions_.end()) {
    runMenuAction(action->second, {*this, calc_, clipboard_, loop_, exitProgram_});
    // Once the voice window is closed, the user is told when no Chinese voice
    // can speak the prompts.
    if (action->second == layout::MenuAction::TogglePrompts)
      chineseVoiceNotice_.promptsSwitched(promptsChecked());
    return;
  }
  const auto row = byId_.find(id);
  if (row == byId_.end())
    return;
  const layout::Control& c = *row->second;
  if (c.binding == layout::Binding::Key && c.key) {
    calc_.pressKey(*c.key);
  } else if (c.binding == layout::Binding::Radix && c.radix) {
    // As an auto radio button does: the clicked one is checked and the
    // others of its group box are cleared before the radix switch runs.
    for (const auto& [otherId, other] : byId_) {
      // All rows are scanned for radio buttons in the same group box; clicking 十六进制 checks it and
      // clears 十进制.
      if (other->kind == layout::ControlKind::RadioButton && other->parent == c.parent)
        SendMessageW(GetDlgItem(window_, otherId), BM_SETCHECK,
                     other == &c ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    calc_.radioClicked(*c.radix);
  }
}

bool MainWindow::typeKey(char32_t character) {
  const std::optional<Key> key = keyOfCharacter(character);
  if (!key)
    return false;
  const layout::Control* row = layout::controlForKey(*key);
  if (row == nullptr)
    return false;
  // A key with no window or a disabled button still returns true: the character counts as taken
  // but presses nothing.
  if (HWND button = control(row->name); button != nullptr && IsWindowEnabled(button))
    calc_.pressKey(*key);
  return true;
}

HWND MainWindow::control(std::string_view name) const {
  const auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

void MainWindow::setControlText(const char* name, const Text& text) {
  // An unknown name changes nothing; the GBK text is widened before it is shown.
  if (const auto it = controls_.find(name); it != controls_.end())
    SetWindowTextW(it->second, gbkToWide(text).c_str());
}

void MainWindow::showEntry(const Text& entry) {
  setControlText("编辑框1", entry);
}

void MainWindow::showOperand(const Text& operand) {
  setControlText("编辑框2", operand);
}

void MainWindow::showOpMark(const Text& opMark) {
  setControlText("编辑框4", opMark);
}

void MainWindow::setCaption(const Text& caption) {
  if (window_ != nullptr)
    SetWindowTextW(window_, gbkToWide(caption).c_str());
}

void MainWindow::setKeyEnabled(Key key, bool enabled) {
  const layout::Control* row = layout::controlForKey(key);
  if (row == nullptr)
    return;
  if (const auto it = controls_.find(row->name); it != controls_.end())
    EnableWindow(it->second, enabled ? TRUE : FALSE);
}

void MainWindow::setRadioChecked(Radix radix, bool checked) {
  const layout::Control* row = layout::controlForRadix(radix);
  if (row == nullptr)
    return;
  // BM_SETCHECK changes this button only and raises no click.
  if (const auto it = controls_.find(row->name); it != controls_.end())
    SendMessageW(it->second, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool MainWindow::promptsChecked() const {
  // False before create() has run or when no menu item has the TogglePrompts action.
  return promptsMenu_ != nullptr &&
         (GetMenuState(promptsMenu_, promptsItem_, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void MainWindow::setPromptsChecked(bool checked) {
  if (promptsMenu_ != nullptr)
    CheckMenuItem(promptsMenu_, promptsItem_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void MainWindow::openVoiceWindowModal() {
  // The voice window lives only for the modal run, which returns once it has closed.
  VoiceWindow voiceWindow(loop_, engine_);
  voiceWindow.runModal(window_);
}

}  // namespace vantrel::win32
