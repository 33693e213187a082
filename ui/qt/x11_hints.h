#pragma once

class QWidget;

namespace vantrel {

// Asks the window manager to leave a top-level window out of the taskbar.
// Qt offers no flag for it on X11 (a utility window is only a hint that
// taskbars may or may not follow), so the EWMH state is set on the native
// window before it is first shown; Qt keeps states it finds there when it
// maps the window. Does nothing on other platforms.
void leaveOutOfTaskbar(QWidget* topLevel);

}  // namespace vantrel
