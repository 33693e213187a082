#include "ui/qt/x11_hints.h"

#include <QGuiApplication>
#include <QWidget>

// Xlib after Qt: its macros (Bool, Status, None) break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vantrel {

void leaveOutOfTaskbar(QWidget* topLevel) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr)
    return;
  Display* display = x11->display();
  const auto window = static_cast<Window>(topLevel->winId());  // creates the native window
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom skipTaskbar = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
  XChangeProperty(display, window, state, XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(&skipTaskbar), 1);
  XFlush(display);
}

}  // namespace vantrel
