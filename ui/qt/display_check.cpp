#include "ui/qt/display_check.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <cstdlib>
#include <string>
#include <string_view>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// Whether a Wayland compositor listens on the socket named: Qt aborts the
// process when its Wayland plugin cannot connect, as its X11 plugin does.
bool waylandCompositorListens(const char* name) {
  std::string path = name;
  if (!path.starts_with('/')) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0')
      return false;
    path = std::string(runtime) + "/" + path;
  }
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path)
    return false;
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  const bool listens =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return listens;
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
  // Where Qt picks Wayland by itself, it needs a compositor to connect to.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (chosen.empty() && wayland != nullptr && *wayland != '\0' && waylandPluginInstalled() &&
      waylandCompositorListens(wayland))
    return {};
  if (name == nullptr || *name == '\0')
    return "no display: DISPLAY is not set, so the calculator window cannot be shown";
  return std::string("cannot open the X display \"") + name +
         "\", so the calculator window cannot be shown";
}

}  // namespace vantrel
