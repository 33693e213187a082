#include "ui/qt/display_check.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <cstdlib>
#include <string_view>

// Xlib after Qt: its macros (Bool, Status, None) break Qt's headers.
#include <X11/Xlib.h>

namespace vantrel {
namespace {

// Whether Qt could open a Wayland connection: its platform plugin is a
// separate package (qt6-wayland), and without it Qt falls back to X11.
bool waylandPluginInstalled() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                       QStringLiteral("/platforms"));
  return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

}  // namespace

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
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (chosen.empty() && wayland != nullptr && *wayland != '\0' && waylandPluginInstalled())
    return {};
  if (name == nullptr || *name == '\0')
    return "no display: DISPLAY is not set, so the calculator window cannot be shown";
  return std::string("cannot open the X display \"") + name +
         "\", so the calculator window cannot be shown";
}

}  // namespace vantrel
