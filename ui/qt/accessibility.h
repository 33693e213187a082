#pragma once

// What a screen reader hears of the two windows. Controls keep their layout
// names as object names (tests find them by those); their accessible names
// say what a listener needs: the display lines are named for what they show,
// the group boxes for what they hold, the keys and radio buttons keep their
// names (数字7, 加号, 十六进制). The windows are named by their captions, so a
// caption change (存在小数点 while a radix switch is refused) is heard.

#include <QString>

class QWidget;

#include "ui/layout/layout_table.h"

namespace vantrel {

// The accessible name of a control built from row c.
QString accessibleNameFor(const layout::Control& c);

// Makes a screen reader hear every new caption of the top-level window w,
// which is named by its caption (Qt changes the name but tells no one).
void announceCaptionChanges(QWidget* w);

// Tells Qt's accessibility how to present the display lines (read-only text
// holding the whole line), the checkable menu items and the voice window (a
// dialog), and has the keypad's keys reported with Num Lock. Once per
// process; later calls do nothing.
void installAccessibility();

}  // namespace vantrel
