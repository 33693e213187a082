/*
 * Answers three questions about keys: whether one is enabled in a radix, what text names a radix
 * in the radix field, and which character a digit or letter key types. The answers depend on the
 * Key enum's order, Digit0 through Digit9 followed by LetterA through LetterF.
 */
#include "core/keys.h"

namespace vantrel {

// Binary disables "2"-"9", the letters and the point; octal disables "8", "9", the letters and the
// point; decimal only the letters; hexadecimal only the point.
bool keyEnabledIn(Radix radix, Key key) {
  const auto k = static_cast<int>(key);
  const bool digit2to7 = k >= static_cast<int>(Key::Digit2) && k <= static_cast<int>(Key::Digit7);
  const bool digit8or9 = key == Key::Digit8 || key == Key::Digit9;
  const bool letter = k >= static_cast<int>(Key::LetterA) && k <= static_cast<int>(Key::LetterF);
  switch (radix) {
    case Radix::Binary:
      return !(digit2to7 || digit8or9 || letter || key == Key::Point);
    case Radix::Octal:
      return !(digit8or9 || letter || key == Key::Point);
    case Radix::Decimal:
      return !letter;
    case Radix::Hexadecimal:
      return key != Key::Point;
  }
  return true;
}

std::string_view radixText(Radix radix) {
  switch (radix) {
    case Radix::Binary:
      return "2";
    case Radix::Octal:
      return "8";
    case Radix::Decimal:
      return "10";
    case Radix::Hexadecimal:
      return "16";
  }
  return "10";
}

std::optional<char> digitOfKey(Key key) {
  const auto k = static_cast<int>(key);
  // Digit0 is 0, so Digit7 gives '7'; LetterC is 12 and gives 'A' + 2, which is 'C'.
  if (k <= static_cast<int>(Key::Digit9))
    return static_cast<char>('0' + k);
  if (k <= static_cast<int>(Key::LetterF)) {
    return static_cast<char>('A' + (k - static_cast<int>(Key::LetterA)));
  }
  return std::nullopt;
}

}  // namespace vantrel
