#include "ui/qt/radio_group_keys.h"

#include <QKeyEvent>
#include <QRadioButton>
#include <algorithm>
#include <utility>

namespace vantrel {

RadioGroupKeys::RadioGroupKeys(std::vector<QRadioButton*> buttons, QObject* parent)
    : QObject(parent), buttons_(std::move(buttons)) {
  for (QRadioButton* b : buttons_) {
    b->installEventFilter(this);
    connect(b, &QRadioButton::toggled, this, &RadioGroupKeys::followCheck);
  }
  followCheck();
}

void RadioGroupKeys::followCheck() {
  const bool anyChecked =
      std::any_of(buttons_.begin(), buttons_.end(), [](QRadioButton* b) { return b->isChecked(); });
  for (QRadioButton* b : buttons_)
    b->setFocusPolicy(!anyChecked || b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

bool RadioGroupKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  int step = 0;
  switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      step = -1;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      step = 1;
      break;
    default:
      return false;
  }
  // The keypad's arrows (Num Lock off) count as arrows: the calculator's
  // polling reads the keypad's digits only while Num Lock is on.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
    return false;
  const auto at = std::find(buttons_.begin(), buttons_.end(), watched);
  if (at == buttons_.end())
    return false;
  const auto count = static_cast<std::ptrdiff_t>(buttons_.size());
  const std::ptrdiff_t from = at - buttons_.begin();
  QRadioButton* next = buttons_[static_cast<size_t>((from + step + count) % count)];
  // The focus follows the check once the switch is over: to the new radix,
  // or nowhere when a refusal gave the check back (a screen reader then
  // speaks the refusal's caption, which a focus change would cut short).
  next->click();
  for (QRadioButton* b : buttons_) {
    if (b->isChecked())
      b->setFocus(Qt::OtherFocusReason);
  }
  return true;
}

}  // namespace vantrel
