#pragma once

// Drives a program's windows as a person does, through the X server: finds
// top-level windows by process and title, moves the pointer and clicks with
// XTest, presses keys, and looks at the screen to find menu entries.

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::testing {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;  // root coordinates
  int centreX() const { return x + width / 2; }
  int centreY() const { return y + height / 2; }
};

class XDriver {
 public:
  XDriver();
  ~XDriver();
  XDriver(const XDriver&) = delete;
  XDriver& operator=(const XDriver&) = delete;

  bool connected() const { return display_ != nullptr; }

  // A viewable top-level window of process pid whose title is title.
  std::optional<Window> findWindow(int pid, const std::string& title);
  std::optional<Window> waitForWindow(int pid, const std::string& title,
                                      std::chrono::milliseconds timeout);
  bool waitUntilGone(Window w, std::chrono::milliseconds timeout);
  Rect geometry(Window w);
  // The viewable top-level windows now on screen.
  std::vector<Window> topLevels();

  void click(int x, int y);
  void moveTo(int x, int y);
  void pressKey(unsigned long keysym);
  // What a window manager sends when the close button is clicked.
  void requestClose(Window w);

  // Properties that tell a window manager how to treat a window.
  std::vector<std::string> atomList(Window w, const char* property);

  // Centres of the entries of a menu bar strip (the top height pixels of w),
  // found from where text is drawn on it.
  std::vector<int> menuBarEntryCentres(Window w, int height);
  // Opens the menu bar entry at index, then clicks the item at index among
  // the menu's non-separator items (found the same way) and waits for the menu
  // to close.
  bool chooseMenuItem(Window w, int menuBarHeight, size_t menu, size_t item);

  void sync();

 private:
  Display* display_ = nullptr;
};

}  // namespace vantrel::testing
