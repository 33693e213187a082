#pragma once

// Typing on the main keyboard while the main window has the focus: each
// character that names an on-screen key clicks that key, as a person without
// a numeric keypad expects of a calculator. The keypad, Backspace and both
// Enter keys are the keypad polling's (which reads them whichever window has
// the focus), so they are never also typed here, and none of them acts twice.

#include <QKeyEvent>
#include <optional>

#include "core/keys.h"

namespace vantrel {

// The on-screen key a key event of the main window types, if any: a key of
// the main keyboard (not the keypad), without Ctrl, Alt or Meta, pressed
// rather than repeated, whose character names a key (keyOfCharacter).
std::optional<Key> typedKey(const QKeyEvent& event);

}  // namespace vantrel
