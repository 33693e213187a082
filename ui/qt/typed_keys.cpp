#include "ui/qt/typed_keys.h"

namespace vantrel {
namespace {

// The keypad's keysyms, KP_Space to KP_Equal: X11 and Wayland report each
// key's keysym as the event's native virtual key. With Num Lock off the
// keypad's digits are keysyms of this range too (KP_End ...), so they type
// nothing here either.
constexpr quint32 kFirstKeypadKeysym = 0xff80;
constexpr quint32 kLastKeypadKeysym = 0xffbd;

bool fromKeypad(const QKeyEvent& event) {
  const quint32 keysym = event.nativeVirtualKey();
  // Without a keysym (a platform that gives none), Qt's keypad flag tells.
  if (keysym == 0)
    return event.modifiers().testFlag(Qt::KeypadModifier);
  return keysym >= kFirstKeypadKeysym && keysym <= kLastKeypadKeysym;
}

}  // namespace

std::optional<Key> keyOfCharacter(QChar character) {
  const char16_t c = character.unicode();
  if (c >= u'0' && c <= u'9')
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - u'0'));
  if (c >= u'A' && c <= u'F')
    return static_cast<Key>(static_cast<int>(Key::LetterA) + (c - u'A'));
  if (c >= u'a' && c <= u'f')
    return static_cast<Key>(static_cast<int>(Key::LetterA) + (c - u'a'));
  switch (c) {
    case u'+':
      return Key::Add;
    case u'-':
      return Key::Subtract;
    case u'*':
      return Key::Multiply;
    case u'/':
      return Key::Divide;
    case u'.':
      return Key::Point;
    case u'=':
      return Key::Equals;
    default:
      return std::nullopt;
  }
}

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
  return keyOfCharacter(text.front());
}

}  // namespace vantrel
