#pragma once

// The main keyboard's characters that type the calculator's keys while its
// main window has the focus, for keyboards without a keypad. Both shells
// use the one table; each decides for itself which key events are the main
// keyboard's (the keypad's are the polling's, and never typed as well).

#include <optional>

#include "core/keys.h"

namespace vantrel {

// The on-screen key a typed character stands for: "0"-"9", "A"-"F" (either
// case), "+", "-", "*", "/", "." and "=". Backspace and Enter are not typed:
// the keypad polling reads them whichever window has the focus.
std::optional<Key> keyOfCharacter(char32_t character);

}  // namespace vantrel
