/*
 * Tests which keys keyEnabledIn allows in each radix and which character digitOfKey gives for a
 * key. Digit, letter and point keys are checked against one row per radix, and the operator,
 * equals, backspace and clear keys must be enabled in every radix.
 */
#include "core/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

// Each row: the radix, then which of "0"-"9", "A"-"F", "." are enabled
// ('x' enabled, '.' disabled), in that order. Operators, equals, backspace
// and clear are always enabled.
struct EnablingRow {
  Radix radix;
  std::string digitsLettersPoint;
};

class KeyEnabling : public ::testing::TestWithParam<EnablingRow> {};

TEST_P(KeyEnabling, FollowsTheRadix) {
  const EnablingRow& row = GetParam();
  // The loop relies on Key::Digit0 through Key::Point being numbered 0 to 16 in the row's column
  // order, so k indexes the row string directly.
  for (int k = 0; k <= static_cast<int>(Key::Point); ++k) {
    const bool expected = row.digitsLettersPoint[static_cast<size_t>(k)] == 'x';
    EXPECT_EQ(keyEnabledIn(row.radix, static_cast<Key>(k)), expected) << "key " << k;
  }
  for (Key k : {Key::Backspace, Key::Clear, Key::Equals, Key::Add, Key::Subtract, Key::Multiply,
                Key::Divide}) {
    EXPECT_TRUE(keyEnabledIn(row.radix, k));
  }
}

INSTANTIATE_TEST_SUITE_P(Radixes, KeyEnabling,
                         ::testing::Values(
                             //                          0123456789ABCDEF.
                             EnablingRow{Radix::Binary, "xx..............."},
                             EnablingRow{Radix::Octal, "xxxxxxxx........."},
                             EnablingRow{Radix::Decimal, "xxxxxxxxxx......x"},
                             EnablingRow{Radix::Hexadecimal, "xxxxxxxxxxxxxxxx."}));

TEST(KeyCaptions, DigitAndLetterKeys) {
  EXPECT_EQ(digitOfKey(Key::Digit0), '0');
  EXPECT_EQ(digitOfKey(Key::Digit9), '9');
  EXPECT_EQ(digitOfKey(Key::LetterA), 'A');
  EXPECT_EQ(digitOfKey(Key::LetterF), 'F');
  // The point key has no digit, so digitOfKey gives an empty optional.
  EXPECT_EQ(digitOfKey(Key::Point), std::nullopt);
}

}  // namespace
}  // namespace vantrel
