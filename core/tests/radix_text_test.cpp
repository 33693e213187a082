/*
 * Tests the radix readers, which turn binary, octal or hexadecimal text into a signed 32-bit
 * value, and the writers, which turn a value into digits without leading zeros. The readers sum
 * each byte's value times a power of the base in doubles and truncate, so precision loss, infinite
 * weights and stray bytes give the exact results pinned here. A plain reference reader checks
 * random long texts against the readers.
 */
#include "core/radix_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/number.h"

namespace vantrel {
namespace {

constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();

// Each row names the reader to call, so one parameterized test covers all three radixes.
struct ReadCase {
  int32_t (*read)(std::string_view);
  std::string text;
  int32_t value;
};

class RadixReaders : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RadixReaders, SumDigitValuesTimesWeightsModulo2To32) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(c.read(c.text), c.value) << c.text;
}

// In binary and octal a byte 0 to 9 counts its face value even above the base, and any other byte
// counts 0 but keeps its place: "12" is 1*2 + 2 = 4, and "1x1" is 4 + 0 + 1 = 5.
INSTANTIATE_TEST_SUITE_P(
    Binary, RadixReaders,
    ::testing::Values(ReadCase{binaryTextToInt, "101", 5}, ReadCase{binaryTextToInt, "", 0},
                      ReadCase{binaryTextToInt, "12", 4}, ReadCase{binaryTextToInt, "1x1", 5},
                      ReadCase{binaryTextToInt, std::string(32, '1'), -1},
                      ReadCase{binaryTextToInt, "1" + std::string(32, '0'), 0},
                      ReadCase{binaryTextToInt, "-1", 1},
                      // A weight of 2^1024 is infinite: everything before it is lost.
                      ReadCase{binaryTextToInt, "1" + std::string(1024, '0') + "101", 5},
                      ReadCase{binaryTextToInt, std::string(3000, '1'), -1}));

INSTANTIATE_TEST_SUITE_P(
    Octal, RadixReaders,
    ::testing::Values(ReadCase{octalTextToInt, "17", 15}, ReadCase{octalTextToInt, "19", 17},
                      ReadCase{octalTextToInt, "37777777777", -1},
                      ReadCase{octalTextToInt, "37777777767", -9},
                      ReadCase{octalTextToInt, "40000000000", 0},
                      ReadCase{octalTextToInt, std::string(400, '0') + "7", 7}));

// In hex a byte outside 0-9 and A-F, in either case, counts -2: "1G" is 16 - 2 = 14, and "-1" is
// -32 + 1 = -31.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, RadixReaders,
    ::testing::Values(ReadCase{hexTextToInt, "FF", 255}, ReadCase{hexTextToInt, "ff", 255},
                      ReadCase{hexTextToInt, "7FFFFFFF", 2147483647},
                      ReadCase{hexTextToInt, "FFFFFFFF", -1},
                      ReadCase{hexTextToInt, "100000000", 0}, ReadCase{hexTextToInt, "G", -2},
                      ReadCase{hexTextToInt, "1G", 14}, ReadCase{hexTextToInt, "", 0},
                      ReadCase{hexTextToInt, "-1", -31},
                      // A foreign byte counts -2, the second byte of a character too.
                      ReadCase{hexTextToInt, "\xA3\xB1", -34},
                      // Beyond 13 digits the sums lose precision in the reals:
                      // 0x...89ABCDEF would be -1985229329.
                      ReadCase{hexTextToInt, "FFFFFFFFFFFFFFFF", 0},
                      ReadCase{hexTextToInt, "123456789ABCDEF", -1985229328},
                      // 16^256 is infinite: the leading bytes leave -2^63 behind,
                      // which absorbs the small digits after it.
                      ReadCase{hexTextToInt, "1" + std::string(256, '0') + "A", 0},
                      ReadCase{hexTextToInt, "1" + std::string(255, '0') + "A", 0},
                      ReadCase{hexTextToInt, std::string(255, '0') + "A", 10}));

struct WriteCase {
  Text (*write)(int64_t);
  int64_t value;
  const char* text;
};

// Adapts the 32-bit binary writer to the int64_t signature that WriteCase holds.
Text binary(int64_t v) {
  return intToBinaryText(static_cast<int32_t>(v));
}

class RadixWriters : public ::testing::TestWithParam<WriteCase> {};

TEST_P(RadixWriters, WriteDigitsWithoutLeadingZeros) {
  EXPECT_EQ(GetParam().write(GetParam().value), GetParam().text) << GetParam().value;
}

// Zero, and any negative value whose low 32 bits are zero, writes as empty text: -4294967296 and
// INT64_MIN leave nothing, while the positive 4294967296 keeps its higher digits.
INSTANTIATE_TEST_SUITE_P(
    Values, RadixWriters,
    ::testing::Values(
        WriteCase{binary, 5, "101"}, WriteCase{binary, 1, "1"}, WriteCase{binary, 0, ""},
        WriteCase{binary, INT32_MAX, "1111111111111111111111111111111"},
        WriteCase{longToOctalText, 8, "10"}, WriteCase{longToOctalText, 7, "7"},
        WriteCase{longToOctalText, 64, "100"}, WriteCase{longToOctalText, 0, ""},
        WriteCase{longToOctalText, 4294967296, "40000000000"}, WriteCase{longToHexText, 255, "FF"},
        WriteCase{longToHexText, 16, "10"}, WriteCase{longToHexText, 10, "A"},
        WriteCase{longToHexText, 0, ""}, WriteCase{longToHexText, 4294967296, "100000000"},
        WriteCase{longToHexText, 2147483648, "80000000"},
        // Above 2^53 the value passes through a real and loses its lowest bits.
        WriteCase{longToHexText, INT64_MAX, "8000000000000000"},
        // Below zero: the two's complement of the low 32 bits.
        WriteCase{binary, -1, "11111111111111111111111111111111"},
        WriteCase{binary, INT32_MIN, "10000000000000000000000000000000"},
        WriteCase{longToOctalText, -1, "37777777777"},
        WriteCase{longToOctalText, -9, "37777777767"}, WriteCase{longToHexText, -1, "FFFFFFFF"},
        WriteCase{longToHexText, -10, "FFFFFFF6"}, WriteCase{longToHexText, -4294967296, ""},
        WriteCase{longToHexText, kLongMin, ""}, WriteCase{longToOctalText, kLongMin, ""}));

// A negative value writes as the digits of its 32-bit two's complement, and reading those back
// wraps modulo 2^32 to the same value in every radix.
TEST(RadixRoundTrip, NegativeTextsReadBackToTheSame32BitValue) {
  for (int32_t v : {-1, -9, -255, INT32_MIN, -2147483647, 123456, INT32_MAX}) {
    EXPECT_EQ(binaryTextToInt(intToBinaryText(v)), v);
    EXPECT_EQ(octalTextToInt(longToOctalText(v)), v);
    EXPECT_EQ(hexTextToInt(longToHexText(v)), v);
  }
}

TEST(StripLeadingZeros, KeepsFromTheFirstNonZero) {
  EXPECT_EQ(stripLeadingZeros("00A5"), "A5");
  EXPECT_EQ(stripLeadingZeros("000"), "");
  EXPECT_EQ(stripLeadingZeros(""), "");
  EXPECT_EQ(stripLeadingZeros("100"), "100");
}

// The readers start at the first byte whose weight is finite; this is the
// plain loop over every byte, to show that the shortcut changes no result.
int32_t readEveryByte(std::string_view t, double base) {
  // Positions run from 1 to the text length, so byte i has weight base^(n - i) and the last byte
  // has weight 1.
  const int64_t n = textLength(t);
  int64_t r = 0;
  for (int64_t i = 1; i <= n; ++i) {
    const char c = t[static_cast<size_t>(i - 1)];
    double d = (c >= '0' && c <= '9') ? c - '0' : 0;
    // In hex every byte is looked up in the digit string instead; a byte not found there gives -2,
    // matching the hex rows.
    if (base == 16.0)
      d = findText("0123456789ABCDEF", std::string(1, c), 1, true) - 1;
    const double sum = d * power(base, static_cast<double>(n - i)) + static_cast<double>(r);
    // Binary and octal keep the low 32 bits after every step, while hex keeps the 64-bit
    // truncation until the end; once a weight is infinite the sum is infinite or NaN and
    // truncToLong gives INT64_MIN, which is how earlier digits are lost.
    r = base == 16.0 ? truncToLong(sum) : low32(truncToLong(sum));
  }
  return low32(r);
}

// A fixed-seed linear congruential generator makes the texts repeatable; the lengths cluster
// around 257, 343 and 1025, where the leading weights 16^(n-1), 8^(n-1) and 2^(n-1) first become
// infinite.
TEST(RadixReaders, LongTextsGiveWhatEveryByteWouldGive) {
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  const std::string alphabet = "0123456789abcdefGX-";
  for (size_t length :
       {250u, 255u, 256u, 257u, 340u, 341u, 342u, 343u, 1023u, 1024u, 1025u, 1030u}) {
    for (int round = 0; round < 20; ++round) {
      std::string t;
      for (size_t i = 0; i < length; ++i)
        t.push_back(alphabet[(next() >> 8) % alphabet.size()]);
      EXPECT_EQ(binaryTextToInt(t), readEveryByte(t, 2.0)) << t;
      EXPECT_EQ(octalTextToInt(t), readEveryByte(t, 8.0)) << t;
      EXPECT_EQ(hexTextToInt(t), readEveryByte(t, 16.0)) << t;
    }
  }
}

// Only the last few hundred bytes can carry a finite weight, so ten million bytes of F read like
// their 300-byte tail.
TEST(RadixReaders, HugePasteOnlyCostsItsTail) {
  const std::string big(10'000'000, 'F');
  EXPECT_EQ(hexTextToInt(big), hexTextToInt(big.substr(big.size() - 300)));
  EXPECT_EQ(binaryTextToInt(std::string(10'000'000, '1')), -1);
  EXPECT_EQ(octalTextToInt(std::string(10'000'000, '7')), -1);
}

}  // namespace
}  // namespace vantrel
