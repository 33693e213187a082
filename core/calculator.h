#pragma once

// The state of a calculation and the operations of the keys, equals and the
// radix radio buttons. Every operation is a straight sequence of steps on the
// state; each change is mirrored to the window view at once, and every phrase
// goes to the prompt sink at the step where it is due. Operations that wait
// (backspace, a refused radix switch) read the state afresh afterwards, since
// other operations may have run inside the wait.

#include <cstdint>

#include "core/keys.h"
#include "core/platform.h"
#include "core/text.h"

namespace vantrel {

struct CalcState {
  Text entry = "0";                     // lower display line
  Text operand = "0";                   // upper display line
  Text opMark;                          // "", "+", "-", "×" or "÷"; a display only
  Text radix = "10";                    // "10", "2", "8" or "16": the radix the entry is written in
  Text resultShown;                     // "1" while entry shows a result of equals
  int32_t pendingOp = -1;               // 0 add, 1 subtract, 2 multiply, 3 divide, -1 none
  Radix checkedRadix = Radix::Decimal;  // the radio button with the check mark
};

class Calculator {
 public:
  Calculator(WindowView& view, EventLoop& loop, PromptSink& prompts);

  const CalcState& state() const { return state_; }
  // Replaces the whole state and shows it; for start-up and tests.
  void setState(const CalcState& state);

  // k is "0"-"9" or "A"-"F". No radix check: a key withheld from the user is
  // only disabled on screen, and the keypad reaches it anyway.
  void enterDigit(char k);
  void enterPoint();
  void backspace();
  void clearAll();
  void chooseOperator(Operator op);
  void evaluate();
  // The radio button of target was clicked: its check mark has already moved.
  void radioClicked(Radix target);
  // Runs with checkedRadix already naming target.
  void switchRadix(Radix target);

  // The operation of an on-screen key, as its click (or the keypad) starts it.
  void pressKey(Key key);

  void copyEntry(Clipboard& clipboard);
  void pasteEntry(Clipboard& clipboard);

 private:
  void setEntry(Text entry);
  void setOperand(Text operand);
  void setOpMark(Text opMark);
  void setCheckedRadix(Radix radix, bool checked);
  void resetShownResult();
  void appendToEntry(std::string_view t);
  void enableKeysFor(Radix radix);

  CalcState state_;
  WindowView& view_;
  EventLoop& loop_;
  PromptSink& prompts_;
};

}  // namespace vantrel
