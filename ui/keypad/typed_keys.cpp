#include "ui/keypad/typed_keys.h"

namespace vantrel {

std::optional<Key> keyOfCharacter(char32_t c) {
  if (c >= U'0' && c <= U'9')
    return static_cast<Key>(static_cast<int>(Key::Digit0) + static_cast<int>(c - U'0'));
  if (c >= U'A' && c <= U'F')
    return static_cast<Key>(static_cast<int>(Key::LetterA) + static_cast<int>(c - U'A'));
  if (c >= U'a' && c <= U'f')
    return static_cast<Key>(static_cast<int>(Key::LetterA) + static_cast<int>(c - U'a'));
  switch (c) {
    case U'+':
      return Key::Add;
    case U'-':
      return Key::Subtract;
    case U'*':
      return Key::Multiply;
    case U'/':
      return Key::Divide;
    case U'.':
      return Key::Point;
    case U'=':
      return Key::Equals;
    default:
      return std::nullopt;
  }
}

}  // namespace vantrel
