#include "speech/reading/number_reading.h"

#include <cstdint>

namespace vantrel::reading {
namespace {

constexpr std::string_view kDigitWords[] = {"零", "一", "二", "三", "四",
                                            "五", "六", "七", "八", "九"};
constexpr std::string_view kZero = "零";
constexpr std::string_view kTwoBeforeUnit = "两";
constexpr std::string_view kTenThousand = "万";
constexpr std::string_view kHundredMillion = "亿";
constexpr std::string_view kMinus = "负";
constexpr std::string_view kPlus = "正";
constexpr std::string_view kPoint = "点";
constexpr std::string_view kTimesTenToThe = "乘以十的";
constexpr std::string_view kPower = "次方";
constexpr std::string_view kInfinity = "无穷大";
constexpr std::string_view kNotANumber = "非数字";

// Beyond this many digits an integer is said digit by digit.
constexpr size_t kMaxGroupedDigits = 16;

constexpr uint64_t kGroup = 10'000;
constexpr uint64_t kTwoGroups = kGroup * kGroup;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int hexValue(char c) {
  if (isDigit(c))
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Appends a word; two Latin words in a row get the letter form's separator
// between them, or the voice would read them as one English word ("AB" is not
// "A B").
void appendWord(std::string& out, std::string_view word, std::string_view between) {
  if (!out.empty() && !word.empty() && isAsciiLetter(out.back()) && isAsciiLetter(word.front()))
    out += between;
  out += word;
}

std::string digitByDigit(std::string_view digits) {
  std::string out;
  for (char c : digits)
    out += kDigitWords[c - '0'];
  return out;
}

// 1 to 9999. Inside the group a run of skipped places is one 零 (1009
// 一千零九, 1010 一千零一十) and trailing ones are silent. Two is 两 in the
// thousands and as a whole group right before 万 or 亿 (两千, 两万), 二
// elsewhere (二百, 十二).
std::string readGroup(uint64_t n, bool beforeUnit) {
  if (n == 2 && beforeUnit)
    return std::string(kTwoBeforeUnit);
  constexpr std::string_view kPlaces[] = {"千", "百", "十", ""};
  const uint64_t digits[] = {n / 1000, n / 100 % 10, n / 10 % 10, n % 10};
  std::string out;
  bool skipped = false;
  for (size_t i = 0; i < 4; ++i) {
    if (digits[i] == 0) {
      skipped = !out.empty();
      continue;
    }
    if (skipped)
      out += kZero;
    skipped = false;
    out += digits[i] == 2 && i == 0 ? kTwoBeforeUnit : kDigitWords[digits[i]];
    out += kPlaces[i];
  }
  return out;
}

// 1 to 99,999,999: the 万 group, then the units group, with one 零 where
// the units group lacks its thousands (10,009 一万零九).
std::string readBelowHundredMillion(uint64_t n, bool beforeUnit) {
  const uint64_t high = n / kGroup;
  const uint64_t low = n % kGroup;
  if (high == 0)
    return readGroup(low, beforeUnit);
  std::string out = readGroup(high, true);
  out += kTenThousand;
  if (low != 0) {
    if (low < 1000)
      out += kZero;
    out += readGroup(low, beforeUnit);
  }
  return out;
}

// Reads the digits of s from pos on; empty when there are none.
std::string_view takeDigits(std::string_view s, size_t& pos) {
  const size_t start = pos;
  while (pos < s.size() && isDigit(s[pos]))
    ++pos;
  return s.substr(start, pos - start);
}

std::optional<std::string> readDecimal(std::string_view s, std::string_view signWord) {
  // The texts the calculator writes for values that are not finite.
  if (s == "1.#INF")
    return std::string(signWord) + std::string(kInfinity);
  if (s == "1.#IND" || s == "1.#QNAN" || s == "1.#SNAN")
    return std::string(kNotANumber);

  size_t pos = 0;
  const std::string_view integer = takeDigits(s, pos);
  std::string_view fraction;
  const bool point = pos < s.size() && s[pos] == '.';
  if (point) {
    ++pos;
    fraction = takeDigits(s, pos);
  }
  if (integer.empty() && fraction.empty())
    return std::nullopt;
  std::string_view exponentSign;
  std::string_view exponent;
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
      exponentSign = s.substr(pos++, 1);
    exponent = takeDigits(s, pos);
    if (exponent.empty())
      return std::nullopt;
  }
  if (pos != s.size())
    return std::nullopt;

  std::string out(signWord);
  // ".5" keeps its missing integer part: 点五.
  if (!integer.empty())
    out += readDecimalInteger(integer);
  if (point)
    out += kPoint;
  out += digitByDigit(fraction);
  if (!exponent.empty()) {
    out += kTimesTenToThe;
    if (exponentSign == "-")
      out += kMinus;
    out += readDecimalInteger(exponent);
    out += kPower;
  }
  return out;
}

std::optional<std::string> readDigits(std::string_view s, std::string_view signWord,
                                      const LetterForm& letters) {
  if (s.empty())
    return std::nullopt;
  std::string out(signWord);
  for (char c : s) {
    const int value = hexValue(c);
    if (value < 0)
      return std::nullopt;
    appendWord(out,
               value < 10 ? kDigitWords[value] : letters.names[static_cast<size_t>(value - 10)],
               letters.between);
  }
  return out;
}

}  // namespace

std::string readDecimalInteger(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0')
    digits.remove_prefix(1);
  if (digits.size() > kMaxGroupedDigits)
    return digitByDigit(digits);
  uint64_t n = 0;
  for (char c : digits)
    n = n * 10 + static_cast<uint64_t>(c - '0');
  if (n == 0)
    return std::string(kZero);

  std::string out;
  if (n >= kTwoGroups) {
    const uint64_t low = n % kTwoGroups;
    out = readBelowHundredMillion(n / kTwoGroups, true);
    out += kHundredMillion;
    if (low != 0) {
      if (low < kTwoGroups / 10)
        out += kZero;
      out += readBelowHundredMillion(low, false);
    }
  } else {
    out = readBelowHundredMillion(n, false);
  }
  // A number that starts with its tens says 十, not 一十 (15 十五, 100,010
  // 十万零一十); inside a number the 一 stays (110 一百一十).
  constexpr std::string_view kOneTen = "一十";
  if (out.starts_with(kOneTen))
    out.erase(0, kDigitWords[1].size());
  return out;
}

std::optional<std::string> readNumber(std::string_view text, Radix radix,
                                      const LetterForm& letters) {
  // Binary, octal and hexadecimal write zero as the empty text; heard as
  // nothing at all, it would sound like a fault of the speech.
  if (text.empty() && radix != Radix::Decimal)
    return std::string(kZero);
  const std::string folded = foldFullWidth(text);
  std::string_view s = folded;
  std::string_view signWord;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    signWord = s.front() == '-' ? kMinus : kPlus;
    s.remove_prefix(1);
  }
  if (radix == Radix::Decimal)
    return readDecimal(s, signWord);
  return readDigits(s, signWord, letters);
}

std::optional<std::string> readNumber(std::string_view text, Radix radix,
                                      const LetterNames& letters) {
  return readNumber(text, radix, LetterForm{letters});
}

std::string foldFullWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (i + 2 < text.size()) {
      // U+FF01-U+FF3F is EF BC 81-BF, U+FF40-U+FF5E is EF BD 80-9E.
      if (byte(0) == 0xEF && byte(1) == 0xBC && byte(2) >= 0x81 && byte(2) <= 0xBF) {
        out += static_cast<char>(byte(2) - 0x81 + 0x21);
        i += 2;
        continue;
      }
      if (byte(0) == 0xEF && byte(1) == 0xBD && byte(2) >= 0x80 && byte(2) <= 0x9E) {
        out += static_cast<char>(byte(2) - 0x80 + 0x60);
        i += 2;
        continue;
      }
      // U+2212 MINUS SIGN.
      if (byte(0) == 0xE2 && byte(1) == 0x88 && byte(2) == 0x92) {
        out += '-';
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace vantrel::reading
