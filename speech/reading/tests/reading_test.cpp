// What a Chinese voice is given to say for the calculator's numbers and
// phrases. The letter names here are a Mandarin voice's, with the E that
// must not sound like 一.

#include <gtest/gtest.h>

#include "speech/reading/number_reading.h"
#include "speech/reading/phrase_reading.h"

namespace vantrel::reading {
namespace {

constexpr LetterNames kLetters = {"A", "B", "C", "D", "鹅", "F"};
constexpr Radix kBin = Radix::Binary;
constexpr Radix kOct = Radix::Octal;
constexpr Radix kDec = Radix::Decimal;
constexpr Radix kHex = Radix::Hexadecimal;

struct Case {
  const char* text;
  Radix radix;
  const char* reading;  // nullptr: not a number, kept as written
};

TEST(ReadNumber, TableOfCases) {
  const Case cases[] = {
      // Integers: 零 for skipped places, 万/亿 groups, 十 at the start.
      {"0", kDec, "零"},
      {"7", kDec, "七"},
      {"10", kDec, "十"},
      {"15", kDec, "十五"},
      {"20", kDec, "二十"},
      {"109", kDec, "一百零九"},
      {"110", kDec, "一百一十"},
      {"222", kDec, "二百二十二"},
      {"1009", kDec, "一千零九"},
      {"1010", kDec, "一千零一十"},
      {"2000", kDec, "两千"},
      {"10009", kDec, "一万零九"},
      // A units group of exactly 2 after 万 or 亿 is 二: only a whole group
      // right before 万 or 亿 is 两.
      {"10002", kDec, "一万零二"},
      {"20002", kDec, "两万零二"},
      {"100000002", kDec, "一亿零二"},
      {"200020002", kDec, "两亿零两万零二"},
      {"20000", kDec, "两万"},
      {"100010", kDec, "十万零一十"},
      {"1000000", kDec, "一百万"},
      {"120000000", kDec, "一亿两千万"},
      {"200000000", kDec, "两亿"},
      {"100020000", kDec, "一亿零两万"},
      {"1000000010", kDec, "十亿零一十"},
      {"2147483647", kDec, "二十一亿四千七百四十八万三千六百四十七"},
      {"9999999999999999", kDec, "九千九百九十九万九千九百九十九亿九千九百九十九万九千九百九十九"},
      {"12345678901234567", kDec, "一二三四五六七八九零一二三四五六七"},
      {"007", kDec, "七"},
      // Signs, points, fractions digit by digit.
      {"-333", kDec, "负三百三十三"},
      {"+5", kDec, "正五"},
      {"3.5", kDec, "三点五"},
      {"0.3", kDec, "零点三"},
      {"100.05", kDec, "一百点零五"},
      {"-0.125", kDec, "负零点一二五"},
      {"12.", kDec, "十二点"},
      {".5", kDec, "点五"},
      // Powers of ten, as the calculator writes them.
      {"1e+020", kDec, "一乘以十的二十次方"},
      {"1.5e-005", kDec, "一点五乘以十的负五次方"},
      {"-2.5E+100", kDec, "负二点五乘以十的一百次方"},
      // Values that are not finite.
      {"1.#INF", kDec, "无穷大"},
      {"-1.#INF", kDec, "负无穷大"},
      {"+1.#INF", kDec, "正无穷大"},
      {"-1.#IND", kDec, "非数字"},
      {"1.#QNAN", kDec, "非数字"},
      {"-1.#SNAN", kDec, "非数字"},
      // Full-width digits, signs and points.
      {"１２．５", kDec, "十二点五"},
      {"－３", kDec, "负三"},
      {"−3", kDec, "负三"},
      {"ＦＦ", kHex, "F F"},
      // The other radixes: digit by digit, letters by name.
      {"1010", kBin, "一零一零"},
      {"11111111", kBin, "一一一一一一一一"},
      {"377", kOct, "三七七"},
      {"A1", kHex, "A一"},
      {"C8", kHex, "C八"},
      {"B5", kHex, "B五"},
      {"FFE", kHex, "F F鹅"},
      {"7fffffff", kHex, "七F F F F F F F"},
      {"-1", kHex, "负一"},
      // Zero outside decimal is shown as the empty text, and heard as 零.
      {"", kBin, "零"},
      {"", kOct, "零"},
      {"", kHex, "零"},
      // Not numbers: kept as written.
      {"", kDec, nullptr},
      {"-", kDec, nullptr},
      {"-", kHex, nullptr},
      {".", kDec, nullptr},
      {"1.2.3", kDec, nullptr},
      {"1e", kDec, nullptr},
      {"1e+", kDec, nullptr},
      {"1 000", kDec, nullptr},
      {"FF", kDec, nullptr},
      {"1.5", kHex, nullptr},
      {"hello", kDec, nullptr},
      {"你好", kHex, nullptr},
      {"1.#INF0", kDec, nullptr},
  };
  for (const Case& c : cases) {
    const auto reading = readNumber(c.text, c.radix, kLetters);
    if (c.reading == nullptr)
      EXPECT_FALSE(reading.has_value()) << c.text << " in " << static_cast<int>(c.radix);
    else
      EXPECT_EQ(reading.value_or("(not a number)"), c.reading)
          << c.text << " in " << static_cast<int>(c.radix);
  }
}

TEST(ReadPhrase, FindsTheNumberInTheResultAndNamesKeys) {
  struct PhraseCase {
    const char* phrase;
    Radix radix;
    const char* reading;
  };
  const PhraseCase cases[] = {
      {"等于-333", kDec, "等于负三百三十三"},
      {"等于109", kDec, "等于一百零九"},
      {"等于11111111", kBin, "等于一一一一一一一一"},
      {"等于A1", kHex, "等于A一"},
      // Zero in the integer radixes is the empty text; decimal writes "0".
      {"等于", kHex, "等于零"},
      {"等于", kBin, "等于零"},
      {"等于", kDec, "等于"},
      {"等于hello", kDec, "等于hello"},
      {"等于１２．５", kDec, "等于十二点五"},
      // A key's phrase: digits by their words, letters by name in any radix.
      {"7", kBin, "七"},
      {"0", kDec, "零"},
      {"E", kDec, "鹅"},
      {"A", kBin, "A"},
      // Fixed phrases as they are.
      {"加", kDec, "加"},
      {"点", kDec, "点"},
      {"退格", kHex, "退格"},
      {"归零", kOct, "归零"},
      {"十进制转十六进制", kHex, "十进制转十六进制"},
      {"二进制转十进制", kDec, "二进制转十进制"},
      // Text that merely contains digits is not a result.
      {"109", kDec, "109"},
      {"-", kDec, "-"},
  };
  for (const PhraseCase& c : cases)
    EXPECT_EQ(readPhrase(c.phrase, c.radix, kLetters), c.reading) << c.phrase;
}

TEST(ReadNumber, LetterFormSeparatesOnlyLatinNamesInARow) {
  const LetterForm form{kLetters, "|"};
  const struct {
    const char* text;
    const char* reading;
  } cases[] = {
      {"FFFF0000", "F|F|F|F零零零零"},
      {"7FFFFFFF", "七F|F|F|F|F|F|F"},
      {"AEAE", "A鹅A鹅"},  // 鹅 is no Latin word: nothing to keep apart
      {"A0B", "A零B"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(readNumber(c.text, kHex, form).value_or("(not a number)"), c.reading) << c.text;
  EXPECT_EQ(readPhrase("等于CC", kHex, form), "等于C|C");
  EXPECT_EQ(readPhrase("C", kDec, form), "C");
}

TEST(ReadResult, OnlyAResultChanges) {
  const LetterForm form{kLetters};
  EXPECT_EQ(readResult("等于377", kOct, form), "等于三七七");
  EXPECT_EQ(readResult("等于", kBin, form), "等于零");
  EXPECT_EQ(readResult("7", kDec, form), "7");
  EXPECT_EQ(readResult("E", kHex, form), "E");
  EXPECT_EQ(readResult("加", kHex, form), "加");
}

TEST(FoldFullWidth, OnlyFullWidthFormsChange) {
  EXPECT_EQ(foldFullWidth("１２．５＋ａＺ！～"), "12.5+aZ!~");
  // Neighbours of the full-width block, and a cut-off sequence, stay.
  EXPECT_EQ(foldFullWidth("\xEF\xBC\x80\xEF\xBD\x9F等于\xEF\xBC"),
            "\xEF\xBC\x80\xEF\xBD\x9F等于\xEF\xBC");
}

}  // namespace
}  // namespace vantrel::reading
