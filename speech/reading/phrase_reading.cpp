#include "speech/reading/phrase_reading.h"

#include <optional>

namespace vantrel::reading {
namespace {

// The result phrase is this word followed directly by the entry's text.
constexpr std::string_view kEquals = "等于";

}  // namespace

std::string readPhrase(std::string_view utf8, Radix radix, const LetterForm& letters) {
  // A key's own phrase is one digit or letter; read as a hexadecimal digit,
  // a letter gets its name whatever the radix.
  if (utf8.size() == 1) {
    if (auto words = readNumber(utf8, Radix::Hexadecimal, letters))
      return *words;
  }
  return readResult(utf8, radix, letters);
}

std::string readResult(std::string_view utf8, Radix radix, const LetterForm& letters) {
  if (utf8.starts_with(kEquals)) {
    if (auto words = readNumber(utf8.substr(kEquals.size()), radix, letters))
      return std::string(kEquals) + *words;
  }
  return std::string(utf8);
}

std::string readPhrase(std::string_view utf8, Radix radix, const LetterNames& letters) {
  return readPhrase(utf8, radix, LetterForm{letters});
}

}  // namespace vantrel::reading
