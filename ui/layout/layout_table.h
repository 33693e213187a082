#pragma once

// The fixed layout of Vantrel's two windows as plain data: one row per
// control and one row per window, the menu bar of the main window, and what
// each control is bound to in the calculator. Every desktop shell (Qt, Win32)
// builds its windows from these rows with absolute positions, so a change
// here changes them all. No toolkit header may be included here.
//
// Texts and names are UTF-8 (this file and layout_table.cpp are UTF-8 and are
// compiled with a UTF-8 execution character set: g++'s default, /utf-8 on
// MSVC). They are static texts of the windows, not calculator Texts: the
// calculator's GBK texts reach widgets through gbkToUtf8 in core/gbk.h.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/keys.h"

namespace vantrel::layout {

enum class ControlKind : uint8_t {
  GroupBox,       // a frame with its caption at the top left; may hold controls
  EditBox,        // single line, horizontal scrolling, no length limit
  PushButton,     // centred caption, never a default button
  RadioButton,    // auto-checking; the radio buttons of one group box clear each other
  DropDownList,   // combo box without an edit field
  DropDownCombo,  // combo box with an edit field: the user may pick or type
  Timer,          // no visible presence
};

enum class Align : uint8_t { Left, Right, Centre };

// Which part of the calculator a control shows or starts. Hidden holders are
// listed for completeness; a shell may keep their values elsewhere.
enum class Binding : uint8_t {
  None,
  Key,           // a keypad button: `key` names the operation its click starts
  Radix,         // a radix radio button: `radix` names the radix its click chooses
  Entry,         // lower display line (编辑框1)
  Operand,       // upper display line (编辑框2)
  OpMark,        // operator symbol beside the upper line (编辑框4)
  RadixHolder,   // hidden holder of the radix text (编辑框3)
  ResultHolder,  // hidden holder of resultShown (编辑框5)
  OpHolder,      // hidden holder of pendingOp (组合框1 of the main window)
  KeypadTimer,   // 时钟1: its tick polls the keypad
  VoiceList,     // 组合框1 of the voice selection window
};

struct Control {
  // Object name, e.g. "数字7"; the accessible name too, unless a shell gives
  // a name a listener understands better (the display lines, group boxes).
  std::string_view name;
  ControlKind kind;
  std::string_view parent;  // "" for the window's client area, else a group box's name
  // Position relative to the parent (client area or group box); size in pixels.
  int x, y, width, height;
  std::string_view text;  // caption or start text
  int fontHeight;         // character height in pixels; 0: the system's interface font
  // Start state.
  bool enabled;
  bool checked;       // radio buttons only
  bool readOnly;      // edit boxes only
  bool border;        // edit boxes: sunken border; the display lines have none
  Align align;        // text alignment of edit boxes and radio buttons
  bool hiddenHolder;  // lies outside the client area and is never seen
  Binding binding;
  std::optional<Key> key;                   // Binding::Key
  std::optional<Radix> radix;               // Binding::Radix
  std::span<const std::string_view> items;  // combo boxes: items at start, none selected
  int intervalMs;                           // timers: tick period
};

struct WindowLayout {
  std::string_view name;  // "主窗口" or "语音窗口"
  std::string_view caption;
  // Outer size on Windows, frame, title bar and menu bar included.
  int outerWidth, outerHeight;
  // The client area that outer size leaves with Windows' standard metrics;
  // a shell whose window manager draws the frame gives the window this size.
  int clientWidth, clientHeight;
  bool hasMenuBar;
  bool minimiseButton;  // every window has close; none can be maximised or resized
  bool alwaysOnTop;
  bool taskbarButton;
  bool escapeCloses;
  bool dialogMode;  // opened only in dialog mode, disabling the other windows
  std::span<const Control> controls;
};

enum class MenuAction : uint8_t { None, TogglePrompts, Exit, Copy, Paste, About };

// One entry of a drop-down menu of the main window's menu bar. No entry has a
// shortcut or an access key, so texts hold no "&".
struct MenuItem {
  std::string_view menu;  // the menu bar entry it belongs to: "程序", "编辑", "帮助"
  std::string_view text;  // "" for a separator
  bool separator;
  bool checkable;
  bool checked;  // start state
  bool enabled;  // start state
  MenuAction action;
};

const WindowLayout& mainWindowLayout();
const WindowLayout& voiceWindowLayout();

// The menu bar entries in order, then every item in order.
std::span<const std::string_view> menuBarTitles();
std::span<const MenuItem> menuItems();

// The row named name, or nullptr.
const Control* findControl(const WindowLayout& window, std::string_view name);

// The row of the button that starts key, or nullptr.
const Control* controlForKey(Key key);
// The radio button of radix, or nullptr.
const Control* controlForRadix(Radix radix);

struct Point {
  int x, y;
};
// Position relative to the window's client area, adding the group box's
// position for a control inside one.
Point clientPosition(const WindowLayout& window, const Control& control);

// A combo box that drops down a list is at least this tall, list included.
inline constexpr int kMinDroppedComboHeight = 160;

}  // namespace vantrel::layout
