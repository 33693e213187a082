// Any byte string as a phrase for a Chinese voice, in each radix, as a result
// ("等于" in front) and as it is: none may crash, hang or break an invariant
// below.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "speech/reading/phrase_reading.h"

using namespace vantrel;

namespace {

constexpr reading::LetterNames kLetters = {"A", "B", "C", "D", "鹅", "F"};
constexpr std::string_view kEquals = "等于";

bool hasAsciiDigit(std::string_view s) {
  return s.find_first_of("0123456789") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view t(reinterpret_cast<const char*>(data), size);
  const std::string result = std::string(kEquals) + std::string(t);
  for (Radix radix : {Radix::Binary, Radix::Octal, Radix::Decimal, Radix::Hexadecimal}) {
    // Only a key's phrase or a result is ever changed.
    const std::string plain = reading::readPhrase(t, radix, kLetters);
    if (size != 1 && !t.starts_with(kEquals) && plain != t)
      std::abort();
    // A result read out leaves no digit unsaid.
    const std::string read = reading::readPhrase(result, radix, kLetters);
    if (!read.starts_with(kEquals) || (read != result && hasAsciiDigit(read)))
      std::abort();
  }
  return 0;
}
