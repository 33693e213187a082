#pragma once

#include <QIcon>

namespace vantrel {

// The program's icon as its windows carry it, compiled into the program: 64
// and 128 pixels, for title bars, taskbars and window switchers. Larger
// sizes come from the icon theme through the desktop entry, which the window
// class names: each size here costs start-up time, about 1 ms for 256 pixels.
QIcon programIcon();

}  // namespace vantrel
