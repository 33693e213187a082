#pragma once

// A keyboard and mouse for tests: types real key events into the X server
// through XTest, as a person at the keyboard would, on a connection of its
// own. Every event is synced, so the server has handled it on return.
//
// The X server is $VANTREL_TEST_KEYBOARD_DISPLAY where set, else $DISPLAY:
// under a Wayland compositor that runs as a window of the test display, the
// keys typed there reach the compositor's seat, and through it the
// calculator's Wayland windows.
//
// Include it after gtest and Qt: Xlib's macros (Bool, None, Status) break
// their headers.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vantrel::testing {

class XTestKeyboard {
 public:
  XTestKeyboard() : display_(XOpenDisplay(std::getenv("VANTREL_TEST_KEYBOARD_DISPLAY"))) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (display_ != nullptr && !XTestQueryExtension(display_, &event, &error, &major, &minor)) {
      XCloseDisplay(display_);
      display_ = nullptr;
    }
  }
  // Releases what is still held and leaves Num Lock on.
  ~XTestKeyboard() {
    if (display_ == nullptr)
      return;
    for (int kc : held_)
      XTestFakeKeyEvent(display_, static_cast<unsigned>(kc), False, CurrentTime);
    setNumLock(true);
    XCloseDisplay(display_);
  }
  XTestKeyboard(const XTestKeyboard&) = delete;
  XTestKeyboard& operator=(const XTestKeyboard&) = delete;

  bool ok() const { return display_ != nullptr; }
  Display* display() const { return display_; }

  // Every keycode that types sym at some group and level.
  std::vector<int> keycodesOf(KeySym sym) const {
    int min = 0, max = 0;
    XDisplayKeycodes(display_, &min, &max);
    std::vector<int> out;
    for (int kc = min; kc <= max; ++kc) {
      for (int group = 0; group < 4; ++group) {
        for (int level = 0; level < 8; ++level) {
          if (XkbKeycodeToKeysym(display_, static_cast<KeyCode>(kc), group, level) == sym &&
              std::find(out.begin(), out.end(), kc) == out.end())
            out.push_back(kc);
        }
      }
    }
    return out;
  }
  int keycodeOf(KeySym sym) const {
    const auto codes = keycodesOf(sym);
    return codes.empty() ? 0 : codes.front();
  }

  void press(int kc) {
    XTestFakeKeyEvent(display_, static_cast<unsigned>(kc), True, CurrentTime);
    XSync(display_, False);
    held_.push_back(kc);
  }
  void release(int kc) {
    XTestFakeKeyEvent(display_, static_cast<unsigned>(kc), False, CurrentTime);
    XSync(display_, False);
    std::erase(held_, kc);
  }
  void tap(int kc) {
    press(kc);
    release(kc);
  }
  void tapSym(KeySym sym) { tap(keycodeOf(sym)); }
  // With Shift held: "+" and "*" of the main row, capital letters.
  void tapShifted(KeySym sym) {
    const int shift = keycodeOf(XK_Shift_L);
    press(shift);
    tapSym(sym);
    release(shift);
  }

  // Locks Num Lock as its key does, without typing it.
  void setNumLock(bool on) {
    const unsigned mask = XkbKeysymToModifiers(display_, XK_Num_Lock);
    XkbLockModifiers(display_, XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(display_, False);
  }

  void click(int rootX, int rootY) {
    XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }

 private:
  Display* display_;
  std::vector<int> held_;
};

// Another program's window on a connection of its own, mapped and raised: it
// can take the keyboard focus or grab the keyboard, as that program would
// (a screen locker or a password prompt grabs it).
class OtherProgramWindow {
 public:
  OtherProgramWindow() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr)
      return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 300, 200, 0, 0, 0);
    XMapRaised(display_, window_);
    XSync(display_, False);
  }
  ~OtherProgramWindow() {
    if (display_ != nullptr)
      XCloseDisplay(display_);
  }
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

  bool ok() const { return display_ != nullptr; }

  // True once the window has the focus.
  bool takeFocus() {
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus == window_;
  }
  // The server's answer: GrabSuccess when this program now has the keyboard.
  int grabKeyboard() {
    const int result =
        XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XSync(display_, False);
    return result;
  }
  void ungrabKeyboard() {
    XUngrabKeyboard(display_, CurrentTime);
    XSync(display_, False);
  }

 private:
  Display* display_;
  Window window_ = 0;
};

}  // namespace vantrel::testing
