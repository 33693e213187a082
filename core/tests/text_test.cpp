/*
 * Tests for the byte-wise text functions: counts that fall outside the text, byte counting that
 * can split a two-byte character, `findText` driven by a table of cases, unsigned byte ordering,
 * joining, and the conversions between a first byte and a code. Each `FindCase` row is one
 * `findText` call with its expected 1-based position, or -1.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// `textLeft` and `textRight` clamp a count past the end to the whole text. `textMid` clips its
// count the same way, so `textMid("abc", 2, 5)` takes `substr(1, 5)`, which is "bc".
TEST(TextParts, CountsOutOfRangeGiveTheEmptyText) {
  EXPECT_EQ(textLeft("5", 0), "");
  EXPECT_EQ(textLeft("5", -1), "");
  EXPECT_EQ(textLeft("", 3), "");
  EXPECT_EQ(textLeft("123", 2), "12");
  EXPECT_EQ(textLeft("123", 99), "123");
  EXPECT_EQ(textRight("123", 2), "23");
  EXPECT_EQ(textRight("123", 0), "");
  EXPECT_EQ(textRight("123", 9), "123");
  EXPECT_EQ(textMid("abc", 4, 1), "");
  EXPECT_EQ(textMid("abc", 2, 5), "bc");
  // Start 0 is below 1, so the result is empty even with a positive count.
  EXPECT_EQ(textMid("abc", 0, 1), "");
  EXPECT_EQ(textMid("abc", 1, 0), "");
  // Start 3 equals the size and is still allowed: `substr(2, 1)` gives "c".
  EXPECT_EQ(textMid("abc", 3, 1), "c");
}

// Lengths and cuts count bytes, so cutting after byte 2 keeps a lead byte without its second byte.
TEST(TextParts, CountBytesAndMayCutACharacter) {
  const Text jia = "1\xBC\xD3";  // 1加
  EXPECT_EQ(textLength(jia), 3);
  EXPECT_EQ(textLeft(jia, 2), "1\xBC");
  EXPECT_EQ(textMid(jia, 3, 1), "\xD3");
}

// One call: haystack, needle, 1-based start, ASCII folding flag, expected 1-based position or -1.
struct FindCase {
  const char* text;
  const char* needle;
  int start;
  bool ignoreCase;
  int expected;
};

class FindText : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindText, FindsTheFirstAlignedMatch) {
  const FindCase& c = GetParam();
  EXPECT_EQ(findText(c.text, c.needle, c.start, c.ignoreCase), c.expected)
      << c.text << " / " << c.needle;
}

// Trace of "a.b" with start -5: the offset becomes 0, no match there, a one-byte step, then a
// match at offset 1, giving 2. For "\xA3." the lead byte at offset 0 makes the search step to
// offset 2, which ends it without a match.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindText,
    ::testing::Values(FindCase{"0123456789ABCDEF", "c", 1, true, 13},
                      FindCase{"0123456789ABCDEF", "c", 1, false, -1},
                      FindCase{"12.5", ".", 1, false, 3}, FindCase{"125", ".", 1, false, -1},
                      FindCase{"abc", "B", 1, false, -1}, FindCase{"abc", "B", 1, true, 2},
                      FindCase{"a.b.c", ".", 3, false, 4}, FindCase{"a.b", ".", -5, false, 2},
                      FindCase{"a.b", ".", 4, false, -1}, FindCase{"", ".", 1, false, -1},
                      // Never on the second byte of a two-byte character: 0xA3 0x2E
                      // is one character whose second byte looks like ".".
                      FindCase{"\xA3.", ".", 1, false, -1}, FindCase{"\xA3..", ".", 1, false, 3},
                      // Case folding is ASCII only.
                      FindCase{"\xA3\xC1", "\xA3\xE1", 1, true, -1},
                      // A lead byte at the very end stops the search.
                      FindCase{"ab\xB0", "\xB0", 1, false, 3},
                      FindCase{"\xB0", "x", 1, false, -1}));

// A proper prefix sorts first, so "1" comes before "10". The byte 0xB0 sorts after 'a' because
// bytes compare as unsigned.
TEST(TextCompare, OrdersBytesAsUnsigned) {
  EXPECT_EQ(textCompare("0", "0"), 0);
  EXPECT_EQ(textCompare("", ""), 0);
  EXPECT_EQ(textCompare("0", ""), 1);
  EXPECT_EQ(textCompare("", "0"), -1);
  EXPECT_EQ(textCompare("1", "10"), -1);
  EXPECT_EQ(textCompare("\xB0", "a"), 1);
  EXPECT_EQ(textCompare("a", "\xB0"), -1);
}

TEST(TextJoin, ConcatenatesInOrder) {
  EXPECT_EQ(textJoin("\xB5\xC8\xD3\xDA", "12"),
            "\xB5\xC8\xD3\xDA"
            "12");
  EXPECT_EQ(textJoin("", ""), "");
  // The variadic overload turns each argument into a `string_view` and forwards the list.
  EXPECT_EQ(textJoin("a", "b", "c"), "abc");
}

// `charCode` reads the first byte as `int8_t`, so 0xB0 gives -80. `charFromCode` keeps `c & 0xFF`,
// so -80 gives back 0xB0.
TEST(CharCodes, SignedFirstByte) {
  EXPECT_EQ(charCode("0"), 48);
  EXPECT_EQ(charCode("\xB0\xA1"), -80);
  EXPECT_EQ(charCode(""), 0);
  EXPECT_EQ(charFromCode(48), "0");
  EXPECT_EQ(charFromCode(0), "");
  EXPECT_EQ(charFromCode(-80), "\xB0");
}

}  // namespace
}  // namespace vantrel
