#include "ui/layout/layout_table.h"

#include <array>

namespace vantrel::layout {
namespace {

// Character heights of the fonts.
constexpr int kEntryFont = 21;   // 编辑框1
constexpr int kKeyFont = 19;     // digits, operators, "=", "MC", "←", "."
constexpr int kLetterFont = 16;  // "A"-"F"
constexpr int kSystemFont = 0;

// The rows are a table; keep them one control to a line.
// clang-format off

// Fields in order: name, kind, parent, x, y, width, height, text, font height,
// enabled, checked, read-only, border, alignment, hidden holder, binding, key,
// radix, items, timer interval.

constexpr Control button(std::string_view name, int x, int y, int w, int h, std::string_view text,
                         int font, Key key, bool enabled = true) {
  return {name, ControlKind::PushButton, "", x, y, w, h, text, font,
          enabled, false, false, false, Align::Centre, false, Binding::Key, key, std::nullopt, {}, 0};
}

// The four radio buttons of 分组框2, 56 × 16 each.
constexpr Control radio(std::string_view name, int x, int y, std::string_view text, Radix radix,
                        bool checked) {
  return {name, ControlKind::RadioButton, "分组框2", x, y, 56, 16, text, kSystemFont,
          true, checked, false, false, Align::Left, false, Binding::Radix, std::nullopt, radix, {}, 0};
}

// The display lines in 分组框1: read-only, no border.
constexpr Control display(std::string_view name, int x, int y, int w, int h, int font, Align align,
                          Binding binding, std::string_view text) {
  return {name, ControlKind::EditBox, "分组框1", x, y, w, h, text, font,
          true, false, true, false, align, false, binding, std::nullopt, std::nullopt, {}, 0};
}

constexpr Control groupBox(std::string_view name, int x, int y, int w, int h,
                           std::string_view caption) {
  return {name, ControlKind::GroupBox, "", x, y, w, h, caption, kSystemFont,
          true, false, false, false, Align::Left, false, Binding::None, std::nullopt, std::nullopt, {}, 0};
}

// The hidden holders lie right of or below the client area; the edit boxes
// among them keep a sunken border.
constexpr Control holder(std::string_view name, ControlKind kind, int x, int y, int w, int h,
                         std::string_view text, bool readOnly, Binding binding,
                         std::span<const std::string_view> items = {}, int intervalMs = 0) {
  return {name, kind, "", x, y, w, h, text, kSystemFont,
          true, false, readOnly, kind == ControlKind::EditBox, Align::Left, true, binding,
          std::nullopt, std::nullopt, items, intervalMs};
}

constexpr std::array<std::string_view, 4> kOperatorItems = {"+", "-", "*", "/"};

// C arrays, so the count follows the rows.
constexpr Control kMainControls[] = {
    groupBox("分组框1", 3, -3, 265, 55, ""),
    display("编辑框2", 1, 7, 253, 16, kSystemFont, Align::Right, Binding::Operand, "0"),
    display("编辑框4", 253, 7, 10, 16, kSystemFont, Align::Left, Binding::OpMark, ""),
    display("编辑框1", 1, 23, 262, 30, kEntryFont, Align::Right, Binding::Entry, "0"),

    button("退格", 8, 56, 48, 32, "←", kKeyFont, Key::Backspace),
    button("清空", 60, 56, 48, 32, "MC", kKeyFont, Key::Clear),
    button("等号", 112, 56, 92, 32, "=", kKeyFont, Key::Equals),
    button("字母A", 206, 56, 30, 56, "A", kLetterFont, Key::LetterA, false),
    button("字母D", 238, 56, 30, 56, "D", kLetterFont, Key::LetterD, false),

    button("数字7", 8, 92, 48, 32, "7", kKeyFont, Key::Digit7),
    button("数字8", 60, 92, 48, 32, "8", kKeyFont, Key::Digit8),
    button("数字9", 112, 92, 48, 32, "9", kKeyFont, Key::Digit9),
    button("除号", 164, 92, 40, 32, "÷", kKeyFont, Key::Divide),
    button("字母B", 206, 116, 30, 56, "B", kLetterFont, Key::LetterB, false),
    button("字母E", 238, 116, 30, 56, "E", kLetterFont, Key::LetterE, false),

    button("数字4", 8, 128, 48, 32, "4", kKeyFont, Key::Digit4),
    button("数字5", 60, 128, 48, 32, "5", kKeyFont, Key::Digit5),
    button("数字6", 112, 128, 48, 32, "6", kKeyFont, Key::Digit6),
    button("乘号", 164, 128, 40, 32, "×", kKeyFont, Key::Multiply),

    button("数字1", 8, 164, 48, 32, "1", kKeyFont, Key::Digit1),
    button("数字2", 60, 164, 48, 32, "2", kKeyFont, Key::Digit2),
    button("数字3", 112, 164, 48, 32, "3", kKeyFont, Key::Digit3),
    button("减号", 164, 164, 40, 32, "-", kKeyFont, Key::Subtract),
    button("字母C", 206, 176, 30, 56, "C", kLetterFont, Key::LetterC, false),
    button("字母F", 238, 176, 30, 56, "F", kLetterFont, Key::LetterF, false),

    button("数字0", 8, 200, 100, 32, "0", kKeyFont, Key::Digit0),
    button("小数点", 112, 200, 48, 32, ".", kKeyFont, Key::Point),
    button("加号", 164, 200, 40, 32, "+", kKeyFont, Key::Add),

    groupBox("分组框2", 3, 232, 265, 40, "进制"),
    radio("二进制", 7, 18, "二进制", Radix::Binary, false),
    radio("八进制", 70, 18, "八进制", Radix::Octal, false),
    radio("十进制", 132, 18, "十进制", Radix::Decimal, true),
    radio("十六进制", 196, 18, "16进制", Radix::Hexadecimal, false),

    holder("编辑框3", ControlKind::EditBox, 376, 112, 56, 24, "10", false, Binding::RadixHolder),
    holder("编辑框5", ControlKind::EditBox, 32, 296, 48, 16, "", true, Binding::ResultHolder),
    holder("组合框1", ControlKind::DropDownList, 376, 40, 40, 20, "", false, Binding::OpHolder, kOperatorItems),
    holder("时钟1", ControlKind::Timer, 376, 72, 32, 32, "", false, Binding::KeypadTimer, {}, 200),
};

// A drop-down combo box: the user may pick a voice or type any text.
constexpr Control kVoiceControls[] = {
    {"组合框1", ControlKind::DropDownCombo, "", 0, 0, 240, 20, "", kSystemFont,
     true, false, false, false, Align::Left, false, Binding::VoiceList, std::nullopt, std::nullopt, {}, 0},
};

// Fields in order: name, caption, outer width and height, client width and
// height, menu bar, minimise button, always on top, taskbar button, Escape
// closes, dialog mode, controls.
constexpr WindowLayout kMainWindow = {
    "主窗口", "Vantrel", 276, 323, 270, 275, true, true, false, true, true, false, kMainControls};
constexpr WindowLayout kVoiceWindow = {
    "语音窗口", "选择语音库", 244, 48, 240, 20, false, false, true, false, false, true, kVoiceControls};

constexpr std::array<std::string_view, 3> kMenuBar = {"程序", "编辑", "帮助"};

// Fields in order: menu, text, separator, checkable, checked, enabled, action.
constexpr MenuItem kMenuItems[] = {
    {"程序", "标准型", false, true, true, false, MenuAction::None},
    {"程序", "语音提示", false, true, false, true, MenuAction::TogglePrompts},
    {"程序", "", true, false, false, true, MenuAction::None},
    {"程序", "退出", false, false, false, true, MenuAction::Exit},
    {"编辑", "复制", false, false, false, true, MenuAction::Copy},
    {"编辑", "粘贴", false, false, false, true, MenuAction::Paste},
    {"帮助", "关于", false, false, false, true, MenuAction::About},
};

// clang-format on

}  // namespace

const WindowLayout& mainWindowLayout() {
  return kMainWindow;
}

const WindowLayout& voiceWindowLayout() {
  return kVoiceWindow;
}

std::span<const std::string_view> menuBarTitles() {
  return kMenuBar;
}

std::span<const MenuItem> menuItems() {
  return kMenuItems;
}

const Control* findControl(const WindowLayout& window, std::string_view name) {
  for (const Control& c : window.controls) {
    if (c.name == name)
      return &c;
  }
  return nullptr;
}

const Control* controlForKey(Key key) {
  for (const Control& c : kMainControls) {
    if (c.binding == Binding::Key && c.key == key)
      return &c;
  }
  return nullptr;
}

const Control* controlForRadix(Radix radix) {
  for (const Control& c : kMainControls) {
    if (c.binding == Binding::Radix && c.radix == radix)
      return &c;
  }
  return nullptr;
}

Point clientPosition(const WindowLayout& window, const Control& control) {
  Point p{control.x, control.y};
  if (!control.parent.empty()) {
    if (const Control* box = findControl(window, control.parent)) {
      p.x += box->x;
      p.y += box->y;
    }
  }
  return p;
}

}  // namespace vantrel::layout
