/*
 * Checks the calculator's key, equals, radix-switch and clipboard behaviour through the
 * CalcFixture fakes. Each test seeds a CalcState with set(), drives the calculator with press(),
 * evaluate(), radioClicked() or the clipboard calls, then compares the state with what the fake
 * view shows, what the prompt sink recorded and the log of pauses and waits. Each spoken entry
 * also records the entry at the moment of speaking, so the tests pin down whether a key speaks
 * before or after it changes the entry. The loop's duringNextWait hook runs calls inside a wait to
 * test nested key handling.
 */
#include "core/calculator.h"

#include <gtest/gtest.h>

#include "core/phrases.h"
#include "fakes.h"

namespace vantrel {
namespace {

using testing::CalcFixture;
using testing::FakeClipboard;
using K = Key;

// Evaluate expects the spoken text to be this phrase followed directly by the result text.
const Text kEquals(phrases::kEquals);

// Fixture for the unparameterised tests; CalcFixture supplies calc, view, prompts, loop and the
// state helpers.
class Keys : public ::testing::Test, protected CalcFixture {};

TEST_F(Keys, StartState) {
  EXPECT_EQ(state().entry, "0");
  EXPECT_EQ(state().operand, "0");
  EXPECT_EQ(state().opMark, "");
  EXPECT_EQ(state().radix, "10");
  EXPECT_EQ(state().resultShown, "");
  // A pendingOp of -1 means no operator is waiting.
  EXPECT_EQ(state().pendingOp, -1);
  EXPECT_EQ(state().checkedRadix, Radix::Decimal);
}

TEST_F(Keys, DigitsReplaceALoneZeroThenAppend) {
  // LetterF is expected to append like a digit even in the starting decimal radix.
  press({K::Digit1, K::Digit2, K::LetterF});
  EXPECT_EQ(view.entry, "12F");
  set([](CalcState& s) { s.entry = "0"; });
  // Replacing a lone "0" with "0" and appending "0" to the empty entry both end at "0".
  press({K::Digit0});
  EXPECT_EQ(state().entry, "0");
  set([](CalcState& s) { s.entry = ""; });
  press({K::Digit0});
  EXPECT_EQ(state().entry, "0");  // the empty text is appended to
}

// The log shows a 100 ms blocking pause before each digit's phrase; "1" and "7" are spoken while
// the entry still holds the old text, "2" and "0" after the append.
TEST_F(Keys, DigitsPauseThenSpeakBeforeOrAfterTheChange) {
  press({K::Digit1, K::Digit2, K::Digit0, K::Digit7});
  ASSERT_EQ(prompts.spoken.size(), 4u);
  EXPECT_EQ(prompts.spoken[0].entryThen, "0");    // "1" before
  EXPECT_EQ(prompts.spoken[1].entryThen, "12");   // "2" after
  EXPECT_EQ(prompts.spoken[2].entryThen, "120");  // "0" after
  EXPECT_EQ(prompts.spoken[3].entryThen, "120");  // "7" before
  EXPECT_EQ(loop.log, (std::vector<std::string>{"pause 100", "speak 1", "pause 100", "speak 2",
                                                "pause 100", "speak 0", "pause 100", "speak 7"}));
}

TEST_F(Keys, AfterEqualsOnlyZeroToEightStartANewNumber) {
  set([](CalcState& s) {
    s.entry = "42";
    s.resultShown = "1";
  });
  press({K::Digit7});
  EXPECT_EQ(state().entry, "7");
  EXPECT_EQ(state().resultShown, "");

  set([](CalcState& s) {
    s.entry = "42";
    s.resultShown = "1";
  });
  // "9" and the letter keys append even after a result and leave resultShown set, so the next "3"
  // still starts a new number.
  press({K::Digit9});
  EXPECT_EQ(state().entry, "429");
  EXPECT_EQ(state().resultShown, "1");
  press({K::Digit3});
  EXPECT_EQ(state().entry, "3");

  set([](CalcState& s) {
    s.entry = "42";
    s.resultShown = "1";
  });
  press({K::LetterA});
  EXPECT_EQ(state().entry, "42A");
}

TEST_F(Keys, PointOnceInDecimalOnly) {
  press({K::Point});
  EXPECT_EQ(state().entry, "0.");
  // A second point is ignored and not spoken, so only one kPoint phrase is recorded.
  press({K::Point});
  EXPECT_EQ(state().entry, "0.");
  EXPECT_EQ(prompts.phrases(), std::vector<Text>{Text(phrases::kPoint)});

  set([](CalcState& s) {
    s.entry = "42";
    s.resultShown = "1";
  });
  press({K::Point});
  EXPECT_EQ(state().entry, "0.");  // after equals a new number starts
  EXPECT_EQ(state().resultShown, "");

  set([](CalcState& s) {
    s.entry = "101";
    s.resultShown = "1";
    s.checkedRadix = Radix::Binary;
  });
  prompts.spoken.clear();
  // In binary the point changes nothing and speaks nothing, even with a result shown.
  press({K::Point});
  EXPECT_EQ(state().entry, "101");
  EXPECT_EQ(state().resultShown, "1");
  EXPECT_TRUE(prompts.spoken.empty());
}

TEST_F(Keys, PointAfterResultClearsItEvenWhenEntryHadAPoint) {
  set([](CalcState& s) {
    s.entry = "3.5";
    s.resultShown = "1";
  });
  // The point already in "3.5" does not block the key here: the shown result takes precedence and
  // a new "0." starts.
  press({K::Point});
  EXPECT_EQ(state().entry, "0.");
}

// Entry before the key, entry after it, and the entry the prompt sink saw when the backspace
// phrase was spoken.
struct BackspaceCase {
  const char* before;
  const char* after;
  const char* entryWhenSpoken;
};

class Backspace : public ::testing::TestWithParam<BackspaceCase>, protected CalcFixture {};

TEST_P(Backspace, DropsTheLastByte) {
  const BackspaceCase& c = GetParam();
  set([&](CalcState& s) { s.entry = c.before; });
  press({K::Backspace});
  EXPECT_EQ(state().entry, c.after);
  ASSERT_EQ(prompts.spoken.size(), 1u);
  EXPECT_EQ(prompts.spoken[0].phrase, phrases::kBackspace);
  EXPECT_EQ(prompts.spoken[0].entryThen, c.entryWhenSpoken);
  // Backspace begins with a 100 ms wait that handles events, unlike the blocking pause of the
  // digit keys.
  EXPECT_EQ(loop.log.front(), "wait 100");
}

// Single-byte entries end as "0" but are spoken while the entry is still empty; removal is by
// byte, so the last case leaves a lone GBK lead byte.
INSTANTIATE_TEST_SUITE_P(Entries, Backspace,
                         ::testing::Values(BackspaceCase{"5", "0", ""}, BackspaceCase{"0", "0", ""},
                                           BackspaceCase{"", "0", ""},
                                           BackspaceCase{"123", "12", "12"},
                                           // A pasted two-byte character loses one byte.
                                           BackspaceCase{"1\xBC\xD3", "1\xBC", "1\xBC"}));

TEST_F(Keys, BackspaceKeepsAShownResult) {
  set([](CalcState& s) {
    s.entry = "42";
    s.resultShown = "1";
  });
  // Backspace edits a shown result from "42" to "4" without clearing the flag, so the following 5
  // replaces it.
  press({K::Backspace});
  EXPECT_EQ(state().entry, "4");
  press({K::Digit5});
  EXPECT_EQ(state().entry, "5");
}

TEST_F(Keys, BackspaceWorksOnWhatTheWaitLeft) {
  set([](CalcState& s) { s.entry = "12"; });
  loop.duringNextWait = [&] { calc.pressKey(K::Digit7); };
  // The nested Digit7 press runs inside the backspace wait, taking "12" to "127"; backspace then
  // removes the 7, and its phrase follows the digit's pause and phrase in the log.
  press({K::Backspace});
  EXPECT_EQ(state().entry, "12");
  EXPECT_EQ(loop.log, (std::vector<std::string>{"wait 100", "pause 100", "speak 7",
                                                "speak " + Text(phrases::kBackspace)}));
}

TEST_F(Keys, ClearKeepsTheOperatorMarkAndResultFlag) {
  // After 2 + 3 = the entry is 5; Clear resets entry, operand and pending operator, but the "+"
  // mark stays on view.
  press({K::Digit2, K::Add, K::Digit3, K::Equals, K::Clear});
  EXPECT_EQ(state().entry, "0");
  EXPECT_EQ(state().operand, "0");
  EXPECT_EQ(state().pendingOp, -1);
  EXPECT_EQ(view.opMark, "+");
  EXPECT_EQ(prompts.phrases().back(), phrases::kClear);
  // The result flag outlives Clear: "9" appends to the "0" and keeps it, so
  // "5" still starts a new number.
  press({K::Digit9, K::Digit5});
  EXPECT_EQ(view.entry, "5");
}

struct OperatorCase {
  Key key;
  std::string_view mark;
  // The pendingOp value each operator stores: 0 add, 1 subtract, 2 multiply, 3 divide.
  int32_t index;
  std::string_view phrase;
};

class Operators : public ::testing::TestWithParam<OperatorCase>, protected CalcFixture {};

TEST_P(Operators, MoveEntryToOperandAndSpeakBeforeClearingTheResultFlag) {
  const OperatorCase& c = GetParam();
  set([](CalcState& s) {
    s.entry = "42";
    s.resultShown = "1";
  });
  Text resultShownWhenSpoken = "unset";
  prompts.onSpeak = [&] { resultShownWhenSpoken = state().resultShown; };
  press({c.key});
  EXPECT_EQ(view.operand, "42");
  EXPECT_EQ(view.opMark, c.mark);
  EXPECT_EQ(state().pendingOp, c.index);
  EXPECT_EQ(state().entry, "0");
  EXPECT_EQ(state().resultShown, "");
  EXPECT_EQ(prompts.spoken.at(0).phrase, c.phrase);
  EXPECT_EQ(prompts.spoken.at(0).entryThen, "0");
  // The operator phrase is heard with the entry already "0" but resultShown still "1"; the flag is
  // cleared only afterwards.
  EXPECT_EQ(resultShownWhenSpoken, "1");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Operators,
    ::testing::Values(OperatorCase{K::Add, "+", 0, phrases::kAdd},
                      OperatorCase{K::Subtract, "-", 1, phrases::kSubtract},
                      OperatorCase{K::Multiply, phrases::kTimesSign, 2, phrases::kMultiply},
                      OperatorCase{K::Divide, phrases::kDivisionSign, 3, phrases::kDivide}));

TEST_F(Keys, ASecondOperatorReplacesTheFirstWithoutEvaluating) {
  // The first operator moves 5 to the operand and resets the entry to "0"; the second moves that
  // "0" in turn, so the 5 is lost and only pendingOp changes to 1.
  press({K::Digit5, K::Add, K::Subtract});
  EXPECT_EQ(state().operand, "0");
  EXPECT_EQ(state().opMark, "-");
  EXPECT_EQ(state().pendingOp, 1);
}

// operand, pendingOp and entry seed the state in the given radix; result is the expected entry and
// the text spoken after the equals phrase.
struct EvalCase {
  Radix radix;
  const char* operand;
  int32_t pendingOp;
  const char* entry;
  const char* result;
};

class Evaluate : public ::testing::TestWithParam<EvalCase>, protected CalcFixture {};

TEST_P(Evaluate, AppliesThePendingOperatorInTheCheckedRadix) {
  const EvalCase& c = GetParam();
  set([&](CalcState& s) {
    s.checkedRadix = c.radix;
    s.operand = c.operand;
    s.pendingOp = c.pendingOp;
    s.entry = c.entry;
  });
  calc.evaluate();
  EXPECT_EQ(view.entry, c.result);
  EXPECT_EQ(state().resultShown, "1");
  EXPECT_EQ(state().operand, c.operand);
  EXPECT_EQ(state().pendingOp, c.pendingOp);
  EXPECT_EQ(prompts.phrases(), std::vector<Text>{kEquals + c.result});
}

// 0.1 + 0.2 is 0.30000000000000004 as a double; numberToText rounds to 17 and then 13 significant
// digits, giving "0.3". 1e300 squared overflows to "1.#INF", and 0 / 0 is expected to give the bit
// pattern numberToText prints as "-1.#IND". An empty entry reads as 0, so 5 plus it gives 5; with
// pendingOp -1 the entry is shown unchanged. The full-width entry folds to 12.5 before it is read.
INSTANTIATE_TEST_SUITE_P(
    Decimal, Evaluate,
    ::testing::Values(
        EvalCase{Radix::Decimal, "2", 0, "3", "5"}, EvalCase{Radix::Decimal, "7", 3, "2", "3.5"},
        EvalCase{Radix::Decimal, "0.1", 0, "0.2", "0.3"}, EvalCase{Radix::Decimal, "5", 0, "", "5"},
        EvalCase{Radix::Decimal, "3", 1, "5", "-2"},
        EvalCase{Radix::Decimal, "1e300", 2, "1e300", "1.#INF"},
        EvalCase{Radix::Decimal, "1", 3, "0", "1.#INF"},
        EvalCase{Radix::Decimal, "-1", 3, "0", "-1.#INF"},
        EvalCase{Radix::Decimal, "0", 3, "0", "-1.#IND"},
        EvalCase{Radix::Decimal, "3", 0, "\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5", "15.5"},  // １２．５
        EvalCase{Radix::Decimal, "9", -1, "42", "42"}, EvalCase{Radix::Decimal, "9", -1, "", ""}));

// 7 x 2 = 14 is 1110 and 7 / 2 truncates to 3, which is 11. Both 5 - 5 and 1 / 0 show the empty
// text, the second because truncToLong turns infinity into -2^63, whose low 32 bits are zero; 0 -
// 1 = -1 appears as 32 ones.
INSTANTIATE_TEST_SUITE_P(
    Binary, Evaluate,
    ::testing::Values(EvalCase{Radix::Binary, "111", 2, "10", "1110"},
                      EvalCase{Radix::Binary, "111", 3, "10", "11"},
                      EvalCase{Radix::Binary, "101", 1, "101", ""},
                      EvalCase{Radix::Binary, "1", 3, "0", ""},
                      EvalCase{Radix::Binary, "0", 1, "1", "11111111111111111111111111111111"},
                      // Past 2^31 - 1 the result folds into 32 bits.
                      EvalCase{Radix::Binary, "1111111111111111111111111111111", 0, "1",
                               "10000000000000000000000000000000"}));

// In "-7" hexTextToInt reads the minus sign as the digit -2, so -2 x 16 + 7 = -25; -25 / 2
// truncates to -12, written as FFFFFFF4. 7FFFFFFF x 10 keeps all 35 bits because longToHexText
// takes a 64-bit value, and "ff" is expected to read like "FF".
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, Evaluate,
    ::testing::Values(EvalCase{Radix::Hexadecimal, "FF", 0, "1", "100"},
                      EvalCase{Radix::Hexadecimal, "7FFFFFFF", 0, "1", "80000000"},
                      EvalCase{Radix::Hexadecimal, "7FFFFFFF", 2, "10", "7FFFFFFF0"},
                      EvalCase{Radix::Hexadecimal, "A", 2, "A", "64"},
                      EvalCase{Radix::Hexadecimal, "ff", 0, "1", "100"},
                      EvalCase{Radix::Hexadecimal, "1", 1, "2", "FFFFFFFF"},
                      EvalCase{Radix::Hexadecimal, "-7", 3, "2", "FFFFFFF4"},  // -25 / 2 = -12
                      EvalCase{Radix::Hexadecimal, "1", 3, "0", ""}));

// 0 - 11 is -9 in octal, written as its 32-bit two's complement 37777777767; 17777777777 x 10 is 8
// x (2^31 - 1) and is written in full.
INSTANTIATE_TEST_SUITE_P(Octal, Evaluate,
                         ::testing::Values(EvalCase{Radix::Octal, "7", 0, "1", "10"},
                                           EvalCase{Radix::Octal, "17", 2, "2", "36"},
                                           EvalCase{Radix::Octal, "0", 1, "11", "37777777767"},
                                           // 64-bit result, not folded.
                                           EvalCase{Radix::Octal, "17777777777", 2, "10",
                                                    "177777777770"},
                                           EvalCase{Radix::Octal, "1", 3, "0", ""}));

TEST_F(Keys, RepeatedEqualsKeepsOperandAndOperator) {
  // 10 - 3 gives 7; each further equals subtracts the shown entry from the kept operand 10, so 10
  // - 7 = 3 and then 10 - 3 = 7.
  press({K::Digit1, K::Digit0, K::Subtract, K::Digit3, K::Equals});
  EXPECT_EQ(state().entry, "7");
  press({K::Equals});
  EXPECT_EQ(state().entry, "3");
  press({K::Equals});
  EXPECT_EQ(state().entry, "7");
  EXPECT_EQ(view.operand, "10");
  EXPECT_EQ(view.opMark, "-");
}

// The radix text says binary, but the checked radix decides, so 11 + 11 is read in decimal as 22.
TEST_F(Keys, EqualsReadsTheCheckedRadixNotTheRadixField) {
  set([](CalcState& s) {
    s.radix = "2";
    s.checkedRadix = Radix::Decimal;
    s.operand = "11";
    s.pendingOp = 0;
    s.entry = "11";
  });
  press({K::Equals});
  EXPECT_EQ(state().entry, "22");
}

// from and to are the radios before and after the click; converted is the expected new entry and
// phrase the expected spoken switch.
struct SwitchCase {
  Radix from;
  Radix to;
  const char* entry;
  const char* converted;
  std::string_view phrase;
};

class SwitchRadix : public ::testing::TestWithParam<SwitchCase>, protected CalcFixture {};

TEST_P(SwitchRadix, RewritesTheEntryKeepsTheOldTextAboveAndSpeaks) {
  const SwitchCase& c = GetParam();
  set([&](CalcState& s) {
    s.radix = Text(radixText(c.from));
    s.checkedRadix = c.from;
    s.entry = c.entry;
    s.pendingOp = 2;
    s.resultShown = "1";
  });
  // A switch moves the old entry text into the operand, keeps pendingOp and resultShown, restores
  // the caption, and sets each radix-dependent key as keyEnabledIn gives for the new radix.
  calc.radioClicked(c.to);
  EXPECT_EQ(view.entry, c.converted);
  EXPECT_EQ(view.operand, c.entry);
  EXPECT_EQ(state().radix, radixText(c.to));
  EXPECT_EQ(state().checkedRadix, c.to);
  EXPECT_EQ(state().pendingOp, 2);
  EXPECT_EQ(state().resultShown, "1");
  EXPECT_EQ(view.caption, "Vantrel");
  for (Key k : kRadixDependentKeys)
    EXPECT_EQ(view.enabled.at(k), keyEnabledIn(c.to, k));
  EXPECT_EQ(prompts.phrases(), std::vector<Text>{Text(c.phrase)});
}

INSTANTIATE_TEST_SUITE_P(
    AllTwelve, SwitchRadix,
    ::testing::Values(
        SwitchCase{Radix::Decimal, Radix::Hexadecimal, "255", "FF", phrases::kDecToHex},
        SwitchCase{Radix::Binary, Radix::Hexadecimal, "11111111", "FF", phrases::kBinToHex},
        SwitchCase{Radix::Octal, Radix::Hexadecimal, "377", "FF", phrases::kOctToHex},
        SwitchCase{Radix::Decimal, Radix::Octal, "8", "10", phrases::kDecToOct},
        SwitchCase{Radix::Hexadecimal, Radix::Octal, "FFFFFFFF", "37777777777", phrases::kHexToOct},
        SwitchCase{Radix::Binary, Radix::Octal, "1010", "12", phrases::kBinToOct},
        SwitchCase{Radix::Decimal, Radix::Binary, "5", "101", phrases::kDecToBin},
        SwitchCase{Radix::Hexadecimal, Radix::Binary, "FF", "11111111", phrases::kHexToBin},
        SwitchCase{Radix::Octal, Radix::Binary, "17", "1111", phrases::kOctToBin},
        SwitchCase{Radix::Hexadecimal, Radix::Decimal, "FFFFFFFF", "-1", phrases::kHexToDec},
        SwitchCase{Radix::Binary, Radix::Decimal, "1010", "10", phrases::kBinToDec},
        SwitchCase{Radix::Octal, Radix::Decimal, "777", "511", phrases::kOctToDec}));

// Negative decimals become 32-bit two's complements; "abc" reads as zero and shows the empty text
// in hex, while zero to binary is expected as "0" and an empty binary entry as "0" in decimal.
// "1e3" is expected to convert as 1, not 1000.
INSTANTIATE_TEST_SUITE_P(
    Edges, SwitchRadix,
    ::testing::Values(
        SwitchCase{Radix::Decimal, Radix::Hexadecimal, "-1", "FFFFFFFF", phrases::kDecToHex},
        SwitchCase{Radix::Decimal, Radix::Octal, "-9", "37777777767", phrases::kDecToOct},
        SwitchCase{Radix::Decimal, Radix::Binary, "0", "0", phrases::kDecToBin},
        SwitchCase{Radix::Binary, Radix::Decimal, "", "0", phrases::kBinToDec},
        SwitchCase{Radix::Binary, Radix::Hexadecimal, "", "", phrases::kBinToHex},
        SwitchCase{Radix::Decimal, Radix::Hexadecimal, "abc", "", phrases::kDecToHex},
        SwitchCase{Radix::Decimal, Radix::Binary, "1e3", "1", phrases::kDecToBin}));

TEST_F(Keys, NegativeValuesRoundTripThroughEveryRadix) {
  // 01 - 2 = -1 passes through FFFFFFFF, 32 ones and 37777777777 and reads back as -1.
  press({K::Digit0, K::Digit1, K::Subtract, K::Digit2, K::Equals});
  ASSERT_EQ(state().entry, "-1");
  calc.radioClicked(Radix::Hexadecimal);
  EXPECT_EQ(state().entry, "FFFFFFFF");
  calc.radioClicked(Radix::Binary);
  EXPECT_EQ(state().entry, std::string(32, '1'));
  calc.radioClicked(Radix::Octal);
  EXPECT_EQ(state().entry, "37777777777");
  calc.radioClicked(Radix::Decimal);
  EXPECT_EQ(state().entry, "-1");
}

TEST_F(Keys, SwitchingToTheCurrentRadixDoesNothing) {
  set([](CalcState& s) { s.entry = "12"; });
  // Clicking the radix already checked leaves the operand "0", speaks nothing and writes no
  // caption.
  calc.radioClicked(Radix::Decimal);
  EXPECT_EQ(state().operand, "0");
  EXPECT_TRUE(prompts.spoken.empty());
  EXPECT_TRUE(view.captions.empty());
}

TEST_F(Keys, SwitchReplacesAWaitingFirstOperand) {
  // 9 + leaves the entry "0"; the switch then copies that "0" over the operand 9 while keeping the
  // add operator.
  press({K::Digit9, K::Add});
  calc.radioClicked(Radix::Octal);
  EXPECT_EQ(state().operand, "0");
  EXPECT_EQ(state().entry, "0");
  EXPECT_EQ(state().pendingOp, 0);
}

TEST_F(Keys, AnEntryWithAPointRefusesTheSwitchForTwoSeconds) {
  set([](CalcState& s) { s.entry = "12.5"; });
  // The test moves the radio marks itself as a click would, so the refusal must move them back.
  // During the single 2000 ms wait the caption shows kPointRefused; afterwards state, keys and
  // speech are untouched.
  view.radio[Radix::Decimal] = false;  // the click moved the mark
  view.radio[Radix::Hexadecimal] = true;
  Text captionDuringWait;
  loop.duringNextWait = [&] { captionDuringWait = view.caption; };
  calc.radioClicked(Radix::Hexadecimal);
  EXPECT_EQ(captionDuringWait, phrases::kPointRefused);
  EXPECT_EQ(view.caption, "Vantrel");
  EXPECT_EQ(loop.log, std::vector<std::string>{"wait 2000"});
  EXPECT_TRUE(view.radio[Radix::Decimal]);
  EXPECT_FALSE(view.radio[Radix::Hexadecimal]);
  EXPECT_EQ(state().checkedRadix, Radix::Decimal);
  EXPECT_EQ(state().radix, "10");
  EXPECT_EQ(state().entry, "12.5");
  EXPECT_EQ(state().operand, "0");
  EXPECT_TRUE(view.enabled.empty());
  EXPECT_TRUE(prompts.spoken.empty());
}

TEST_F(Keys, RefusalOnDecimalLeavesTheRadioButtonsAlone) {
  set([](CalcState& s) { s.entry = "3.5"; });
  view.radio.clear();
  // Decimal is both clicked and checked, so no radio mark is written, yet the caption still shows
  // the refusal and then returns.
  calc.radioClicked(Radix::Decimal);
  EXPECT_TRUE(view.radio.empty());
  EXPECT_EQ(view.captions, (std::vector<Text>{Text(phrases::kPointRefused), "Vantrel"}));
}

TEST_F(Keys, RefusalLeavesDecimalCheckedOverAnotherRadix) {
  // A pasted point in a binary entry: equals then computes in decimal while
  // the keys stay those of binary.
  set([](CalcState& s) {
    s.radix = "2";
    s.checkedRadix = Radix::Binary;
    s.entry = "1.5";
    s.operand = "1";
    s.pendingOp = 0;
  });
  // After the refusal the checked radix is Decimal while the radix text stays "2", and equals then
  // computes 1 + 1.5 = 2.5 in decimal.
  calc.radioClicked(Radix::Octal);
  EXPECT_EQ(state().checkedRadix, Radix::Decimal);
  EXPECT_EQ(state().radix, "2");
  press({K::Equals});
  EXPECT_EQ(state().entry, "2.5");
}

TEST_F(Keys, ARadixClickInsideTheRefusalWaitRunsToItsEnd) {
  set([](CalcState& s) { s.entry = "1.5"; });
  // Inside the refusal wait the nested click finds the point gone and converts 15 to F; the outer
  // refusal then ends as usual, writing a second "Vantrel" caption.
  loop.duringNextWait = [&] {
    // The user removes the point meanwhile and then switches successfully.
    calc.setState([&] {
      CalcState s = state();
      s.entry = "15";
      return s;
    }());
    calc.radioClicked(Radix::Hexadecimal);
  };
  calc.radioClicked(Radix::Binary);
  EXPECT_EQ(state().entry, "F");
  EXPECT_EQ(state().radix, "16");
  // The refusal still ends by writing the caption back.
  EXPECT_EQ(view.captions, (std::vector<Text>{Text(phrases::kPointRefused), "Vantrel", "Vantrel"}));
}

TEST_F(Keys, ClipboardPasteIsNotValidated) {
  FakeClipboard clipboard;
  clipboard.contents = "\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5";  // １２．５
  press({K::Digit3, K::Add});
  // The pasted full-width text is shown as it is and only folded when read, so 3 + 12.5 gives
  // 15.5. With the clipboard unavailable the entry becomes empty while the result flag and the
  // operand 3 stay.
  calc.pasteEntry(clipboard);
  EXPECT_EQ(view.entry, clipboard.contents);
  press({K::Equals});
  EXPECT_EQ(state().entry, "15.5");

  calc.copyEntry(clipboard);
  EXPECT_EQ(clipboard.contents, "15.5");

  clipboard.available = false;
  calc.pasteEntry(clipboard);
  EXPECT_EQ(state().entry, "");
  EXPECT_EQ(state().resultShown, "1");
  EXPECT_EQ(state().operand, "3");
}

}  // namespace
}  // namespace vantrel
