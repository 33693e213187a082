#include "ui/keypad/x11_key_state.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "ui/keypad/poll_keypad.h"

namespace vantrel {

namespace {

using RowSet = uint32_t;  // one bit per row of kPollTable
static_assert(kPollTable.size() <= 32);

RowSet rowBit(size_t row) {
  return RowSet{1} << row;
}

int rowOfVirtualKey(int virtualKey) {
  for (size_t i = 0; i < kPollTable.size(); ++i) {
    if (kPollTable[i].virtualKey == virtualKey)
      return static_cast<int>(i);
  }
  return -1;
}

// The keypad's digit and point keys type digits only while Num Lock is on;
// with it off they are cursor keys.
bool followsNumLock(int virtualKey) {
  return (virtualKey >= kVkNumpad0 && virtualKey <= kVkNumpad0 + 9) || virtualKey == kVkDecimal;
}

// The keysyms a row's key types (NoSymbol fills the rest). Keypad "." types
// a comma (KP_Separator) on layouts whose decimal mark is one; it is the
// same key.
std::array<KeySym, 2> keysymsOf(int virtualKey) {
  if (virtualKey >= kVkNumpad0 && virtualKey <= kVkNumpad0 + 9)
    return {static_cast<KeySym>(XK_KP_0 + (virtualKey - kVkNumpad0)), NoSymbol};
  switch (virtualKey) {
    case kVkMultiply:
      return {XK_KP_Multiply, NoSymbol};
    case kVkAdd:
      return {XK_KP_Add, NoSymbol};
    case kVkBack:
      return {XK_BackSpace, NoSymbol};
    case kVkSubtract:
      return {XK_KP_Subtract, NoSymbol};
    case kVkDivide:
      return {XK_KP_Divide, NoSymbol};
    case kVkReturn:
      return {XK_Return, XK_KP_Enter};
    case kVkDecimal:
      return {XK_KP_Decimal, XK_KP_Separator};
    default:
      return {NoSymbol, NoSymbol};
  }
}

}  // namespace

struct X11KeyState::Impl {
  Display* display = nullptr;
  int xiOpcode = 0;
  int xkbEventBase = 0;

  // Per keycode, the rows its key stands for: always, or only while Num Lock
  // is on (the keypad's digit and point keys, on whichever keycode).
  std::array<RowSet, 256> rowsAlways{};
  std::array<RowSet, 256> rowsWithNumLock{};
  std::array<bool, 256> shiftKey{};
  // The keys a screen reader holds down as its own modifier (Orca: Caps
  // Lock, Insert, and keypad Insert, keypad 0 with Num Lock off), by keycode.
  std::array<bool, 256> readerKey{};
  std::array<bool, 256> readerKeyWithoutNumLock{};
  unsigned numLockMask = 0;
  unsigned lockedMods = 0;
  bool hasScreenSaver = false;
  std::function<bool()> ownWindowsMayGrab;
  std::function<bool(int virtualKey)> ownWindowTakes;

  // The presses the toolkit gave to the calculator's own windows before
  // their raw events were read, by (keycode, server time); a few suffice.
  std::vector<std::pair<int, Time>> claims;
  // The server time of each keycode's last press read, so that a claim can
  // find a press read already.
  std::array<Time, 256> lastPress{};

  // Keys held now, by (source device, keycode): the same key held on two
  // keyboards is held until both release it. Autorepeat adds nothing.
  std::vector<std::pair<int, int>> held;
  // Polled keys pressed while the keyboard was private: they count for
  // nothing until they are released, even once the keyboard is free again.
  std::vector<std::pair<int, int>> hidden;
  // Rows pressed and not yet asked about.
  RowSet pending = 0;

  ~Impl() {
    if (display != nullptr)
      XCloseDisplay(display);
  }

  // A keyboard map without a Num Lock key has nothing to turn the keypad's
  // digits off with: they count.
  bool numLockOn() const { return numLockMask == 0 || (lockedMods & numLockMask) != 0; }

  bool shiftHeld() const {
    return std::any_of(held.begin(), held.end(), [&](const auto& key) {
      return shiftKey[static_cast<size_t>(key.second) & 0xFF];
    });
  }

  // A polled key typed while a screen reader's modifier is held is that
  // screen reader's command (Orca's "where am I" is Caps Lock or Insert with
  // Return), not the keypad's.
  bool readerModifierHeld() const {
    return std::any_of(held.begin(), held.end(), [&](const auto& key) {
      const auto kc = static_cast<size_t>(key.second) & 0xFF;
      return readerKey[kc] || (readerKeyWithoutNumLock[kc] && !numLockOn());
    });
  }

  // With Num Lock on, Shift turns the keypad's digits and point into cursor
  // keys for as long as it is held, as on Windows.
  RowSet rowsOf(int keycode) const {
    const auto kc = static_cast<size_t>(keycode) & 0xFF;
    return rowsAlways[kc] | (numLockOn() && !shiftHeld() ? rowsWithNumLock[kc] : 0);
  }

  // True while what is typed is meant for another program alone: another
  // client holds an active grab of the keyboard (a screen locker, a password
  // prompt, a polkit agent), or the screen saver is on. Asked only when a
  // polled key is seen, so an idle calculator never asks.
  //
  // X11 tells no client about another's grab, so this tries a grab of its
  // own and lets go at once. The grab is made on the window that has the
  // focus, which the server then reports as no change of focus to anyone,
  // and in synchronous keyboard mode, which freezes the keyboard instead of
  // taking its events: keys typed meanwhile are delivered, in order, as
  // soon as the grab ends. Another client's grab makes it fail.
  bool keyboardPrivate() {
    if (hasScreenSaver) {
      XScreenSaverInfo info{};
      if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), &info) != 0 &&
          info.state == ScreenSaverOn)
        return true;
    }
    // The focus window may vanish before the grab reaches the server.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    const Window root = DefaultRootWindow(display);
    const Window target = focus == None || focus == PointerRoot ? root : focus;
    int result = XGrabKeyboard(display, target, False, GrabModeAsync, GrabModeSync, CurrentTime);
    if (result != GrabSuccess && result != AlreadyGrabbed && result != GrabFrozen && target != root)
      result = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeSync, CurrentTime);
    if (result == GrabSuccess)
      XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (result == AlreadyGrabbed)
      return !(ownWindowsMayGrab && ownWindowsMayGrab());
    return result == GrabFrozen;
  }

  // Whether a window of the calculator acts on the key itself, so that its
  // press is the window's and not the keypad's.
  bool takenByOwnWindow(int keycode, Time time) {
    if (const auto claim = std::find(claims.begin(), claims.end(), std::pair{keycode, time});
        claim != claims.end()) {
      claims.erase(claim);
      return true;
    }
    if (!ownWindowTakes)
      return false;
    const RowSet rows = rowsOf(keycode);
    for (size_t row = 0; row < kPollTable.size(); ++row) {
      if ((rows & rowBit(row)) != 0 && ownWindowTakes(kPollTable[row].virtualKey))
        return true;
    }
    return false;
  }

  // Every keycode at every group and level: one key may be reached through
  // several keycodes (keypad "." is 91 and 129 on a stock layout, Enter 36
  // and 104), which a lookup of the first keycode would miss.
  void scanKeymap() {
    rowsAlways.fill(0);
    rowsWithNumLock.fill(0);
    shiftKey.fill(false);
    readerKey.fill(false);
    readerKeyWithoutNumLock.fill(false);
    numLockMask = 0;
    XkbDescPtr xkb =
        XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd);
    if (xkb == nullptr)
      return;
    for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
      const auto code = static_cast<KeyCode>(kc);
      if (xkb->map->modmap != nullptr && (xkb->map->modmap[kc] & ShiftMask) != 0)
        shiftKey[static_cast<size_t>(kc)] = true;
      for (int group = 0; group < XkbKeyNumGroups(xkb, code); ++group) {
        for (int level = 0; level < XkbKeyGroupWidth(xkb, code, group); ++level) {
          const KeySym sym = XkbKeySymEntry(xkb, code, level, group);
          if (sym == XK_Num_Lock && xkb->map->modmap != nullptr)
            numLockMask |= xkb->map->modmap[kc];
          if (sym == NoSymbol)
            continue;
          if (sym == XK_Caps_Lock || sym == XK_Insert)
            readerKey[static_cast<size_t>(kc)] = true;
          if (sym == XK_KP_Insert)
            readerKeyWithoutNumLock[static_cast<size_t>(kc)] = true;
          for (size_t row = 0; row < kPollTable.size(); ++row) {
            const int vk = kPollTable[row].virtualKey;
            const auto syms = keysymsOf(vk);
            if (std::find(syms.begin(), syms.end(), sym) == syms.end())
              continue;
            if (followsNumLock(vk))
              rowsWithNumLock[kc] |= rowBit(row);
            else
              rowsAlways[kc] |= rowBit(row);
          }
        }
      }
    }
    XkbFreeKeyboard(xkb, 0, True);
  }

  void handle(XEvent& event) {
    if (event.type == GenericEvent && event.xcookie.extension == xiOpcode &&
        XGetEventData(display, &event.xcookie)) {
      const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
      const std::pair<int, int> key{raw->sourceid, raw->detail};
      if (event.xcookie.evtype == XI_RawKeyPress) {
        const bool repeat = (raw->flags & XIKeyRepeat) != 0;
        const bool isHeld = std::find(held.begin(), held.end(), key) != held.end();
        const bool isHidden = std::find(hidden.begin(), hidden.end(), key) != hidden.end();
        if (!repeat)
          lastPress[static_cast<size_t>(raw->detail) & 0xFF] = raw->time;
        if (isHidden) {
          // Counts for nothing until released.
        } else if (!repeat && rowsOf(raw->detail) != 0 &&
                   (takenByOwnWindow(raw->detail, raw->time) || readerModifierHeld() ||
                    keyboardPrivate())) {
          std::erase(held, key);
          hidden.push_back(key);
        } else {
          // A repeat of a held key is no new press: the key counts as held.
          if (!repeat)
            pending |= rowsOf(raw->detail);
          if (!isHeld)
            held.push_back(key);
        }
      } else if (event.xcookie.evtype == XI_RawKeyRelease) {
        // Source 0 marks a key found held at start, from an unknown device.
        const auto released = [&](const auto& k) {
          return k.second == key.second && (k.first == key.first || k.first == 0);
        };
        std::erase_if(held, released);
        std::erase_if(hidden, released);
      }
      XFreeEventData(display, &event.xcookie);
      return;
    }
    if (event.type == xkbEventBase) {
      const auto& xkbEvent = reinterpret_cast<const XkbEvent&>(event);
      if (xkbEvent.any.xkb_type == XkbStateNotify)
        lockedMods = xkbEvent.state.locked_mods;
      else if (xkbEvent.any.xkb_type == XkbMapNotify ||
               xkbEvent.any.xkb_type == XkbNewKeyboardNotify)
        scanKeymap();
      return;
    }
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      if (event.xmapping.request != MappingPointer)
        scanKeymap();
    }
  }

  // Takes only what has already arrived: XPending reads the socket without
  // waiting and asks the server nothing.
  void drain() {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      handle(event);
    }
  }

  // The keyboard turned private while keys of row were down or pending:
  // they count for nothing, and stay so until released.
  void hideRow(RowSet row) {
    pending &= ~row;
    for (auto it = held.begin(); it != held.end();) {
      if ((rowsOf(it->second) & row) != 0) {
        hidden.push_back(*it);
        it = held.erase(it);
      } else {
        ++it;
      }
    }
  }

  bool heldRow(RowSet row) const {
    return std::any_of(held.begin(), held.end(),
                       [&](const auto& key) { return (rowsOf(key.second) & row) != 0; });
  }

  // Asks the server which keys are down and forgets held keys that are not:
  // a release that never reached us would otherwise repeat a key forever.
  void confirmHeld() {
    char keys[32];
    XQueryKeymap(display, keys);
    std::erase_if(held, [&](const auto& key) {
      const int kc = key.second;
      return kc < 0 || kc > 255 || (keys[kc / 8] & (1 << (kc % 8))) == 0;
    });
  }
};

X11KeyState::X11KeyState(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11KeyState::~X11KeyState() = default;

std::unique_ptr<X11KeyState> X11KeyState::open(const char* displayName, std::string* whyNot) {
  auto fail = [&](const std::string& why) {
    if (whyNot != nullptr)
      *whyNot = why;
    return std::unique_ptr<X11KeyState>();
  };
  auto impl = std::make_unique<Impl>();
  impl->display = XOpenDisplay(displayName);
  if (impl->display == nullptr)
    return fail("no X display to connect to");
  Display* display = impl->display;

  int event = 0, error = 0;
  if (!XQueryExtension(display, "XInputExtension", &impl->xiOpcode, &event, &error))
    return fail("the X server has no XInput extension");
  // 2.2, not 2.0: a 2.0 client gets no raw events while another client
  // holds a keyboard grab, and menus grab the keyboard.
  int major = 2, minor = 2;
  if (XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2))
    return fail("the X server lacks XInput 2.2");
  int xkbOpcode = 0, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &xkbOpcode, &impl->xkbEventBase, &error, &xkbMajor, &xkbMinor))
    return fail("the X server has no XKEYBOARD extension");

  // Master devices only: selecting all devices reports every key twice,
  // once from the keyboard and once from the master it is attached to.
  unsigned char maskBits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(maskBits, XI_RawKeyPress);
  XISetMask(maskBits, XI_RawKeyRelease);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof maskBits), maskBits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbModifierLockMask,
                        XkbModifierLockMask);
  const unsigned long mapEvents = XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
  XkbSelectEvents(display, XkbUseCoreKbd, mapEvents, mapEvents);

  int saverEvent = 0, saverError = 0;
  impl->hasScreenSaver = XScreenSaverQueryExtension(display, &saverEvent, &saverError) != 0;

  impl->scanKeymap();
  XkbStateRec state{};
  if (XkbGetState(display, XkbUseCoreKbd, &state) == Success)
    impl->lockedMods = state.locked_mods;
  // Keys already held when we start count as held; their source is unknown.
  char keys[32];
  XQueryKeymap(display, keys);
  for (int kc = 8; kc < 256; ++kc) {
    if ((keys[kc / 8] & (1 << (kc % 8))) != 0)
      impl->held.emplace_back(0, kc);
  }
  XSync(display, False);
  return std::unique_ptr<X11KeyState>(new X11KeyState(std::move(impl)));
}

uint16_t X11KeyState::asyncKeyState(int virtualKey) {
  const int row = rowOfVirtualKey(virtualKey);
  if (row < 0)
    return 0;
  impl_->drain();
  const RowSet bit = rowBit(static_cast<size_t>(row));
  uint16_t state = 0;
  if ((impl_->pending & bit) != 0) {
    state |= kPressedSincePrevious;
    impl_->pending &= ~bit;
  }
  if (impl_->heldRow(bit)) {
    impl_->confirmHeld();
    if (impl_->heldRow(bit))
      state |= kKeyDownNow;
  }
  if (state != 0 && impl_->keyboardPrivate()) {
    impl_->hideRow(bit);
    return 0;
  }
  return state;
}

void X11KeyState::setOwnGrabCheck(std::function<bool()> ownWindowsMayGrab) {
  impl_->ownWindowsMayGrab = std::move(ownWindowsMayGrab);
}

void X11KeyState::setOwnWindowTakes(std::function<bool(int virtualKey)> takes) {
  impl_->ownWindowTakes = std::move(takes);
}

void X11KeyState::claimPress(unsigned keycode, unsigned long time) {
  if (keycode > 255)
    return;
  const int kc = static_cast<int>(keycode);
  impl_->drain();
  if (impl_->lastPress[keycode] != time) {
    // Not read yet: the raw event finds the claim when it comes.
    if (std::find(impl_->claims.begin(), impl_->claims.end(), std::pair<int, Time>{kc, time}) ==
        impl_->claims.end()) {
      impl_->claims.emplace_back(kc, time);
      constexpr size_t kKeep = 8;
      if (impl_->claims.size() > kKeep)
        impl_->claims.erase(impl_->claims.begin());
    }
    return;
  }
  // Read already and counted: it is taken back if no tick has acted on it.
  impl_->pending &= ~impl_->rowsOf(kc);
  for (auto it = impl_->held.begin(); it != impl_->held.end();) {
    if (it->second == kc) {
      impl_->hidden.push_back(*it);
      it = impl_->held.erase(it);
    } else {
      ++it;
    }
  }
}

int X11KeyState::connectionFd() const {
  return ConnectionNumber(impl_->display);
}

bool X11KeyState::keyDownOrPending() {
  impl_->drain();
  RowSet all = 0;
  for (size_t row = 0; row < kPollTable.size(); ++row)
    all |= rowBit(row);
  return impl_->pending != 0 || impl_->heldRow(all);
}

}  // namespace vantrel
