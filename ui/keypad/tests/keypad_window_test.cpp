// The keypad polling through the real main window: real key events typed on
// the test display through XTest, read back from the window's display lines,
// as a person at the keyboard would see them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <regex>
#include <string>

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

  void clickWidget(QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    keyboard.click(centre.x(), centre.y());
  }
  // Opens a menu of the menu bar by a click on its title, as a person would.
  QMenu* openMenu(const char* title) {
    QMenuBar* bar = window->menuBar();
    auto* menu = bar->findChild<QMenu*>(u(title));
    const QPoint centre = bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center());
    keyboard.click(centre.x(), centre.y());
    EXPECT_TRUE(waitFor([&] { return QApplication::activePopupWidget() == menu; })) << title;
    return menu;
  }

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

// With Num Lock on, Shift makes keypad 1 the End key.
TEST_P(KeypadWindow, ShiftWithKeypadOneDoesNothingKeypadOneAloneEntersOne) {
  const int shift = keyboard.keycodeOf(XK_Shift_L);
  keyboard.press(shift);
  keyboard.tapSym(XK_KP_1);
  keyboard.release(shift);
  keyboard.tapSym(XK_KP_2);
  EXPECT_TRUE(waitFor([&] { return entry().endsWith(QLatin1Char('2')); }));
  EXPECT_EQ(entry(), u("2"));  // "12" had Shift + keypad 1 counted
  typeAndSee(XK_KP_1, "21");
}

// A screen locker or a password prompt grabs the keyboard: what is typed
// there stays there, also once the grab has ended.
TEST_P(KeypadWindow, KeysTypedWhileAnotherClientGrabsTheKeyboardDoNothing) {
  typeAndSee(XK_KP_2, "2");
  testing::OtherProgramWindow prompt;
  ASSERT_TRUE(prompt.ok());
  ASSERT_EQ(prompt.grabKeyboard(), GrabSuccess);
  keyboard.tapSym(XK_KP_4);
  keyboard.tapSym(XK_KP_7);
  QTest::qWait(600);  // three ticks' time
  EXPECT_EQ(entry(), u("2"));
  prompt.ungrabKeyboard();
  typeAndSee(XK_KP_1, "21");
}

// Typed into the calculator's window, the main keyboard's characters click
// their keys; Backspace and Enter are the polling's, and act once.
TEST_P(KeypadWindow, MainKeyboardTypesItsCharactersOnceEach) {
  struct Typed {
    KeySym sym;
    bool shift;
    const char* entry;
    const char* opMark;
  };
  const Typed cases[] = {
      {XK_1, false, "1", ""},       {XK_7, false, "17", ""},         {XK_BackSpace, false, "1", ""},
      {XK_2, false, "12", ""},      {XK_asterisk, true, "0", "×"},   {XK_3, false, "3", "×"},
      {XK_equal, false, "36", "×"}, {XK_minus, false, "0", "-"},     {XK_period, false, "0.", "-"},
      {XK_5, false, "0.5", "-"},    {XK_Return, false, "35.5", "-"}, {XK_plus, true, "0", "+"},
      {XK_6, false, "6", "+"},      {XK_slash, false, "0", "÷"},     {XK_KP_4, false, "4", "÷"},
  };
  for (const Typed& t : cases) {
    if (t.shift)
      keyboard.tapShifted(t.sym);
    else
      keyboard.tapSym(t.sym);
    EXPECT_TRUE(waitFor([&] { return entry() == u(t.entry) && opMark() == u(t.opMark); }))
        << "after " << XKeysymToString(t.sym) << ": " << entry().toStdString() << " "
        << opMark().toStdString() << ", not " << t.entry << " " << t.opMark;
  }
  EXPECT_EQ(operand(), u("6"));
}

// A typed letter or digit acts only where its on-screen key is enabled.
TEST_P(KeypadWindow, MainKeyboardKeysActOnlyWhereTheirKeyIsEnabled) {
  keyboard.tapSym(XK_a);  // greyed in decimal
  typeAndSee(XK_8, "8");
  clickWidget(window->findChild<QRadioButton*>(u("十六进制")));
  ASSERT_TRUE(waitFor([&] { return window->findChild<QPushButton*>(u("字母A"))->isEnabled(); }));
  keyboard.tapSym(XK_period);  // greyed outside decimal
  typeAndSee(XK_a, "8A");
  keyboard.tapShifted(XK_F);
  typeAndSee(XK_c, "8AFC");
  clickWidget(window->findChild<QRadioButton*>(u("二进制")));
  ASSERT_TRUE(waitFor([&] { return !window->findChild<QPushButton*>(u("数字7"))->isEnabled(); }));
  const QString binary = entry();
  keyboard.tapSym(XK_7);
  typeAndSee(XK_1, (binary.toStdString() + "1").c_str());
}

// A key that the calculator's own menu or box acts on is not also a keypad
// key: Return choosing 粘贴 pastes without adding, Return closing a box
// repeats nothing. Digits still act while a box shows.
TEST_P(KeypadWindow, ReturnChoosingAMenuItemIsNotEquals) {
  QGuiApplication::clipboard()->setText(QStringLiteral("12.5"));
  typeAndSee(XK_KP_7, "7");
  typeAndSee(XK_KP_Add, "0");
  typeAndSee(XK_KP_7, "7");
  QMenu* edit = openMenu("编辑");
  keyboard.tapSym(XK_Down);
  keyboard.tapSym(XK_Down);
  ASSERT_TRUE(waitFor([&] {
    return edit->activeAction() != nullptr && edit->activeAction()->objectName() == u("粘贴");
  }));
  keyboard.tapSym(XK_Return);
  EXPECT_TRUE(waitFor([&] { return entry() == u("12.5"); })) << entry().toStdString();
  QTest::qWait(600);  // three ticks' time: a counted Return would add now
  EXPECT_EQ(entry(), u("12.5"));
  EXPECT_EQ(operand(), u("7"));
  typeAndSee(XK_KP_Enter, "19.5");
}

TEST_P(KeypadWindow, ReturnClosingTheAboutBoxRepeatsNothing) {
  watchdog.stop();
  typeAndSee(XK_KP_7, "7");
  typeAndSee(XK_KP_Add, "0");
  typeAndSee(XK_KP_7, "7");
  typeAndSee(XK_KP_Enter, "14");
  QMenu* help = openMenu("帮助");
  keyboard.tapSym(XK_Down);
  ASSERT_TRUE(waitFor([&] { return help->activeAction() != nullptr; }));
  bool closedByReturn = false;
  QTimer inBox;  // runs inside the box's own loop
  inBox.setInterval(50);
  QObject::connect(&inBox, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || QApplication::focusWindow() != box->windowHandle())
      return;
    inBox.stop();
    keyboard.tapSym(XK_KP_2);  // not the box's: acts
    EXPECT_TRUE(waitFor([&] { return entry() == u("2"); })) << entry().toStdString();
    keyboard.tapSym(XK_Return);
    closedByReturn = waitFor([] { return QApplication::activeModalWidget() == nullptr; });
    if (!closedByReturn)
      box->close();
  });
  inBox.start();
  keyboard.tapSym(XK_Return);  // chooses 关于; the box's loop runs in here
  EXPECT_TRUE(waitFor([&] { return closedByReturn; }));
  QTest::qWait(600);
  EXPECT_EQ(entry(), u("2"));  // a counted Return would have given 7 + 2 = 9
  EXPECT_EQ(operand(), u("7"));
}

// A refused prompt's box: Return closes it and is not also "=".
TEST_P(KeypadWindow, ReturnClosingAMessageBoxIsNotEquals) {
  watchdog.stop();
  typeAndSee(XK_KP_2, "2");
  typeAndSee(XK_KP_Add, "0");
  typeAndSee(XK_KP_3, "3");
  engine.refusePhrases = true;
  window->setPromptsChecked(true);
  int boxes = 0;
  QTimer inBox;
  inBox.setInterval(50);
  QObject::connect(&inBox, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || QApplication::focusWindow() != box->windowHandle())
      return;
    if (++boxes == 1)
      keyboard.tapSym(XK_Return);
    else
      box->close();  // a second box: Return was counted, and "=" refused too
  });
  inBox.start();
  clickWidget(window->findChild<QPushButton*>(u("数字4")));
  EXPECT_TRUE(waitFor([&] { return entry() == u("34"); })) << entry().toStdString();
  QTest::qWait(600);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(entry(), u("34"));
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

// The voice window, open in dialog mode, blocks the main window. What is
// typed into its field is the field's; the keypad goes on acting for keys
// typed into other programs (where they count).
TEST_P(KeypadWindow, KeysTypedIntoTheVoiceWindowAreItsOwn) {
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
    auto* list = voice->findChild<QComboBox*>(u("组合框1"));
    keyboard.tapSym(XK_KP_3);
    keyboard.tapSym(XK_KP_Decimal);
    keyboard.tapSym(XK_KP_5);
    keyboard.tapSym(XK_BackSpace);
    typed = waitFor([&] { return list->currentText().endsWith(u("3.")); });
    if (polling->systemWide()) {
      testing::OtherProgramWindow editor;
      EXPECT_TRUE(editor.ok() && editor.takeFocus());
      // As a person's hand would, the key comes once the calculator knows
      // its window has lost the keyboard.
      EXPECT_TRUE(waitFor([] { return QApplication::activeWindow() == nullptr; }));
      keyboard.tapSym(XK_KP_4);
      EXPECT_TRUE(waitFor([&] { return entry() == u("4"); })) << entry().toStdString();
    } else {
      QTest::qWait(600);  // three ticks' time
    }
    voice->close();
  });
  lookForIt.start();
  window->openVoiceWindowModal();
  EXPECT_TRUE(typed);
  EXPECT_EQ(entry(), polling->systemWide() ? u("4") : u("0"));
}

INSTANTIATE_TEST_SUITE_P(Sources, KeypadWindow,
                         ::testing::Values(Source::Best, Source::WindowsOnly),
                         [](const auto& param) {
                           return param.param == Source::Best ? "DesktopWide" : "WindowsOnly";
                         });

// Through the desktop's key state only: on an X11 display the windows' own
// key events reach a deeply nested wait seconds late, so the keys would
// seem held long after they were let go.
class KeypadNesting : public KeypadWindow {};

// Held together, keypad 1 and 2 each add their digit and Backspace then
// waits handling events; the tick due in that wait runs inside it and does
// the same one level deeper, and so on while the keys are held. Once they
// are let go, each waiting backspace drops one character on its way out:
// "12" per level in, one character per level out, so the digits alternate.
TEST_P(KeypadNesting, HeldOneTwoAndBackspaceNestTicksAtEveryDepth) {
  const int held[] = {keyboard.keycodeOf(XK_KP_1), keyboard.keycodeOf(XK_KP_2),
                      keyboard.keycodeOf(XK_BackSpace)};
  for (int kc : held)
    keyboard.press(kc);
  // The release has to come from inside the nested waits: the waiting ticks
  // return only once the keys are up.
  QTimer::singleShot(2000, [&] {
    for (int kc : held)
      keyboard.release(kc);
  });
  QTest::qWait(2100);
  ASSERT_TRUE(waitFor([&] { return polling->resting(); })) << entry().toStdString();
  const std::string typed = entry().toStdString();
  EXPECT_TRUE(std::regex_match(typed, std::regex("1(21)*2?"))) << typed;
  // About ten levels in two seconds; a lost nested tick stops at two.
  EXPECT_GE(typed.size(), 5u) << typed;
  EXPECT_LE(typed.size(), 12u) << typed;
}

// A refused prompt's message box waits as backspace does: the tick due while
// it is open runs inside it, where keypad 1 shows a box of its own before it
// appends, and so on while the key is held. Each box, once closed, lets its
// "1" be appended.
TEST_P(KeypadNesting, HeldKeypadOneNestsTicksInRefusedPromptsBoxes) {
  watchdog.stop();
  engine.refusePhrases = true;
  window->setPromptsChecked(true);
  const int kp1 = keyboard.keycodeOf(XK_KP_1);
  bool released = false;
  QTimer closer;  // fires inside the innermost box, closing one at a time
  closer.setInterval(50);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        box != nullptr && released)
      box->close();
  });
  closer.start();
  keyboard.press(kp1);
  QTimer::singleShot(1000, [&] {
    keyboard.release(kp1);
    released = true;
  });
  QTest::qWait(1100);
  ASSERT_TRUE(waitFor([&] {
    return polling->resting() && QApplication::activeModalWidget() == nullptr;
  })) << entry().toStdString();
  const std::string typed = entry().toStdString();
  EXPECT_EQ(typed, std::string(typed.size(), '1'));
  // About five levels in one second; a lost nested tick stops at two.
  EXPECT_GE(typed.size(), 3u) << typed;
  EXPECT_EQ(engine.refused.size(), typed.size());
}

INSTANTIATE_TEST_SUITE_P(Sources, KeypadNesting, ::testing::Values(Source::Best),
                         [](const auto&) { return "DesktopWide"; });

// Keypad keys typed into another program's window still reach the
// calculator; with only its own windows' events they cannot. The main
// keyboard's never do.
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

  testing::OtherProgramWindow editor;
  ASSERT_TRUE(editor.ok());
  ASSERT_TRUE(editor.takeFocus());

  auto* entry = window.findChild<DisplayLine*>(u("编辑框1"));
  keyboard.tapSym(XK_KP_4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return entry->text() == u("4"); }, 5000));
  keyboard.tapSym(XK_1);  // the main row's keys are that program's alone
  keyboard.tapSym(XK_KP_2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return entry->text() == u("42"); }, 5000));
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Without a display every test skips; listing the tests (at build time)
  // needs none and must not touch whatever display the builder has. The
  // tests run on X11 unless their runner chose Wayland, under a compositor
  // of its own.
  std::unique_ptr<QApplication> app;
  if (!::testing::GTEST_FLAG(list_tests)) {
    if (qgetenv("QT_QPA_PLATFORM") == "wayland") {
      app = std::make_unique<QApplication>(argc, argv);
    } else if (Display* probe = XOpenDisplay(nullptr)) {
      XCloseDisplay(probe);
      qputenv("QT_QPA_PLATFORM", "xcb");
      app = std::make_unique<QApplication>(argc, argv);
    }
  }
  return RUN_ALL_TESTS();
}
