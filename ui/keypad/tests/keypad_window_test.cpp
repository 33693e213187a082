// The keypad polling through the real main window: real key events typed on
// the test display through XTest, read back from the window's display lines,
// as a person at the keyboard would see them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "speech/fake/fake_speech_engine.h"
#include "ui/keypad/qt/keypad_polling.h"
#include "ui/qt/display_line.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_event_loop.h"

// Last: Xlib's macros (Bool, None, Status) would break the headers above.
#include "xtest_keyboard.h"

namespace vantrel {
namespace {

using Source = KeypadPolling::KeySource;

QString u(const char* utf8) {
  return QString::fromUtf8(utf8);
}

class KeypadWindow : public ::testing::TestWithParam<Source> {
 protected:
  void SetUp() override {
    if (qApp == nullptr)
      GTEST_SKIP() << "no X display";
    ASSERT_TRUE(keyboard.ok()) << "no XTest on the display";
    keyboard.setNumLock(true);
    engine.open();
    window = std::make_unique<MainWindow>(engine, loop, clipboard, [] {});
    polling = startKeypadPolling(window->calculator(), *window, GetParam());
    ASSERT_NE(polling, nullptr);
    window->setKeypadTick([p = polling] { p->tick(); });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWindow() != nullptr; }, 5000));
    // A box that nobody closes would stop every test in its nested loop.
    watchdog.setInterval(200);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ADD_FAILURE() << "unexpected modal window: " << box->windowTitle().toStdString();
        box->close();
      }
    });
    watchdog.start();
  }

  void TearDown() override {
    watchdog.stop();
    window.reset();
  }

  QString line(const char* name) const { return window->findChild<DisplayLine*>(u(name))->text(); }
  QString entry() const { return line("编辑框1"); }
  QString operand() const { return line("编辑框2"); }
  QString opMark() const { return line("编辑框4"); }

  // Ticks come every 200 ms; a digit takes 100 ms more.
  bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
  void typeAndSee(KeySym sym, const char* expectedEntry) {
    keyboard.tapSym(sym);
    EXPECT_TRUE(waitFor([&] { return entry() == u(expectedEntry); }))
        << "after " << XKeysymToString(sym) << " the entry is " << entry().toStdString() << ", not "
        << expectedEntry;
  }

  testing::XTestKeyboard keyboard;
  FakeSpeechEngine engine;
  QtEventLoop loop;
  QtClipboard clipboard;
  std::unique_ptr<MainWindow> window;
  KeypadPolling* polling = nullptr;  // owned by the window
  QTimer watchdog;
};

TEST_P(KeypadWindow, KeypadSumGivesFifteen) {
  typeAndSee(XK_KP_1, "1");
  typeAndSee(XK_KP_2, "12");
  typeAndSee(XK_KP_Add, "0");
  EXPECT_EQ(opMark(), u("+"));
  typeAndSee(XK_KP_3, "3");
  typeAndSee(XK_KP_Enter, "15");
}

TEST_P(KeypadWindow, KeypadFiveHeldOneSecondEntersAboutFiveFives) {
  const int kp5 = keyboard.keycodeOf(XK_KP_5);
  keyboard.press(kp5);
  QTest::qWait(1000);
  keyboard.release(kp5);
  QTest::qWait(500);
  const auto fives = entry().count(QLatin1Char('5'));
  EXPECT_EQ(fives, entry().size()) << entry().toStdString();
  EXPECT_GE(fives, 3) << entry().toStdString();
  EXPECT_LE(fives, 7) << entry().toStdString();
}

TEST_P(KeypadWindow, KeypadSevenAppendsInBinaryThoughItsKeyIsGreyed) {
  auto* binary = window->findChild<QRadioButton*>(u("二进制"));
  const QPoint centre = binary->mapToGlobal(binary->rect().center());
  keyboard.click(centre.x(), centre.y());
  ASSERT_TRUE(waitFor([&] { return binary->isChecked(); }));
  EXPECT_FALSE(window->findChild<QPushButton*>(u("数字7"))->isEnabled());
  typeAndSee(XK_KP_1, "1");
  typeAndSee(XK_KP_7, "17");
}

TEST_P(KeypadWindow, KeypadSlashChoosesDivision) {
  typeAndSee(XK_KP_9, "9");
  keyboard.tapSym(XK_KP_Divide);
  EXPECT_TRUE(waitFor([&] { return opMark() == u("÷"); }));
  EXPECT_EQ(operand(), u("9"));
}

TEST_P(KeypadWindow, NumLockOffKeypadOneDoesNothingKeypadStarMultiplies) {
  typeAndSee(XK_KP_4, "4");
  keyboard.setNumLock(false);
  keyboard.tapSym(XK_KP_1);
  keyboard.tapSym(XK_KP_Multiply);
  EXPECT_TRUE(waitFor([&] { return opMark() == u("×"); }));
  EXPECT_EQ(operand(), u("4"));  // not "41"
  EXPECT_EQ(entry(), u("0"));
}

TEST_P(KeypadWindow, MainRowDigitsDoNothingBackspaceAndMainEnterAct) {
  keyboard.tapSym(XK_1);
  keyboard.tapSym(XK_7);
  typeAndSee(XK_KP_8, "8");
  typeAndSee(XK_KP_9, "89");
  typeAndSee(XK_BackSpace, "8");
  typeAndSee(XK_KP_Add, "0");
  typeAndSee(XK_KP_2, "2");
  typeAndSee(XK_Return, "10");
}

// Between keys 时钟1 rests; a key wakes it and acts as it would have.
TEST_P(KeypadWindow, TimerRestsBetweenKeysAndAKeyWakesIt) {
  auto* timer = window->findChild<QTimer*>(u("时钟1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(waitFor([&] { return polling->resting() && !timer->isActive(); }));
  typeAndSee(XK_KP_6, "6");
  EXPECT_TRUE(waitFor([&] { return polling->resting() && !timer->isActive(); }));
  typeAndSee(XK_KP_0, "60");
}

// The voice window, open in dialog mode, blocks the main window; the keypad
// goes on acting (with the windows' own events, through the voice window).
TEST_P(KeypadWindow, KeysActWhileTheVoiceWindowBlocksTheMainWindow) {
  bool typed = false;
  QElapsedTimer sinceOpen;
  sinceOpen.start();
  QTimer lookForIt;  // runs inside the voice window's own event loop
  lookForIt.setInterval(50);
  QObject::connect(&lookForIt, &QTimer::timeout, [&] {
    QWidget* voice = QApplication::activeModalWidget();
    if (voice == nullptr || voice == window.get()) {
      if (sinceOpen.elapsed() > 5000) {
        lookForIt.stop();
        ADD_FAILURE() << "the voice window did not open in dialog mode";
        if (voice != nullptr)
          voice->close();
      }
      return;
    }
    lookForIt.stop();
    voice->activateWindow();
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWindow() == voice->windowHandle(); }));
    keyboard.tapSym(XK_KP_3);
    typed = waitFor([&] { return entry() == u("3"); });
    voice->close();
  });
  lookForIt.start();
  window->openVoiceWindowModal();
  EXPECT_TRUE(typed) << "entry " << entry().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sources, KeypadWindow,
                         ::testing::Values(Source::Best, Source::WindowsOnly),
                         [](const auto& param) {
                           return param.param == Source::Best ? "DesktopWide" : "WindowsOnly";
                         });

// Keys typed into another program's window still reach the calculator; with
// only its own windows' events they cannot.
TEST(KeypadOtherWindow, KeypadDigitsTypedIntoAnotherProgramReachTheCalculator) {
  if (qApp == nullptr)
    GTEST_SKIP() << "no X display";
  testing::XTestKeyboard keyboard;
  ASSERT_TRUE(keyboard.ok());
  keyboard.setNumLock(true);
  FakeSpeechEngine engine;
  engine.open();
  QtEventLoop loop;
  QtClipboard clipboard;
  MainWindow window(engine, loop, clipboard, [] {});
  KeypadPolling* polling = startKeypadPolling(window.calculator(), window);
  ASSERT_TRUE(polling->systemWide());
  window.setKeypadTick([polling] { polling->tick(); });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const ::Window editor =
      XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 300, 200, 0, 0, 0);
  XMapRaised(other, editor);
  XSync(other, False);
  XSetInputFocus(other, editor, RevertToParent, CurrentTime);
  XSync(other, False);
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(other, &focus, &revert);
  ASSERT_EQ(focus, editor);

  auto* entry = window.findChild<DisplayLine*>(u("编辑框1"));
  keyboard.tapSym(XK_KP_4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return entry->text() == u("4"); }, 5000));
  keyboard.tapSym(XK_KP_2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return entry->text() == u("42"); }, 5000));
  XCloseDisplay(other);
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Without a display every test skips; listing the tests (at build time)
  // needs none and must not touch whatever display the builder has.
  std::unique_ptr<QApplication> app;
  if (!::testing::GTEST_FLAG(list_tests)) {
    if (Display* probe = XOpenDisplay(nullptr)) {
      XCloseDisplay(probe);
      qputenv("QT_QPA_PLATFORM", "xcb");
      app = std::make_unique<QApplication>(argc, argv);
    }
  }
  return RUN_ALL_TESTS();
}
