#pragma once

// Keyboard input by polling: every tick of the main window's timer asks the
// key state of the numeric keypad's digits, point and operators, Backspace and
// Enter, and runs the operation of each key it finds pressed, exactly as the
// matching on-screen key does (enabled or not).

#include <array>

#include "core/calculator.h"
#include "core/keys.h"
#include "ui/keypad/key_state.h"

namespace vantrel {

struct PollRow {
  int virtualKey;
  Key key;  // the on-screen key whose operation the keyboard key runs
};

// In polling order. The order is visible: keys found in the same tick act in
// this order, whatever order they were pressed in.
inline constexpr std::array<PollRow, 17> kPollTable = {{
    {kVkNumpad0 + 0, Key::Digit0},
    {kVkNumpad0 + 1, Key::Digit1},
    {kVkNumpad0 + 2, Key::Digit2},
    {kVkNumpad0 + 3, Key::Digit3},
    {kVkNumpad0 + 4, Key::Digit4},
    {kVkNumpad0 + 5, Key::Digit5},
    {kVkNumpad0 + 6, Key::Digit6},
    {kVkNumpad0 + 7, Key::Digit7},
    {kVkNumpad0 + 8, Key::Digit8},
    {kVkNumpad0 + 9, Key::Digit9},
    {kVkMultiply, Key::Multiply},
    {kVkAdd, Key::Add},
    {kVkBack, Key::Backspace},
    {kVkSubtract, Key::Subtract},
    {kVkDivide, Key::Divide},
    {kVkReturn, Key::Equals},  // either Enter key
    {kVkDecimal, Key::Point},
}};

// Whether the polling asks for this key.
constexpr bool isPolled(int virtualKey) {
  for (const PollRow& row : kPollTable) {
    if (row.virtualKey == virtualKey)
      return true;
  }
  return false;
}

// The poll period: the period of 时钟1.
inline constexpr int kPollPeriodMs = 200;

// One tick. Asks every row's key once, in table order, and runs the row's
// operation to its end (pauses, waits and prompts included) before asking the
// next. Keeps nothing from one tick to the next, and is not guarded against
// re-entry: a tick that falls due inside backspace's wait or a message box
// runs a whole poll of its own there, and this one then goes on.
void pollKeypad(KeyStateSource& keys, Calculator& calc);

}  // namespace vantrel
