#include "ui/qt/typed_keys.h"

// Keysyms are plain numbers shared by X11 and Wayland (xkbcommon); this
// header defines them and nothing else.
#include <X11/keysym.h>

#include "ui/keypad/typed_keys.h"

namespace vantrel {
namespace {

// The keypad's keysyms, KP_Space to KP_Equal: X11 and Wayland report each
// key's keysym as the event's native virtual key. With Num Lock off the
// keypad's digits are keysyms of this range too (KP_End ...), so they type
// nothing here either.

bool fromKeypad(const QKeyEvent& event) {
  const quint32 keysym = event.nativeVirtualKey();
  // Without a keysym (a platform that gives none), Qt's keypad flag tells.
  if (keysym == 0)
    return event.modifiers().testFlag(Qt::KeypadModifier);
  return keysym >= XK_KP_Space && keysym <= XK_KP_Equal;
}

}  // namespace

std::optional<Key> typedKey(const QKeyEvent& event) {
  // A held key types once: each click's digit pauses, and repeats would
  // queue up far beyond what the listener hears.
  if (event.isAutoRepeat() || fromKeypad(event))
    return std::nullopt;
  // Shift gives "+" and "*" on many layouts; the others make shortcuts,
  // and the calculator has none.
  if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
    return std::nullopt;
  const QString text = event.text();
  if (text.size() != 1)
    return std::nullopt;
  return keyOfCharacter(text.front().unicode());
}

}  // namespace vantrel
