#include "ui/qt/display_check.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string_view>

namespace vantrel {

std::string displayProblem() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string_view chosen = platform ? platform : "";
  // A platform chosen by the user other than X11 (offscreen, wayland, vnc)
  // is Qt's to open.
  if (!chosen.empty() && !chosen.starts_with("xcb"))
    return {};
  const char* name = std::getenv("DISPLAY");
  if (Display* display = XOpenDisplay(nullptr)) {
    XCloseDisplay(display);
    return {};
  }
  // Where Qt picks Wayland by itself, its own connection decides.
  if (chosen.empty() && std::getenv("WAYLAND_DISPLAY") != nullptr)
    return {};
  if (name == nullptr || *name == '\0')
    return "no display: DISPLAY is not set, so the calculator window cannot be shown";
  return std::string("cannot open the X display \"") + name +
         "\", so the calculator window cannot be shown";
}

}  // namespace vantrel
