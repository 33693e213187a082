/*
 * Holds one calculation's state and carries out each key, equals and radix-button operation on it.
 * Every change goes through a setter that writes state_ and redraws that part of view_ at once,
 * and spoken phrases go to prompts_. A digit edits entry, an operator moves entry up to operand
 * and stores pendingOp, and equals applies pendingOp in the checked radix. A radio click must set
 * checkedRadix before switchRadix rewrites entry in the new radix and updates the radix field and
 * the enabled keys.
 */
#include "core/calculator.h"

#include <array>

#include "core/number.h"
#include "core/phrases.h"
#include "core/radix_text.h"

namespace vantrel {
namespace {

// Milliseconds: a blocking pause before each digit, a wait that keeps handling events before
// backspace, and how long the refusal caption stays up.
constexpr int kDigitPauseMs = 100;
constexpr int kBackspaceWaitMs = 100;
constexpr int kRefusalCaptionMs = 2000;

// symbol fills opMark, index becomes pendingOp (the numbering applyPending tests) and phrase is
// spoken.
struct OperatorRow {
  std::string_view symbol;
  int32_t index;
  std::string_view phrase;
};

OperatorRow operatorRow(Operator op) {
  switch (op) {
    case Operator::Add:
      return {"+", 0, phrases::kAdd};
    case Operator::Subtract:
      return {"-", 1, phrases::kSubtract};
    case Operator::Multiply:
      return {phrases::kTimesSign, 2, phrases::kMultiply};
    case Operator::Divide:
      return {phrases::kDivisionSign, 3, phrases::kDivide};
  }
  // Reached only by a value outside the enum, which then acts as Add.
  return {"+", 0, phrases::kAdd};
}

// The real that pendingOp computes from x and y; nullopt when no operator is pending.
std::optional<double> applyPending(int32_t pendingOp, double x, double y) {
  // pendingOp -1, as set by clearAll and the default state, returns nullopt, so evaluate leaves
  // entry unchanged.
  if (pendingOp == 0)
    return x + y;
  if (pendingOp == 1)
    return x - y;
  if (pendingOp == 2)
    return x * y;
  if (pendingOp == 3)
    return x / y;
  return std::nullopt;
}

// One row of the switch table: how the old entry is read and the new one
// written, and the phrase spoken.
struct Conversion {
  Text (*convert)(const Text& entry);
  std::string_view phrase;
};

// Read parses the entry in the source radix; toHex<binaryTextToInt>, for example, reads a binary
// entry and writes that value in hexadecimal.
template <int32_t (*Read)(std::string_view)>
Text toHex(const Text& e) {
  return longToHexText(Read(e));
}
template <int32_t (*Read)(std::string_view)>
Text toOctal(const Text& e) {
  return longToOctalText(Read(e));
}
template <int32_t (*Read)(std::string_view)>
Text toBinary(const Text& e) {
  return intToBinaryText(Read(e));
}
template <int32_t (*Read)(std::string_view)>
Text toDecimal(const Text& e) {
  return intToText(Read(e));
}

struct SourceRow {
  std::string_view radix;  // compared with the radix field
  Conversion conversion;
};

// For each target, the source radixes in the order they are tested.
std::array<SourceRow, 3> sourcesFor(Radix target) {
  switch (target) {
    case Radix::Hexadecimal:
      return {{{"10", {toHex<textToInt>, phrases::kDecToHex}},
               {"2", {toHex<binaryTextToInt>, phrases::kBinToHex}},
               {"8", {toHex<octalTextToInt>, phrases::kOctToHex}}}};
    case Radix::Octal:
      return {{{"10", {toOctal<textToInt>, phrases::kDecToOct}},
               {"16", {toOctal<hexTextToInt>, phrases::kHexToOct}},
               {"2", {toOctal<binaryTextToInt>, phrases::kBinToOct}}}};
    case Radix::Binary:
      return {{{"10", {toBinary<textToInt>, phrases::kDecToBin}},
               {"16", {toBinary<hexTextToInt>, phrases::kHexToBin}},
               {"8", {toBinary<octalTextToInt>, phrases::kOctToBin}}}};
    case Radix::Decimal:
      break;
  }
  return {{{"16", {toDecimal<hexTextToInt>, phrases::kHexToDec}},
           {"2", {toDecimal<binaryTextToInt>, phrases::kBinToDec}},
           {"8", {toDecimal<octalTextToInt>, phrases::kOctToDec}}}};
}

}  // namespace

Calculator::Calculator(WindowView& view, EventLoop& loop, PromptSink& prompts)
    : view_(view), loop_(loop), prompts_(prompts) {}

void Calculator::setState(const CalcState& state) {
  state_ = state;
  view_.showEntry(state_.entry);
  view_.showOperand(state_.operand);
  view_.showOpMark(state_.opMark);
  for (Radix r : {Radix::Binary, Radix::Octal, Radix::Decimal, Radix::Hexadecimal}) {
    view_.setRadioChecked(r, r == state_.checkedRadix);
  }
}

void Calculator::setEntry(Text entry) {
  state_.entry = std::move(entry);
  view_.showEntry(state_.entry);
}

void Calculator::setOperand(Text operand) {
  state_.operand = std::move(operand);
  view_.showOperand(state_.operand);
}

void Calculator::setOpMark(Text opMark) {
  state_.opMark = std::move(opMark);
  view_.showOpMark(state_.opMark);
}

// Only checking moves state_.checkedRadix; unchecking changes the button alone.
void Calculator::setCheckedRadix(Radix radix, bool checked) {
  if (checked)
    state_.checkedRadix = radix;
  view_.setRadioChecked(radix, checked);
}

// After equals the first digit 0-8 or a point turns the result into "0" and clears the flag, so
// the number starts afresh.
void Calculator::resetShownResult() {
  if (textCompare(state_.resultShown, "1") == 0) {
    setEntry("0");
    state_.resultShown = "";
  }
}

// A lone "0" is replaced, so "0" then "7" gives "7", and "0" then "0" stays "0".
void Calculator::appendToEntry(std::string_view t) {
  setEntry(textCompare(state_.entry, "0") == 0 ? Text(t) : textJoin(state_.entry, t));
}

void Calculator::enterDigit(char k) {
  const Text key(1, k);
  loop_.pauseBlocking(kDigitPauseMs);
  // "0" and "2" are spoken once the entry has changed, every other key before.
  const bool spokenAfter = k == '0' || k == '2';
  if (!spokenAfter)
    prompts_.speakPrompt(key);
  // "9" and "A"-"F" append to a shown result instead of starting a new number.
  if (k >= '0' && k <= '8')
    resetShownResult();
  // With a result "42" shown, "5" gives "5", but "A" gives "42A" and leaves the flag set.
  appendToEntry(key);
  if (spokenAfter)
    prompts_.speakPrompt(key);
}

void Calculator::enterPoint() {
  if (state_.checkedRadix != Radix::Decimal)
    return;
  resetShownResult();
  // A second point does nothing, and nothing is spoken.
  if (findText(state_.entry, ".") != -1)
    return;
  setEntry(textJoin(state_.entry, "."));
  prompts_.speakPrompt(Text(phrases::kPoint));
}

void Calculator::backspace() {
  loop_.waitHandlingEvents(kBackspaceWaitMs);
  // Bytes, not characters: a two-byte character loses only its second byte.
  setEntry(textLeft(state_.entry, textLength(state_.entry) - 1));
  prompts_.speakPrompt(Text(phrases::kBackspace));
  // Deleting the last byte leaves an empty entry, which becomes "0" after the phrase is spoken.
  if (state_.entry.empty())
    setEntry("0");
}

void Calculator::clearAll() {
  setEntry("0");
  setOperand("0");
  state_.pendingOp = -1;
  prompts_.speakPrompt(Text(phrases::kClear));
}

// Two operators in a row leave operand "0", because the first one already reset entry.
void Calculator::chooseOperator(Operator op) {
  const OperatorRow row = operatorRow(op);
  setOperand(state_.entry);
  setOpMark(Text(row.symbol));
  state_.pendingOp = row.index;
  setEntry("0");
  prompts_.speakPrompt(Text(row.phrase));
  state_.resultShown = "";
}

// s is a reference to state_, so each case reads both operands before its setEntry changes entry.
// Parsing follows checkedRadix; pendingOp is kept, so after 12+3=15 pressing equals again computes
// 12+15=27.
void Calculator::evaluate() {
  const CalcState& s = state_;
  switch (s.checkedRadix) {
    case Radix::Decimal:
      if (auto r = applyPending(s.pendingOp, textToNumber(s.operand), textToNumber(s.entry))) {
        setEntry(numberToText(*r));
      }
      break;
    case Radix::Binary:
      if (auto r =
              applyPending(s.pendingOp, binaryTextToInt(s.operand), binaryTextToInt(s.entry))) {
        // A binary result is cut to its low 32 bits; hexadecimal and octal keep the whole long.
        setEntry(intToBinaryText(low32(truncToLong(*r))));
      }
      break;
    case Radix::Hexadecimal:
      if (auto r = applyPending(s.pendingOp, hexTextToInt(s.operand), hexTextToInt(s.entry))) {
        setEntry(longToHexText(truncToLong(*r)));
      }
      break;
    case Radix::Octal:
      if (auto r = applyPending(s.pendingOp, octalTextToInt(s.operand), octalTextToInt(s.entry))) {
        setEntry(longToOctalText(truncToLong(*r)));
      }
      break;
  }
  // Set even when no operator was pending, so the next digit 0-8 still starts a new number.
  state_.resultShown = "1";
  prompts_.speakPrompt(textJoin(phrases::kEquals, state_.entry));
}

void Calculator::radioClicked(Radix target) {
  state_.checkedRadix = target;
  switchRadix(target);
}

void Calculator::switchRadix(Radix target) {
  if (findText(state_.entry, ".") != -1) {
    view_.setCaption(Text(phrases::kPointRefused));
    // Points are only typed in decimal, so the check mark goes back to decimal and the radix field
    // is left alone.
    if (target != Radix::Decimal) {
      setCheckedRadix(Radix::Decimal, true);
      setCheckedRadix(target, false);
    }
    loop_.waitHandlingEvents(kRefusalCaptionMs);
    view_.setCaption(Text(phrases::kMainCaption));
    return;
  }
  // Only the row whose radix equals the current field acts; clicking the radix already current
  // matches none and does nothing.
  for (const SourceRow& source : sourcesFor(target)) {
    if (textCompare(state_.radix, source.radix) != 0)
      continue;
    // The upper line keeps the number written in the old radix, next to its converted form below.
    setOperand(state_.entry);
    // An entry of "0" stays "0" without conversion.
    if (textCompare(state_.entry, "0") != 0)
      setEntry(source.conversion.convert(state_.entry));
    state_.radix = Text(radixText(target));
    enableKeysFor(target);
    view_.setCaption(Text(phrases::kMainCaption));
    prompts_.speakPrompt(Text(source.conversion.phrase));
    // The first match sets radix to the target, so no later row can match.
    return;
  }
}

void Calculator::enableKeysFor(Radix radix) {
  for (Key key : kRadixDependentKeys)
    view_.setKeyEnabled(key, keyEnabledIn(radix, key));
}

void Calculator::pressKey(Key key) {
  if (auto digit = digitOfKey(key)) {
    enterDigit(*digit);
    return;
  }
  switch (key) {
    case Key::Point:
      enterPoint();
      break;
    case Key::Backspace:
      backspace();
      break;
    case Key::Clear:
      clearAll();
      break;
    case Key::Equals:
      evaluate();
      break;
    case Key::Add:
      chooseOperator(Operator::Add);
      break;
    case Key::Subtract:
      chooseOperator(Operator::Subtract);
      break;
    case Key::Multiply:
      chooseOperator(Operator::Multiply);
      break;
    case Key::Divide:
      chooseOperator(Operator::Divide);
      break;
    default:
      break;
  }
}

void Calculator::copyEntry(Clipboard& clipboard) {
  // A clipboard that cannot be opened is not reported.
  (void)clipboard.writeClipboardText(state_.entry);
}

// Only entry changes; operand, radix and resultShown keep their values.
void Calculator::pasteEntry(Clipboard& clipboard) {
  setEntry(clipboard.readClipboardText());
}

}  // namespace vantrel
