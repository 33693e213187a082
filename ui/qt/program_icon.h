#pragma once

#include <QIcon>

namespace vantrel {

// The program's icon at every size it is drawn in (64, 128 and 256 pixels),
// compiled into the program, so title bars, taskbars and window switchers
// each find an image of their own size.
QIcon programIcon();

}  // namespace vantrel
