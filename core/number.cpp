#include "core/number.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vantrel {
namespace {

constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Where both readers find their digits: after leading white space and an
// optional "+" or "-".
struct SignedStart {
  size_t at;
  bool negative;
};

SignedStart skipSpaceAndSign(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && isSpace(t[i]))
    ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-'))
    negative = t[i++] == '-';
  return {i, negative};
}

// The decimal digits of a finite, non-zero |x|, exactly, with the power of ten
// of the first digit. A double's exact expansion has at most 767 significant
// digits, so this precision never rounds.
struct ExactDigits {
  std::string digits;
  int exponent = 0;
};

ExactDigits exactDigits(double magnitude) {
  std::array<char, 1100> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, 800);
  const std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
  const size_t e = text.find('e');
  // "d.ddd...": the first digit, then the rest after the point.
  ExactDigits out;
  out.digits.reserve(e);
  out.digits.push_back(text.front());
  out.digits.append(text.substr(2, e - 2));
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  out.exponent);
  return out;
}

// Rounds digits to `keep` significant digits, half away from zero: the digit
// after the last kept one decides. A carry out of the first digit gives
// "1000..." and raises the exponent.
void roundHalfAwayFromZero(ExactDigits& d, size_t keep) {
  if (d.digits.size() <= keep) {
    d.digits.resize(keep, '0');
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (!up)
    return;
  for (size_t i = keep; i-- > 0;) {
    if (d.digits[i] != '9') {
      ++d.digits[i];
      return;
    }
    d.digits[i] = '0';
  }
  d.digits.front() = '1';
  ++d.exponent;
}

Text nonFiniteText(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  const char* sign = negative ? "-" : "";
  if (std::isinf(x))
    return Text(sign) + "1.#INF";
  if (bits == 0xFFF8000000000000ULL)
    return "-1.#IND";
  const bool quiet = (bits & 0x0008000000000000ULL) != 0;
  return Text(sign) + (quiet ? "1.#QNAN" : "1.#SNAN");
}

void stripFractionZeros(std::string& s) {
  if (s.find('.') == std::string::npos)
    return;
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.')
    s.pop_back();
}

}  // namespace

Text foldFullWidth(std::string_view t) {
  Text out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    const auto lead = static_cast<unsigned char>(t[i]);
    if (lead < 0x80) {
      out.push_back(t[i]);
      continue;
    }
    if (i + 1 == t.size())
      break;  // a lone lead byte at the end is dropped
    const auto trail = static_cast<unsigned char>(t[i + 1]);
    ++i;
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      out.push_back(static_cast<char>(trail - 0x80));
    } else if (lead == 0xA1 && trail == 0xA1) {
      out.push_back(' ');
    } else if (lead == 0xA1 && trail == 0xAB) {
      out.push_back('~');
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      out.push_back('*');
    } else {
      out.push_back(static_cast<char>(lead));
      out.push_back(static_cast<char>(trail));
    }
  }
  return out;
}

double textToNumber(std::string_view raw) {
  const Text folded = foldFullWidth(raw);
  const std::string_view t = folded;
  auto [i, negative] = skipSpaceAndSign(t);

  // The significant digits, without leading zeros, and where the point falls.
  // Only the first few hundred digits can change the nearest real; the rest
  // are folded into one sticky digit so that a huge paste stays cheap.
  constexpr size_t kMaxDigits = 800;
  std::string mantissa;
  bool sticky = false;
  int64_t pointShift = 0;  // the value is 0.mantissa x 10^pointShift
  bool sawDigit = false;
  auto takeDigit = [&](char c, bool beforePoint) {
    sawDigit = true;
    if (mantissa.empty() && c == '0') {
      if (!beforePoint)
        --pointShift;
      return;
    }
    if (mantissa.size() < kMaxDigits) {
      mantissa.push_back(c);
    } else if (c != '0') {
      sticky = true;
    }
    if (beforePoint)
      ++pointShift;
  };
  while (i < t.size() && isDigit(t[i]))
    takeDigit(t[i++], true);
  if (i < t.size() && t[i] == '.') {
    size_t j = i + 1;
    const bool digitsBefore = sawDigit;
    while (j < t.size() && isDigit(t[j]))
      takeDigit(t[j++], false);
    if (digitsBefore || sawDigit)
      i = j;
  }
  if (!sawDigit)
    return 0.0;

  int64_t exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-'))
      expNegative = t[j++] == '-';
    if (j < t.size() && isDigit(t[j])) {
      // Saturate: beyond a few thousand the result is already infinite or zero.
      for (; j < t.size() && isDigit(t[j]); ++j) {
        if (exponent < 100000)
          exponent = exponent * 10 + (t[j] - '0');
      }
      if (expNegative)
        exponent = -exponent;
    }
  }

  double magnitude = 0.0;
  if (!mantissa.empty()) {
    if (sticky)
      mantissa.push_back('1');
    const int64_t decimalExponent = pointShift + exponent;
    if (decimalExponent > 400) {
      magnitude = std::numeric_limits<double>::infinity();
    } else if (decimalExponent < -400) {
      magnitude = 0.0;
    } else {
      const std::string normal = "0." + mantissa + "e" + std::to_string(decimalExponent);
      const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), magnitude);
      if (result.ec == std::errc::result_out_of_range) {
        magnitude = decimalExponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
      }
    }
  }
  return negative ? -magnitude : magnitude;
}

int32_t textToInt(std::string_view raw) {
  const Text folded = foldFullWidth(raw);
  const std::string_view t = folded;
  auto [i, negative] = skipSpaceAndSign(t);
  uint32_t value = 0;
  for (; i < t.size() && isDigit(t[i]); ++i)
    value = value * 10u + static_cast<uint32_t>(t[i] - '0');
  if (negative)
    value = 0u - value;
  return static_cast<int32_t>(value);
}

Text numberToText(double x) {
  if (x == 0.0)
    return "0";
  if (!std::isfinite(x))
    return nonFiniteText(x);

  ExactDigits d = exactDigits(std::fabs(x));
  roundHalfAwayFromZero(d, 17);
  roundHalfAwayFromZero(d, 13);

  Text out;
  if (std::signbit(x))
    out.push_back('-');
  const int e = d.exponent;
  if (e < -4 || e >= 13) {
    std::string mantissa = d.digits.substr(0, 1) + "." + d.digits.substr(1);
    stripFractionZeros(mantissa);
    const std::string magnitude = std::to_string(e < 0 ? -e : e);
    out += mantissa;
    out += e < 0 ? "e-" : "e+";
    out += std::string(magnitude.size() < 3 ? 3 - magnitude.size() : 0, '0') + magnitude;
  } else if (e >= 0) {
    std::string fixed = d.digits.substr(0, static_cast<size_t>(e) + 1) + "." +
                        d.digits.substr(static_cast<size_t>(e) + 1);
    stripFractionZeros(fixed);
    out += fixed;
  } else {
    std::string fixed = "0." + std::string(static_cast<size_t>(-e - 1), '0') + d.digits;
    stripFractionZeros(fixed);
    out += fixed;
  }
  return out;
}

Text longToText(int64_t v) {
  return std::to_string(v);
}

Text intToText(int32_t v) {
  return std::to_string(v);
}

int64_t truncToLong(double x) {
  // 2^63 is exact as a double, so this range test is exact; it also rejects not-a-number.
  constexpr double kTwo63 = 9223372036854775808.0;
  if (!(x >= -kTwo63 && x < kTwo63))
    return kLongMin;
  return static_cast<int64_t>(x);
}

double power(double base, double exponent) {
  return std::pow(base, exponent);
}

double remainder(double dividend, double divisor) {
  return std::fmod(dividend, divisor);
}

int32_t floorToInt(double x) {
  const double f = std::floor(x);
  constexpr double kTwo63 = 9223372036854775808.0;
  if (!(f >= -kTwo63 && f < kTwo63))
    return 0;
  return low32(static_cast<int64_t>(f));
}

}  // namespace vantrel
