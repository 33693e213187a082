#pragma once

// The keys of the keypad and the four radixes, and which keys each radix
// leaves enabled on screen.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel {

enum class Radix : uint8_t { Binary, Octal, Decimal, Hexadecimal };

enum class Key : uint8_t {
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  LetterA,
  LetterB,
  LetterC,
  LetterD,
  LetterE,
  LetterF,
  Point,
  Backspace,
  Clear,
  Equals,
  Add,
  Subtract,
  Multiply,
  Divide,
};

inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Divide) + 1;

// The keys whose enabling follows the radix: "2"-"9", "A"-"F" and ".". The
// others ("0", "1", operators, equals, backspace, clear) are never disabled.
inline constexpr std::array<Key, 15> kRadixDependentKeys = {
    Key::Digit2,  Key::Digit3,  Key::Digit4,  Key::Digit5,  Key::Digit6,
    Key::Digit7,  Key::Digit8,  Key::Digit9,  Key::LetterA, Key::LetterB,
    Key::LetterC, Key::LetterD, Key::LetterE, Key::LetterF, Key::Point};

// Whether the on-screen key is enabled while radix is current.
bool keyEnabledIn(Radix radix, Key key);

// The one-character caption of a digit or letter key, "0"-"9" or "A"-"F";
// nullopt for the other keys.
std::optional<char> digitOfKey(Key key);

// The radix field's text for a radix: "2", "8", "10" or "16".
std::string_view radixText(Radix radix);

enum class Operator : uint8_t { Add, Subtract, Multiply, Divide };

}  // namespace vantrel
