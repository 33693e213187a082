/*
 * Tests the number text conversions: textToNumber and textToInt read the number a text begins
 * with, numberToText writes a real with thirteen significant digits, and truncToLong, remainder,
 * power and floorToInt handle real arithmetic. Most tests are gtest parameter tables that pair an
 * input with its exact expected result, covering overflow, underflow, non-finite values, GBK
 * full-width characters and very long input.
 */
#include "core/number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace vantrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();

// Builds a double from its raw IEEE 754 bits, so the NaN rows can name the exact sign, quiet bit
// and payload.
double fromBits(uint64_t bits) {
  return std::bit_cast<double>(bits);
}

struct ReadCase {
  const char* text;
  double value;
};

class TextToNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextToNumber, ReadsTheLongestNumberItBeginsWith) {
  EXPECT_EQ(textToNumber(GetParam().text), GetParam().value) << GetParam().text;
}

// Reading stops at the first byte that cannot continue a number: 'd' and 'D' work as exponent
// markers, an exponent without digits is ignored, "0x1F" reads only its leading 0, a comma ends
// the number, and exponents out of range give infinity or zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToNumber,
    ::testing::Values(ReadCase{"12", 12}, ReadCase{"  -3.5e2xyz", -350}, ReadCase{".5", 0.5},
                      ReadCase{"5.", 5}, ReadCase{"1d3", 1000}, ReadCase{"1D-1", 0.1},
                      ReadCase{"1e", 1}, ReadCase{"1e+", 1}, ReadCase{"0x1F", 0}, ReadCase{"", 0},
                      ReadCase{"abc", 0}, ReadCase{"+", 0}, ReadCase{".", 0}, ReadCase{"-.", 0},
                      ReadCase{"1.#INF", 1}, ReadCase{"-1.#IND", -1}, ReadCase{"1,5", 1},
                      ReadCase{"\t\n\v\f\r 7", 7}, ReadCase{"0.1", 0.1}, ReadCase{"1e400", kInf},
                      ReadCase{"-1e400", -kInf}, ReadCase{"1e-400", 0},
                      ReadCase{"4.9406564584124654e-324", 4.9406564584124654e-324},
                      ReadCase{"2.2250738585072011e-308", 2.2250738585072011e-308},
                      ReadCase{"000000000000000000000000000001.5", 1.5},
                      ReadCase{"0.000000000000000000000000000015e30", 15},
                      ReadCase{"1e99999999999999999999", kInf},
                      // The largest reals are still finite.
                      ReadCase{"1e308", 1e308},
                      ReadCase{"1.7976931348623157e308", std::numeric_limits<double>::max()},
                      // Full-width digits, point, minus and the ideographic space.
                      ReadCase{"\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5", 12.5},  // １２．５
                      ReadCase{"\xA1\xA1\xA3\xB7", 7},                     // 　７
                      ReadCase{"\xA3\xAD\xA3\xB3", -3},                    // －３
                      ReadCase{"\xA3\xB1\xA3\xB2\xA3\xB3", 123},           // １２３
                      ReadCase{"5\xB0", 5}, ReadCase{"\xB0", 0}));

// EXPECT_EQ cannot tell -0 from 0, hence signbit.
TEST(TextToNumberEdges, MinusZeroIsNegativeZero) {
  EXPECT_TRUE(std::signbit(textToNumber("-0")));
  EXPECT_FALSE(std::signbit(textToNumber("0")));
}

TEST(TextToNumberEdges, RoundsManyDigitsToTheNearestReal) {
  // 2^53 + 1 lies halfway between two reals; a trailing non-zero digit far
  // beyond the first hundreds must still push it up.
  EXPECT_EQ(textToNumber("9007199254740993"), 9007199254740992.0);
  EXPECT_EQ(textToNumber("9007199254740993." + std::string(2000, '0') + "1"), 9007199254740994.0);
  // Zeros alone beyond them push nothing: the tie goes to the even real.
  EXPECT_EQ(textToNumber("9007199254740993." + std::string(2000, '0')), 9007199254740992.0);
  // Both ends of the range: a 5000-digit integer lies past the largest real, and a 1 at the 5001st
  // decimal place lies below the smallest subnormal.
  EXPECT_EQ(textToNumber(std::string(5000, '9')), kInf);
  EXPECT_EQ(textToNumber("0." + std::string(5000, '0') + "1"), 0.0);
}

// Ten million digits: the integer overflows to infinity and the fraction rounds to the nearest
// real.
TEST(TextToNumberEdges, HugePasteReadsWithoutTrouble) {
  const std::string big(10'000'000, '7');
  EXPECT_EQ(textToNumber(big), kInf);
  EXPECT_EQ(textToNumber("." + big), 0.7777777777777778);
  // 7777777777 mod 2^32 = 3482810481, read as signed.
  EXPECT_EQ(textToInt(std::string(10, '7')), -812156815);
}

struct IntCase {
  const char* text;
  int32_t value;
};

class TextToInt : public ::testing::TestWithParam<IntCase> {};

// textToInt reads only the integer part, stopping at a point or exponent, and keeps the low 32
// bits as a signed value: 3000000000 - 2^32 = -1294967296, and 2147483648 wraps to INT32_MIN.
TEST_P(TextToInt, ReadsDigitsWrappingModulo2To32) {
  EXPECT_EQ(textToInt(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextToInt,
    ::testing::Values(IntCase{"12.9", 12}, IntCase{"1e3", 1}, IntCase{"3000000000", -1294967296},
                      IntCase{"4294967297", 1}, IntCase{"-2147483648", INT32_MIN},
                      IntCase{"2147483648", INT32_MIN}, IntCase{"4294967296", 0}, IntCase{"", 0},
                      IntCase{"-", 0}, IntCase{"abc", 0}, IntCase{"\xA1\xA1+7x", 7},  // 　+7x
                      IntCase{"\xA3\xAD\xA3\xB1\xA3\xB2", -12}));

struct WriteCase {
  double value;
  const char* text;
};

class NumberToText : public ::testing::TestWithParam<WriteCase> {};

// numberToText rounds to 13 significant digits, drops trailing zeros, and uses exponent form, with
// a sign and at least three exponent digits, when the decimal exponent is below -4 or at least 13;
// non-finite values use the #INF, #IND, #QNAN and #SNAN forms.
TEST_P(NumberToText, WritesThirteenSignificantDigits) {
  EXPECT_EQ(numberToText(GetParam().value), GetParam().text);
}

// Rounding 99999999999999 to thirteen digits carries into a new leading digit, lifting the
// exponent to 14. Only the negative quiet NaN with an empty payload writes as -1.#IND; other quiet
// NaNs write #QNAN, and NaNs with the quiet bit clear write #SNAN.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberToText,
    ::testing::Values(
        WriteCase{0.1 + 0.2, "0.3"}, WriteCase{1.0 / 3, "0.3333333333333"},
        WriteCase{2.0 / 3, "0.6666666666667"}, WriteCase{3.5, "3.5"}, WriteCase{100, "100"},
        WriteCase{9999999999999, "9999999999999"}, WriteCase{99999999999999, "1e+014"},
        WriteCase{123456789012345, "1.234567890123e+014"},
        WriteCase{1234567890122.5, "1234567890123"}, WriteCase{1.2345678901235, "1.234567890124"},
        WriteCase{0.0001, "0.0001"}, WriteCase{0.00001, "1e-005"}, WriteCase{-2.5, "-2.5"},
        WriteCase{1e100, "1e+100"}, WriteCase{1e13, "1e+013"}, WriteCase{9999999999999.5, "1e+013"},
        WriteCase{-0.0, "0"}, WriteCase{0.0, "0"},
        WriteCase{1.7976931348623157e308, "1.797693134862e+308"},
        WriteCase{4.9406564584124654e-324, "4.940656458412e-324"},
        WriteCase{0.00012345, "0.00012345"}, WriteCase{-123.456, "-123.456"},
        // Exactly 2343041460.668499946...: the exact value rounds to ...66849995 at
        // 17 digits, then down. A conversion to 18 digits first would give .669.
        WriteCase{2343041460.6685, "2343041460.668"}, WriteCase{kInf, "1.#INF"},
        WriteCase{-kInf, "-1.#INF"}, WriteCase{fromBits(0xFFF8000000000000ULL), "-1.#IND"},
        WriteCase{fromBits(0x7FF8000000000000ULL), "1.#QNAN"},
        WriteCase{fromBits(0xFFF8000000000001ULL), "-1.#QNAN"},
        WriteCase{fromBits(0x7FF0000000000001ULL), "1.#SNAN"},
        WriteCase{fromBits(0xFFF4000000000000ULL), "-1.#SNAN"}));

// volatile stops the compiler from folding the divisions, so the NaN comes from the run-time
// division, which this test expects to be the one written as -1.#IND.
TEST(NumberToTextEdges, ZeroDividedByZeroIsIndefinite) {
  volatile double zero = 0.0;
  EXPECT_EQ(numberToText(zero / zero), "-1.#IND");
  EXPECT_EQ(numberToText(1 / zero), "1.#INF");
  EXPECT_EQ(numberToText(-1 / zero), "-1.#INF");
}

// numberToText first takes 17 significant digits of the exact value, then rounds those to 13 with
// ties away from zero; the rows show where these two steps differ from rounding the exact value
// once.
TEST(NumberToTextEdges, RoundsTwiceHalfAwayFromZero) {
  // 0.4999999999999999444...: 17 digits keep ...99994, 13 digits carry to 0.5.
  EXPECT_EQ(numberToText(0.49999999999999994), "0.5");
  // 1.00000000000005 is 1.0000000000000499600... as a real: below the tie.
  EXPECT_EQ(numberToText(1.00000000000005), "1");
  // 0.15 is 0.1499999999999999944...: 17 digits give 0.15000000000000000.
  EXPECT_EQ(numberToText(0.15), "0.15");
  // A carry out of the first digit raises the exponent and may change the form.
  EXPECT_EQ(numberToText(0.000099999999999999), "0.0001");
  // Here the carry lifts the exponent from 12 to 13, which switches the text to exponent form.
  EXPECT_EQ(numberToText(-9999999999999.9), "-1e+013");
}

struct LongCase {
  int64_t value;
  const char* text;
};

TEST(IntegerTexts, DecimalDigitsWithSign) {
  EXPECT_EQ(longToText(0), "0");
  EXPECT_EQ(longToText(-42), "-42");
  EXPECT_EQ(longToText(kLongMin), "-9223372036854775808");
  EXPECT_EQ(intToText(INT32_MIN), "-2147483648");
  EXPECT_EQ(intToText(7), "7");
}

// Values outside the int64_t range, both infinities and NaN all give INT64_MIN instead of
// saturating; 9223372036854774784 is 2^63 - 1024, the largest double below 2^63, and converts
// exactly.
TEST(RealOperations, TruncToLongCutsTowardZeroOrGivesLongMin) {
  EXPECT_EQ(truncToLong(2.9), 2);
  EXPECT_EQ(truncToLong(-2.9), -2);
  EXPECT_EQ(truncToLong(-9223372036854775808.0), kLongMin);
  EXPECT_EQ(truncToLong(9223372036854774784.0), 9223372036854774784LL);
  EXPECT_EQ(truncToLong(9223372036854775808.0), kLongMin);
  EXPECT_EQ(truncToLong(1e19), kLongMin);
  EXPECT_EQ(truncToLong(kInf), kLongMin);
  EXPECT_EQ(truncToLong(-kInf), kLongMin);
  EXPECT_EQ(truncToLong(std::nan("")), kLongMin);
}

// The quotient is truncated toward zero, so -7 / 2 leaves -1 and 7.5 / 2 leaves 1.5.
TEST(RealOperations, RemainderKeepsTheSignOfTheDividend) {
  EXPECT_EQ(remainder(7, 2), 1);
  EXPECT_EQ(remainder(-7, 2), -1);
  EXPECT_EQ(remainder(7, -2), 1);
  EXPECT_EQ(remainder(7.5, 2), 1.5);
}

// floorToInt floors first, then keeps the low 32 bits: 4294967301 is 2^32 + 5, giving 5, while
// 1e19 and NaN give 0.
TEST(RealOperations, PowerAndFloor) {
  EXPECT_EQ(power(2, 10), 1024);
  EXPECT_EQ(power(16, 0), 1);
  EXPECT_EQ(power(2, 1024), kInf);
  EXPECT_EQ(floorToInt(5), 5);
  EXPECT_EQ(floorToInt(-3), -3);
  EXPECT_EQ(floorToInt(-2.5), -3);
  EXPECT_EQ(floorToInt(4294967301.0), 5);  // wraps modulo 2^32
  EXPECT_EQ(floorToInt(1e19), 0);
  EXPECT_EQ(floorToInt(std::nan("")), 0);
}

}  // namespace
}  // namespace vantrel
