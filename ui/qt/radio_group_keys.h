#pragma once

// The radix radio buttons as one stop for the keyboard, as a radio group is
// on the desktop: Tab lands on the checked radix (so a listener hears which
// one is in force), and the arrow keys move the check to the previous or
// next radix, wrapping around. Each move clicks the button, so it is a radix
// switch, spoken or refused exactly as a click with the pointer is; the focus
// then goes to the checked button (after a refusal it stays where it was).

#include <QObject>
#include <vector>

class QRadioButton;

namespace vantrel {

class RadioGroupKeys final : public QObject {
 public:
  // buttons in their order on screen; they outlive this object's owner.
  RadioGroupKeys(std::vector<QRadioButton*> buttons, QObject* parent);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Only the checked button takes Tab; all do while none is checked.
  void followCheck();

  std::vector<QRadioButton*> buttons_;
};

}  // namespace vantrel
