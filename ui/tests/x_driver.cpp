/*
 * Drives windows through one X connection held for the driver's lifetime. Windows are found by
 * walking the root's viewable children and matching _NET_WM_PID and then _NET_WM_NAME. Pointer and
 * key input is faked with XTest, and each action ends with a sync and a short pause. Menus are
 * located by reading the window's pixels: the commonest colour is taken as background, and rows or
 * columns holding clearly different pixels count as ink. Ink runs are joined into entries, whose
 * centres become click targets. chooseMenuItem spots the opened menu by comparing top-level
 * windows before and after its click.
 */
#include "x_driver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>

namespace vantrel::testing {
namespace {

using namespace std::chrono_literals;

// Gives the program time to handle a faked event and repaint before the next step looks at the
// screen; waitForWindow also uses it to let the first frame be drawn.
void settle() {
  std::this_thread::sleep_for(40ms);
}

// Pixels that differ clearly from the background are ink: text, lines, marks.
bool differs(unsigned long a, unsigned long b) {
  // Compares the three low bytes of the pixel values; for example 0xF0F0F0 against 0xC8C8C8
  // differs by 40 per byte, 120 in all, which is ink, while 0xE0E0E0 gives 48 and is not.
  auto channel = [](unsigned long p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
  int d = 0;
  for (int shift : {0, 8, 16})
    d += std::abs(channel(a, shift) - channel(b, shift));
  return d > 90;
}

// Counts each pixel value in the half-open rectangle [x0,x1)×[y0,y1). On a tie, max_element keeps
// the first maximum, which is the smallest pixel value in map order.
unsigned long commonest(XImage* image, int x0, int x1, int y0, int y1) {
  std::map<unsigned long, int> counts;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      ++counts[XGetPixel(image, x, y)];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// Runs of true in marks, joined across gaps shorter than minGap; returns
// [first, last] index pairs.
std::vector<std::pair<int, int>> runs(const std::vector<bool>& marks, int minGap) {
  // Trace with minGap 3 and marks 1101 0001: index 0 opens {0,0}, index 1 extends it, index 3
  // after a one-mark gap extends it to {0,3}, index 7 after a gap of three opens {7,7}.
  std::vector<std::pair<int, int>> out;
  // Starting at minGap makes the first mark always open a new run.
  int gap = minGap;
  for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
    if (!marks[static_cast<size_t>(i)]) {
      ++gap;
      continue;
    }
    if (gap < minGap && !out.empty())
      out.back().second = i;
    else
      out.push_back({i, i});
    gap = 0;
  }
  return out;
}

// Windows come and go while the driver looks at them (a menu closes, a
// message box is dismissed): a request about a window that is gone is no
// error here. Xlib's default handler would end the test process, leaving the
// program it started behind.
int ignoreXErrors(Display*, XErrorEvent*) {
  // Returning 0 lets Xlib carry on, so the calls below check their return values instead of the
  // process ending.
  return 0;
}

}  // namespace

XDriver::XDriver() : display_(XOpenDisplay(nullptr)) {
  // The handler is process-wide and is installed even when the connection failed; connected()
  // reports a null display.
  XSetErrorHandler(ignoreXErrors);
}

XDriver::~XDriver() {
  if (display_ != nullptr)
    XCloseDisplay(display_);
}

void XDriver::sync() {
  // Waits until the server has processed every queued request, so faked input is delivered before
  // settle starts its pause.
  XSync(display_, False);
}

std::vector<Window> XDriver::topLevels() {
  std::vector<Window> out;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // Only direct children of the root are listed, and only viewable ones count, so an unmapped
  // window already drops out.
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
    return out;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable)
      out.push_back(children[i]);
  }
  if (children != nullptr)
    XFree(children);
  return out;
}

std::optional<Window> XDriver::findWindow(int pid, const std::string& title) {
  const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
  const Atom nameAtom = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8Atom = XInternAtom(display_, "UTF8_STRING", False);
  // XQueryTree lists children bottom to top, so the lowest matching window is returned.
  for (Window w : topLevels()) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool pidMatches = false;
    if (XGetWindowProperty(display_, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr) {
      // Xlib returns 32-bit-format properties as an array of long, hence the read through unsigned
      // long.
      pidMatches = items == 1 && static_cast<int>(*reinterpret_cast<unsigned long*>(data)) == pid;
      XFree(data);
    }
    if (!pidMatches)
      continue;
    data = nullptr;
    if (XGetWindowProperty(display_, w, nameAtom, 0, 1024, False, utf8Atom, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr) {
      // For 8-bit data, items is the byte count, so the title is compared exactly, not up to a
      // terminator.
      const std::string name(reinterpret_cast<char*>(data), items);
      XFree(data);
      if (name == title)
        return w;
    }
  }
  return std::nullopt;
}

std::optional<Window> XDriver::waitForWindow(int pid, const std::string& title,
                                             std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // Polls every 20 ms until the window appears or the timeout passes.
  while (std::chrono::steady_clock::now() < end) {
    if (auto w = findWindow(pid, title)) {
      settle();  // let the first frame be drawn
      return w;
    }
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

bool XDriver::waitUntilGone(Window w, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    const auto now = topLevels();
    if (std::find(now.begin(), now.end(), w) == now.end())
      return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

Rect XDriver::geometry(Window w) {
  XWindowAttributes a{};
  // A window that is gone yields an all-zero Rect.
  if (!XGetWindowAttributes(display_, w, &a))
    return {};
  int x = 0, y = 0;
  Window child = 0;
  // Width and height come from the attributes; the origin is translated into root coordinates, so
  // results suit the pointer calls.
  XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, a.width, a.height};
}

void XDriver::moveTo(int x, int y) {
  // Screen -1 means the pointer's current screen.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  sync();
  settle();
}

void XDriver::click(int x, int y) {
  moveTo(x, y);
  // Press and release of button 1 go out back to back at the same point.
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  sync();
  settle();
}

void XDriver::pressKey(unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  sync();
  settle();
}

// Sends WM_DELETE_WINDOW in a WM_PROTOCOLS ClientMessage with an empty event mask, so it reaches
// the window's creator, which handles it as it would a close button.
void XDriver::requestClose(Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, w, False, NoEventMask, &e);
  sync();
}

std::vector<std::string> XDriver::atomList(Window w, const char* property) {
  std::vector<std::string> out;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads at most 64 atoms; a missing property gives an empty list.
  if (XGetWindowProperty(display_, w, XInternAtom(display_, property, False), 0, 64, False, XA_ATOM,
                         &type, &format, &items, &after, &data) != Success ||
      data == nullptr)
    return out;
  const auto* atoms = reinterpret_cast<Atom*>(data);
  for (unsigned long i = 0; i < items; ++i) {
    if (char* name = XGetAtomName(display_, atoms[i])) {
      out.emplace_back(name);
      XFree(name);
    }
  }
  XFree(data);
  return out;
}

std::vector<int> XDriver::menuBarEntryCentres(Window w, int height) {
  const Rect g = geometry(w);
  XImage* image = XGetImage(display_, w, 0, 0, static_cast<unsigned>(g.width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr)
    return {};
  const unsigned long background = commonest(image, 0, g.width, 0, height);
  std::vector<bool> ink(static_cast<size_t>(g.width), false);
  // Rows 3 to height-4 are scanned, so edge lines of the strip are not taken for text; a column is
  // ink if any scanned pixel differs.
  for (int x = 0; x < g.width; ++x)
    for (int y = 3; y < height - 3; ++y)
      if (differs(XGetPixel(image, x, y), background))
        ink[static_cast<size_t>(x)] = true;
  XDestroyImage(image);
  std::vector<int> centres;
  // The characters of one entry stand a pixel or two apart; entries ten or more.
  for (auto [first, last] : runs(ink, 6))
    centres.push_back((first + last) / 2);
  return centres;
}

bool XDriver::chooseMenuItem(Window w, int menuBarHeight, size_t menu, size_t item) {
  // The window can be mapped before its menu bar is painted: a slow start
  // (a busy machine, a sanitizer) shows an empty bar for a while.
  std::vector<int> entries = menuBarEntryCentres(w, menuBarHeight);
  // Retries for up to about 5 s until the bar shows enough entries for the index asked.
  for (int i = 0; i < 250 && menu >= entries.size(); ++i) {
    std::this_thread::sleep_for(20ms);
    entries = menuBarEntryCentres(w, menuBarHeight);
  }
  if (menu >= entries.size())
    return false;
  // This snapshot lets the menu be recognised as a top-level window that did not exist before the
  // click.
  const auto before = topLevels();
  const Rect g = geometry(w);
  click(g.x + entries[menu], g.y + menuBarHeight / 2);

  // The menu is a new override-redirect window. On a busy machine it can
  // take a while to appear and longer to be painted, so both are waited for.
  std::optional<Window> popup;
  for (int i = 0; i < 250 && !popup; ++i) {
    for (Window t : topLevels()) {
      XWindowAttributes a;
      if (std::find(before.begin(), before.end(), t) == before.end() &&
          XGetWindowAttributes(display_, t, &a) && a.override_redirect)
        popup = t;
    }
    if (!popup)
      std::this_thread::sleep_for(20ms);
  }
  if (!popup)
    return false;
  Rect p;
  std::vector<int> items;
  // Recaptures the menu up to 50 times, each after settle, until enough items have been painted.
  for (int attempt = 0; attempt < 50 && item >= items.size(); ++attempt) {
    settle();
    p = geometry(*popup);
    XImage* image = XGetImage(display_, *popup, 0, 0, static_cast<unsigned>(p.width),
                              static_cast<unsigned>(p.height), AllPlanes, ZPixmap);
    if (image == nullptr)
      continue;
    const unsigned long background = commonest(image, 0, p.width, 0, p.height);
    std::vector<bool> ink(static_cast<size_t>(p.height), false);
    // Insets of 3 rows and 4 columns keep the menu's frame out of the ink.
    for (int y = 3; y < p.height - 3; ++y)
      for (int x = 4; x < p.width - 4; ++x)
        if (differs(XGetPixel(image, x, y), background))
          ink[static_cast<size_t>(y)] = true;
    XDestroyImage(image);
    items.clear();
    for (auto [first, last] : runs(ink, 3)) {
      if (last - first >= 4)  // a separator is a line or two
        items.push_back((first + last) / 2);
    }
  }
  if (item >= items.size())
    return false;
  // Clicks at the horizontal middle of the item's row; the menu closing within 2 s is taken as the
  // item having been chosen.
  click(p.x + p.width / 2, p.y + items[item]);
  return waitUntilGone(*popup, 2000ms);
}

}  // namespace vantrel::testing
