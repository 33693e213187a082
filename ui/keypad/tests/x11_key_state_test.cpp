// The X11 key state against a real X server: keys are typed through XTest on
// the test display, the way a keyboard would, and read back through the
// source's own connection.

#include "ui/keypad/x11_key_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include "ui/keypad/poll_keypad.h"

// Last: Xlib's macros (Bool, None, Status) would break the headers above.
#include "xtest_keyboard.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/scrnsaver.h>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// Xvfb resets when its last client leaves, and refuses connections while it
// does; one connection held for the whole run keeps it from resetting
// between two tests.
Display* const keepServerUp = XOpenDisplay(nullptr);

using States = std::map<int, uint16_t>;  // virtual key -> state word, nonzero only

struct X11Keys : ::testing::Test {
  std::unique_ptr<testing::XTestKeyboard> keyboard;
  std::unique_ptr<X11KeyState> source;

  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "no X display";
    keyboard = std::make_unique<testing::XTestKeyboard>();
    ASSERT_TRUE(keyboard->ok()) << "no XTest on the display";
    std::string whyNot;
    source = X11KeyState::open(nullptr, &whyNot);
    ASSERT_NE(source, nullptr) << whyNot;
    setNumLock(true);
    pollUntilSeen(XK_KP_Divide);  // starts every test with nothing pending
  }

  std::vector<int> keycodesOf(KeySym sym) const { return keyboard->keycodesOf(sym); }
  int keycodeOf(KeySym sym) const { return keyboard->keycodeOf(sym); }
  void press(int kc) { keyboard->press(kc); }
  void release(int kc) { keyboard->release(kc); }
  void tap(int kc) { keyboard->tap(kc); }
  void setNumLock(bool on) { keyboard->setNumLock(on); }

  // Taps the sentinel key last and polls every key, as ticks would, until the
  // sentinel shows up: by then every event typed before it has been read.
  // Returns what the polls found, the sentinel left out.
  States pollUntilSeen(KeySym sentinel) {
    const int sentinelVk = sentinel == XK_KP_Divide ? kVkDivide : kVkBack;
    tap(keycodeOf(sentinel));
    States seen;
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (!seen.contains(sentinelVk) && std::chrono::steady_clock::now() < deadline) {
      for (const auto& row : kPollTable) {
        if (uint16_t s = source->asyncKeyState(row.virtualKey))
          seen[row.virtualKey] |= s;
      }
      std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(seen.contains(sentinelVk)) << "the sentinel key never arrived";
    seen.erase(sentinelVk);
    return seen;
  }
};

// A tap far shorter than a tick is told once, as a press since the previous
// question; keys other than the seventeen, and the keypad's digits and point
// with Num Lock off, are not told at all.
TEST_F(X11Keys, TapOnEveryKeycodeOfAKeyIsToldOnceByNumLockRule) {
  struct Case {
    const char* name;
    KeySym sym;
    bool numLock;
    int vk;  // 0: nothing
  };
  const Case cases[] = {
      {"keypad 0", XK_KP_0, true, kVkNumpad0},
      {"keypad 1", XK_KP_1, true, kVkNumpad0 + 1},
      {"keypad 9", XK_KP_9, true, kVkNumpad0 + 9},
      {"keypad 1, Num Lock off", XK_KP_1, false, 0},
      {"keypad 5, Num Lock off", XK_KP_5, false, 0},
      {"keypad *, Num Lock off", XK_KP_Multiply, false, kVkMultiply},
      {"keypad +, Num Lock off", XK_KP_Add, false, kVkAdd},
      {"keypad -", XK_KP_Subtract, true, kVkSubtract},
      {"keypad /, Num Lock off", XK_KP_Divide, false, kVkDivide},
      {"Backspace", XK_BackSpace, true, kVkBack},
      {"main Enter", XK_Return, true, kVkReturn},
      {"keypad Enter, Num Lock off", XK_KP_Enter, false, kVkReturn},
      {"keypad .", XK_KP_Decimal, true, kVkDecimal},
      {"keypad ., Num Lock off", XK_KP_Decimal, false, 0},
      {"main row 1", XK_1, true, 0},
      {"main row 5", XK_5, true, 0},
      {"letter A", XK_a, true, 0},
      {"Escape", XK_Escape, true, 0},
      {"keypad =", XK_KP_Equal, true, 0},
      {"F1", XK_F1, true, 0},
  };
  for (const auto& c : cases) {
    const auto codes = keycodesOf(c.sym);
    ASSERT_FALSE(codes.empty()) << c.name;
    for (int kc : codes) {
      SCOPED_TRACE(std::string(c.name) + ", keycode " + std::to_string(kc));
      setNumLock(c.numLock);
      tap(kc);
      const States seen = pollUntilSeen(c.vk == kVkDivide ? XK_BackSpace : XK_KP_Divide);
      EXPECT_EQ(seen, (c.vk == 0 ? States{} : States{{c.vk, kPressedSincePrevious}}));
    }
  }
}

// The stock layout reaches keypad "." and Enter through two keycodes each;
// both must count.
TEST_F(X11Keys, SecondKeycodesOfPointAndEnterCount) {
  auto enterCodes = keycodesOf(XK_Return);
  const auto keypadEnter = keycodesOf(XK_KP_Enter);
  enterCodes.insert(enterCodes.end(), keypadEnter.begin(), keypadEnter.end());
  const auto pointCodes = keycodesOf(XK_KP_Decimal);
  ASSERT_GE(enterCodes.size(), 2u);
  ASSERT_GE(pointCodes.size(), 2u);
  for (int kc : enterCodes)
    tap(kc);
  for (int kc : pointCodes)
    tap(kc);
  // Two presses of one key between two questions are told once, as Windows
  // keeps one bit per key.
  EXPECT_EQ(pollUntilSeen(XK_KP_Divide),
            (States{{kVkReturn, kPressedSincePrevious}, {kVkDecimal, kPressedSincePrevious}}));
}

TEST_F(X11Keys, HeldKeyIsDownAtEveryQuestionUntilReleased) {
  const int kp5 = keycodeOf(XK_KP_5);
  press(kp5);
  EXPECT_EQ(pollUntilSeen(XK_KP_Divide),
            (States{{kVkNumpad0 + 5, kKeyDownNow | kPressedSincePrevious}}));
  EXPECT_EQ(source->asyncKeyState(kVkNumpad0 + 5), kKeyDownNow);
  EXPECT_EQ(source->asyncKeyState(kVkNumpad0 + 5), kKeyDownNow);
  EXPECT_TRUE(source->keyDownOrPending());
  release(kp5);
  EXPECT_EQ(source->asyncKeyState(kVkNumpad0 + 5), 0);
  EXPECT_FALSE(source->keyDownOrPending());
}

// While nothing is held or pending, the shell may stop ticking; keys outside
// the seventeen must not end that rest.
TEST_F(X11Keys, RestsUntilAPolledKeyArrives) {
  EXPECT_FALSE(source->keyDownOrPending());
  tap(keycodeOf(XK_a));
  tap(keycodeOf(XK_1));
  setNumLock(false);
  tap(keycodeOf(XK_KP_1));
  setNumLock(true);
  tap(keycodeOf(XK_KP_Add));  // the first key that counts
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (!source->keyDownOrPending() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(2ms);
  EXPECT_EQ(source->asyncKeyState(kVkAdd), kPressedSincePrevious);
  EXPECT_EQ(source->asyncKeyState(kVkNumpad0 + 1), 0);
  EXPECT_FALSE(source->keyDownOrPending());
}

// Reads what has arrived, as the shell does while keys come in.
void readForAWhile(X11KeyState& source) {
  for (int i = 0; i < 40; ++i) {
    (void)source.keyDownOrPending();
    std::this_thread::sleep_for(5ms);
  }
}

// While another client holds a keyboard grab, the keys are its own: a key
// pressed meanwhile is not told, not even once the grab has ended, and a key
// held from before stops counting until it is released.
TEST_F(X11Keys, KeysTypedWhileAnotherClientGrabsTheKeyboardAreNeverTold) {
  const int kp5 = keycodeOf(XK_KP_5);
  press(kp5);
  ASSERT_EQ(pollUntilSeen(XK_KP_Divide),
            (States{{kVkNumpad0 + 5, kKeyDownNow | kPressedSincePrevious}}));
  testing::OtherProgramWindow prompt;
  ASSERT_TRUE(prompt.ok());
  ASSERT_EQ(prompt.grabKeyboard(), GrabSuccess);
  tap(keycodeOf(XK_KP_7));
  readForAWhile(*source);
  EXPECT_EQ(source->asyncKeyState(kVkNumpad0 + 5), 0);
  EXPECT_EQ(source->asyncKeyState(kVkNumpad0 + 7), 0);
  prompt.ungrabKeyboard();
  EXPECT_EQ(source->asyncKeyState(kVkNumpad0 + 7), 0);
  EXPECT_EQ(source->asyncKeyState(kVkNumpad0 + 5), 0);
  release(kp5);
  tap(keycodeOf(XK_KP_7));
  EXPECT_EQ(pollUntilSeen(XK_KP_Divide), (States{{kVkNumpad0 + 7, kPressedSincePrevious}}));
}

// A key ends the screen saver before any client sees it, so the saver is on
// for a key only when it came on between the key and its reading.
TEST_F(X11Keys, KeysReadWhileTheScreenSaverIsOnAreNeverTold) {
  Display* d = keyboard->display();
  int event = 0, error = 0;
  if (!XScreenSaverQueryExtension(d, &event, &error))
    GTEST_SKIP() << "no screen saver extension on the display";
  tap(keycodeOf(XK_KP_3));
  XForceScreenSaver(d, ScreenSaverActive);
  XSync(d, False);
  readForAWhile(*source);
  XForceScreenSaver(d, ScreenSaverReset);
  XSync(d, False);
  EXPECT_EQ(source->asyncKeyState(kVkNumpad0 + 3), 0);
  tap(keycodeOf(XK_KP_3));
  EXPECT_EQ(pollUntilSeen(XK_KP_Divide), (States{{kVkNumpad0 + 3, kPressedSincePrevious}}));
}

// The grab of the calculator's own open menu is not a stranger's: its keys
// count.
TEST_F(X11Keys, AGrabOfTheCalculatorsOwnCountsAsNoGrab) {
  source->setOwnGrabCheck([] { return true; });
  testing::OtherProgramWindow menu;
  ASSERT_TRUE(menu.ok());
  ASSERT_EQ(menu.grabKeyboard(), GrabSuccess);
  tap(keycodeOf(XK_KP_7));
  EXPECT_EQ(pollUntilSeen(XK_KP_Divide), (States{{kVkNumpad0 + 7, kPressedSincePrevious}}));
}

// Shift with Num Lock on makes the keypad's digits and point cursor keys;
// the operators stay.
TEST_F(X11Keys, ShiftHeldTurnsKeypadDigitsIntoCursorKeys) {
  const int shift = keycodeOf(XK_Shift_L);
  press(shift);
  tap(keycodeOf(XK_KP_1));
  tap(keycodeOf(XK_KP_Decimal));
  tap(keycodeOf(XK_KP_Add));
  const States withShift = pollUntilSeen(XK_KP_Divide);
  release(shift);
  EXPECT_EQ(withShift, (States{{kVkAdd, kPressedSincePrevious}}));
  tap(keycodeOf(XK_KP_1));
  EXPECT_EQ(pollUntilSeen(XK_KP_Divide), (States{{kVkNumpad0 + 1, kPressedSincePrevious}}));
}

// A keyboard map changed while the calculator runs (another layout, a
// remapped key) is read again.
TEST_F(X11Keys, RemappedKeyCountsAsItsNewKey) {
  const int kc = keycodeOf(XK_q);
  ASSERT_NE(kc, 0);
  int width = 0;
  KeySym* saved = XGetKeyboardMapping(keyboard->display(), static_cast<KeyCode>(kc), 1, &width);
  ASSERT_NE(saved, nullptr);
  KeySym multiply = XK_KP_Multiply;
  XChangeKeyboardMapping(keyboard->display(), kc, 1, &multiply, 1);
  XSync(keyboard->display(), False);
  tap(kc);
  const States remapped = pollUntilSeen(XK_KP_Divide);
  XChangeKeyboardMapping(keyboard->display(), kc, width, saved, 1);
  XFree(saved);
  XSync(keyboard->display(), False);
  tap(kc);
  const States restored = pollUntilSeen(XK_KP_Divide);
  EXPECT_EQ(remapped, (States{{kVkMultiply, kPressedSincePrevious}}));
  EXPECT_EQ(restored, States{});
}

TEST(X11KeyStateOpen, WithoutADisplayGivesNoSourceAndSaysWhy) {
  std::string whyNot;
  EXPECT_EQ(X11KeyState::open(":987", &whyNot), nullptr);
  EXPECT_FALSE(whyNot.empty());
}

// The server time of raw key presses, read on a connection of the test's
// own, as the toolkit's key events carry it.
class PressTimes {
 public:
  PressTimes() : display_(XOpenDisplay(nullptr)) {
    int event = 0, error = 0;
    XQueryExtension(display_, "XInputExtension", &opcode_, &event, &error);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XSync(display_, False);
  }
  ~PressTimes() { XCloseDisplay(display_); }
  PressTimes(const PressTimes&) = delete;
  PressTimes& operator=(const PressTimes&) = delete;

  // The time of the next press of keycode (waits for it).
  Time next(int keycode) {
    for (;;) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != GenericEvent || event.xcookie.extension != opcode_ ||
          !XGetEventData(display_, &event.xcookie))
        continue;
      const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
      const bool found = raw->detail == keycode;
      const Time time = raw->time;
      XFreeEventData(display_, &event.xcookie);
      if (found)
        return time;
    }
  }

 private:
  Display* display_;
  int opcode_ = 0;
};

// Return that one of the calculator's own windows acts on (a menu, a box) is
// that window's alone, whether the window has it when the press is read, or
// the toolkit tells of it once the press has been read and counted.
TEST_F(X11Keys, PressesTheCalculatorsOwnWindowsTakeAreNeverTold) {
  const int enter = keycodeOf(XK_KP_Enter);
  bool boxShows = true;
  source->setOwnWindowTakes([&](int vk) { return boxShows && vk == kVkReturn; });
  tap(keycodeOf(XK_KP_1));
  tap(enter);
  EXPECT_EQ(pollUntilSeen(XK_KP_Divide), (States{{kVkNumpad0 + 1, kPressedSincePrevious}}));

  boxShows = false;
  PressTimes times;
  tap(enter);
  const Time pressed = times.next(enter);
  ASSERT_TRUE(source->keyDownOrPending());  // read and counted
  source->claimPress(static_cast<unsigned>(enter), pressed);
  EXPECT_EQ(pollUntilSeen(XK_KP_Divide), States{});

  tap(enter);  // nobody's but the keypad's
  EXPECT_EQ(pollUntilSeen(XK_KP_Divide), (States{{kVkReturn, kPressedSincePrevious}}));
}

// A screen reader's commands are its modifier held with a key: Orca's
// "where am I" is Caps Lock (laptop layout) or Insert (desktop layout, also
// keypad 0 with Num Lock off) with Return. Such a key is not the keypad's;
// keypad 0 held with Num Lock on is a digit like any other.
TEST_F(X11Keys, KeysTypedWhileAScreenReadersModifierIsHeldAreNeverTold) {
  struct Case {
    KeySym modifier;
    bool numLock;
    KeySym key;
    int virtualKey;
    bool told;
  };
  const Case cases[] = {
      {XK_Caps_Lock, true, XK_Return, kVkReturn, false},
      {XK_Insert, true, XK_KP_Enter, kVkReturn, false},
      {XK_Insert, true, XK_KP_5, kVkNumpad0 + 5, false},
      {XK_KP_Insert, false, XK_KP_Multiply, kVkMultiply, false},
      {XK_KP_0, true, XK_KP_1, kVkNumpad0 + 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(XKeysymToString(c.modifier));
    setNumLock(c.numLock);
    const int modifier = keycodeOf(c.modifier);
    press(modifier);
    tap(keycodeOf(c.key));
    release(modifier);
    if (c.modifier == XK_Caps_Lock)
      tap(modifier);  // unlocks it again
    EXPECT_EQ(pollUntilSeen(XK_KP_Divide).contains(c.virtualKey), c.told);
    tap(keycodeOf(c.key));  // alone, it is the keypad's
    EXPECT_TRUE(pollUntilSeen(XK_KP_Divide).contains(c.virtualKey));
  }
}

}  // namespace
}  // namespace vantrel
