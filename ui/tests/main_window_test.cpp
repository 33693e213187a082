// The Qt shell's wiring, on real windows of a real X display: the windows
// against the layout table, every click to its operation, the radio marks,
// the menus, Escape, the voice window's life cycle, the clipboard, the about
// box and the waits. Qt's own events drive the widgets (QTest); the real
// binary under real X input is tested in shell_e2e_test.cpp.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "core/gbk.h"
#include "core/phrases.h"
#include "gui_test_support.h"
#include "speech/fake/fake_speech_engine.h"
#include "ui/layout/layout_table.h"
#include "ui/qt/display_line.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_event_loop.h"
#include "ui/qt/voice_window.h"

namespace vantrel {
namespace {

using layout::Binding;
using layout::Control;
using layout::ControlKind;
using testing::findNamed;
using testing::ModalWatchdog;
using testing::utf8;

// The fake engine, plus what the voice window looked like when the engine
// was asked for its voices and for a voice.
class ObservingEngine final : public SpeechEngine {
 public:
  explicit ObservingEngine(std::vector<Text> voices) : fake(std::move(voices)) {}
  FakeSpeechEngine fake;
  std::vector<bool> voiceWindowShownWhenListed;
  std::vector<bool> voiceListExistedWhenSelected;

  void open() override { fake.open(); }
  void close() override { fake.close(); }
  bool isOpen() const override { return fake.isOpen(); }
  bool speak(const Text& phrase) override { return fake.speak(phrase); }
  std::vector<Text> listVoices() override {
    voiceWindowShownWhenListed.push_back(voiceWindow() != nullptr && voiceWindow()->isVisible());
    return fake.listVoices();
  }
  bool selectVoice(const Text& name) override {
    voiceListExistedWhenSelected.push_back(voiceWindow() != nullptr &&
                                           findNamed<QComboBox>(voiceWindow(), "组合框1"));
    return fake.selectVoice(name);
  }

  static QWidget* voiceWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<VoiceWindow*>(w) != nullptr)
        return w;
    }
    return nullptr;
  }
};

const Text kVoiceA = "Alpha";
const Text kVoiceChinese = utf8ToGbk("普通话 Chinese");
const Text kVoiceC = "Gamma";

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.open();
    window = std::make_unique<MainWindow>(engine, loop, clipboard, [this] { ++exitRequests; });
    window->setKeypadTick([this] { ++ticks; });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override {
    window.reset();
    EXPECT_EQ(watchdog.unusedHandlers(), 0u) << "an expected modal window never appeared";
  }

  template <typename T = QWidget>
  T* control(std::string_view name) {
    T* w = findNamed<T>(window.get(), name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void setState(Text entry, Text operand = "0", int32_t pendingOp = -1) {
    CalcState s;
    s.entry = std::move(entry);
    s.operand = std::move(operand);
    s.pendingOp = pendingOp;
    window->calculator().setState(s);
  }
  DisplayLine* entryLine() { return control<DisplayLine>("编辑框1"); }
  void click(std::string_view name) { QTest::mouseClick(control(name), Qt::LeftButton); }
  QAction* menuItem(std::string_view text) {
    return window->menuBar()->findChild<QAction*>(utf8(text));
  }
  const Text& lastSpoken() const {
    static const Text none;
    return engine.fake.spoken.empty() ? none : engine.fake.spoken.back();
  }

  ModalWatchdog watchdog;
  ObservingEngine engine{{kVoiceA, kVoiceChinese, kVoiceC}};
  QtEventLoop loop;
  QtClipboard clipboard;
  std::unique_ptr<MainWindow> window;
  int exitRequests = 0;
  int ticks = 0;
};

TEST_F(ShellTest, ControlsSitWhereTheLayoutTablePutsThemWithTheirTextsFontsAndStartStates) {
  const layout::WindowLayout& table = layout::mainWindowLayout();
  for (const Control& row : table.controls) {
    SCOPED_TRACE(std::string(row.name));
    QWidget* w = findNamed<QWidget>(window.get(), row.name);
    if (row.hiddenHolder || row.kind == ControlKind::Timer) {
      // The core holds these values; nothing of them is ever on screen.
      EXPECT_TRUE(w == nullptr || !w->isVisible());
      continue;
    }
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(row.x, row.y, row.width, row.height));
    EXPECT_EQ(w->parentWidget()->objectName(),
              row.parent.empty() ? QStringLiteral("client") : utf8(row.parent));
    EXPECT_EQ(w->isEnabled(), row.enabled);
    EXPECT_TRUE(w->isVisible());
    if (row.fontHeight > 0) {
      EXPECT_EQ(w->font().pixelSize(), row.fontHeight);
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      EXPECT_EQ(b->text(), utf8(row.text));
    }
    if (auto* r = qobject_cast<QRadioButton*>(w)) {
      EXPECT_EQ(r->isChecked(), row.checked);
    }
    if (auto* e = qobject_cast<DisplayLine*>(w)) {
      EXPECT_EQ(e->text(), utf8(row.text));
      EXPECT_EQ(e->alignment(), row.align == layout::Align::Right ? Qt::AlignRight : Qt::AlignLeft);
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
      EXPECT_EQ(g->title(), utf8(row.text));
    }
    // Nothing visible pokes out of the client area but 分组框1's top edge.
    const QRect inClient(w->mapTo(window->centralWidget(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(QRect(0, -3, table.clientWidth, table.clientHeight + 3).contains(inClient));
  }

  // The client area below the menu bar, fixed: no resizing, no maximising.
  EXPECT_EQ(window->centralWidget()->size(), QSize(table.clientWidth, table.clientHeight));
  EXPECT_EQ(window->centralWidget()->y(), window->menuBar()->height());
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Vantrel"));
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(window->windowIcon().isNull());

  auto* timer = window->findChild<QTimer*>(utf8("时钟1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 200);
  EXPECT_TRUE(timer->isActive());
}

// Each key button's click runs its own operation, which speaks its own
// phrase while prompts are on; the letters are clicked once hexadecimal has
// enabled them.
TEST_F(ShellTest, EveryKeyClickReachesItsOperation) {
  window->setPromptsChecked(true);
  auto expectedPhrase = [](Key key) -> Text {
    if (auto digit = digitOfKey(key))
      return Text(1, *digit);
    switch (key) {
      case Key::Point:
        return Text(phrases::kPoint);
      case Key::Backspace:
        return Text(phrases::kBackspace);
      case Key::Clear:
        return Text(phrases::kClear);
      case Key::Add:
        return Text(phrases::kAdd);
      case Key::Subtract:
        return Text(phrases::kSubtract);
      case Key::Multiply:
        return Text(phrases::kMultiply);
      case Key::Divide:
        return Text(phrases::kDivide);
      default:
        return Text(phrases::kEquals);  // followed by the result
    }
  };
  auto clickKeys = [&](bool letters) {
    for (const Control& row : layout::mainWindowLayout().controls) {
      if (row.binding != Binding::Key || (digitOfKey(*row.key) >= 'A') != letters)
        continue;
      SCOPED_TRACE(std::string(row.name));
      click(row.name);
      EXPECT_EQ(lastSpoken().substr(0, expectedPhrase(*row.key).size()), expectedPhrase(*row.key));
    }
  };
  clickKeys(false);
  click("十六进制");
  EXPECT_EQ(lastSpoken(), Text(phrases::kDecToHex));
  clickKeys(true);
  EXPECT_EQ(window->calculator().state().entry, "ADBECF");  // the table's order
  EXPECT_EQ(entryLine()->text(), QStringLiteral("ADBECF"));
  EXPECT_TRUE(engine.fake.refused.empty());
}

TEST_F(ShellTest, RadioClickMovesTheMarkFirstWhileAWriteChangesOneButtonOnly) {
  auto marks = [this] {
    std::string m;
    for (const char* name : {"二进制", "八进制", "十进制", "十六进制"})
      m += control<QRadioButton>(name)->isChecked() ? '1' : '0';
    return m;
  };
  setState("255");
  click("十六进制");
  EXPECT_EQ(marks(), "0001");
  EXPECT_EQ(entryLine()->text(), QStringLiteral("FF"));
  EXPECT_TRUE(control("字母A")->isEnabled());
  EXPECT_FALSE(control("小数点")->isEnabled());

  window->setRadioChecked(Radix::Decimal, true);
  EXPECT_EQ(marks(), "0011");
  window->setRadioChecked(Radix::Hexadecimal, false);
  EXPECT_EQ(marks(), "0010");
  // The buttons still clear each other when the user clicks.
  click("八进制");
  EXPECT_EQ(marks(), "0100");
}

// An entry with a point refuses the switch: the caption shows why for two
// seconds while events go on, and the mark goes back to 十进制 alone.
TEST_F(ShellTest, RefusedSwitchShowsTheCaptionDuringTheWaitAndRestoresTheMark) {
  setState("1.5");
  QString captionDuringWait;
  QTimer::singleShot(300, [&] { captionDuringWait = window->windowTitle(); });
  click("二进制");
  EXPECT_EQ(captionDuringWait, QStringLiteral("存在小数点"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Vantrel"));
  EXPECT_TRUE(control<QRadioButton>("十进制")->isChecked());
  EXPECT_FALSE(control<QRadioButton>("二进制")->isChecked());
  EXPECT_EQ(entryLine()->text(), QStringLiteral("1.5"));
}

// For the keyboard the radix group is one Tab stop, the checked radix, and
// the arrow keys are clicks on the next or previous radix (wrapping): a
// switch spoken as a click's, or refused as a click's, the focus following
// the check.
TEST_F(ShellTest, ArrowKeysSwitchTheRadixAsClicksAndTabStopsAtTheCheckedOne) {
  window->setPromptsChecked(true);
  const char* const names[] = {"二进制", "八进制", "十进制", "十六进制"};
  auto tabStops = [&] {
    std::string m;
    for (const char* name : names)
      m += (control<QRadioButton>(name)->focusPolicy() & Qt::TabFocus) ? '1' : '0';
    return m;
  };
  EXPECT_EQ(tabStops(), "0010");

  setState("255");
  control<QRadioButton>("十进制")->setFocus();
  QTest::keyClick(control("十进制"), Qt::Key_Right);
  EXPECT_TRUE(control<QRadioButton>("十六进制")->isChecked());
  EXPECT_EQ(entryLine()->text(), QStringLiteral("FF"));
  EXPECT_EQ(lastSpoken(), Text(phrases::kDecToHex));
  EXPECT_EQ(window->focusWidget(), control("十六进制"));
  EXPECT_EQ(tabStops(), "0001");

  QTest::keyClick(control("十六进制"), Qt::Key_Down);  // wraps to 二进制
  EXPECT_TRUE(control<QRadioButton>("二进制")->isChecked());
  EXPECT_EQ(entryLine()->text(), QStringLiteral("11111111"));
  QTest::keyClick(control("二进制"), Qt::Key_Up);  // and back
  EXPECT_TRUE(control<QRadioButton>("十六进制")->isChecked());
  EXPECT_EQ(entryLine()->text(), QStringLiteral("FF"));
  QTest::keyClick(control("十六进制"), Qt::Key_Left);
  QTest::keyClick(control("十进制"), Qt::Key_Left);  // to 八进制, through 十进制
  EXPECT_TRUE(control<QRadioButton>("八进制")->isChecked());
  EXPECT_EQ(tabStops(), "0100");
}

TEST_F(ShellTest, ArrowKeyToARefusedRadixLeavesCheckAndFocusOnDecimal) {
  setState("1.5");
  control<QRadioButton>("十进制")->setFocus();
  QTest::keyClick(control("十进制"), Qt::Key_Right);  // waits the refusal's two seconds
  EXPECT_TRUE(control<QRadioButton>("十进制")->isChecked());
  EXPECT_FALSE(control<QRadioButton>("十六进制")->isChecked());
  EXPECT_EQ(window->focusWidget(), control("十进制"));
  EXPECT_EQ(entryLine()->text(), QStringLiteral("1.5"));
  EXPECT_TRUE(engine.fake.spoken.empty());
}

TEST_F(ShellTest, MenusAreTheTableWithItsStartStatesAndNoShortcutsOrAccessKeys) {
  const QList<QAction*> bar = window->menuBar()->actions();
  const auto titles = layout::menuBarTitles();
  ASSERT_EQ(bar.size(), static_cast<qsizetype>(titles.size()));
  size_t items = 0;
  for (qsizetype i = 0; i < bar.size(); ++i) {
    EXPECT_EQ(bar[i]->text(), utf8(titles[static_cast<size_t>(i)]));
    for (QAction* a : bar[i]->menu()->actions()) {
      ASSERT_LT(items, layout::menuItems().size());
      const layout::MenuItem& row = layout::menuItems()[items++];
      SCOPED_TRACE(std::string(row.text));
      EXPECT_EQ(row.menu, titles[static_cast<size_t>(i)]);
      EXPECT_EQ(a->isSeparator(), row.separator);
      EXPECT_EQ(a->text(), utf8(row.text));
      EXPECT_EQ(a->isCheckable(), row.checkable);
      EXPECT_EQ(a->isChecked(), row.checked);
      EXPECT_EQ(a->isEnabled(), row.enabled);
      EXPECT_TRUE(a->shortcut().isEmpty());
      EXPECT_FALSE(a->text().contains(QLatin1Char('&')));
    }
  }
  EXPECT_EQ(items, layout::menuItems().size());
  EXPECT_FALSE(window->promptsOn());
}

// Switching prompts on opens the voice window in dialog mode: filled before
// it shows, none of its items chosen, Escape ignored, timer ticks going on,
// and the choice applied while its combo box still exists. Switching off
// opens nothing.
TEST_F(ShellTest, VoiceWindowLifeCycle) {
  bool seen = false;
  watchdog.expect([&](QWidget* w) {
    seen = true;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("选择语音库"));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->windowFlags() & Qt::WindowType_Mask, Qt::Tool);  // no taskbar entry
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(w->size(), QSize(240, 20));
    EXPECT_TRUE(window->promptsOn());  // set before the window opened
    auto* list = findNamed<QComboBox>(w, "组合框1");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isEditable());
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(1), QStringLiteral("普通话 Chinese"));
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->currentText(), QString());

    const int ticksBefore = ticks;
    QTest::keyClick(list, Qt::Key_Escape);
    QTest::qWait(700);
    EXPECT_TRUE(w->isVisible()) << "Escape must not close the voice window";
    EXPECT_GE(ticks - ticksBefore, 2) << "时钟1 stopped under the voice window";

    list->setCurrentIndex(2);
    w->close();
  });
  menuItem("语音提示")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(window->promptsOn());
  EXPECT_EQ(engine.voiceWindowShownWhenListed, std::vector<bool>{false});
  EXPECT_EQ(engine.voiceListExistedWhenSelected, std::vector<bool>{true});
  EXPECT_EQ(engine.fake.currentVoice, 2u);
  EXPECT_EQ(ObservingEngine::voiceWindow(), nullptr) << "the voice window outlived its closing";

  menuItem("语音提示")->trigger();  // off: no window (the watchdog fails one)
  EXPECT_FALSE(window->promptsOn());
  EXPECT_EQ(engine.fake.currentVoice, 2u);
}

// A refused prompt shows the failure box; the timer ticks under it.
TEST_F(ShellTest, FailureBoxOfARefusedPromptKeepsTheTimerTicking) {
  engine.fake.refusePhrases = true;
  window->setPromptsChecked(true);
  watchdog.expect([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("信息："));
    EXPECT_EQ(box->text(), QStringLiteral("发音失败，请确认语音库配置是否正确"));
    const int ticksBefore = ticks;
    QTest::qWait(700);
    EXPECT_GE(ticks - ticksBefore, 2);
    box->button(QMessageBox::Ok)->click();
  });
  click("清空");
}

TEST_F(ShellTest, EscapeClosesTheMainWindowFromAnyControl) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  control("数字7")->setFocus();
  QTest::keyClick(control("数字7"), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ShellTest, AboutBoxAndExitItem) {
  watchdog.expect([](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("岚舟by:kelvor"));
    EXPECT_EQ(box->text(), QStringLiteral("没有关于，别打我"));
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    box->button(QMessageBox::Ok)->click();
  });
  menuItem("关于")->trigger();
  EXPECT_EQ(exitRequests, 0);
  menuItem("退出")->trigger();
  EXPECT_EQ(exitRequests, 1);
}

// Copy and paste exchange plain Unicode text; the entry holds GBK.
TEST_F(ShellTest, CopyPutsTheEntryOnTheClipboardAsUnicode) {
  setState(utf8ToGbk("１２．５"));
  menuItem("复制")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("１２．５"));
}

TEST_F(ShellTest, PasteTakesTheClipboardTextUnvalidated) {
  struct Case {
    const char* what;
    std::function<void(QClipboard*)> put;
    Text entry;
  };
  const std::vector<Case> cases = {
      {"full-width digits", [](QClipboard* c) { c->setText(QStringLiteral("１２．５")); },
       utf8ToGbk("１２．５")},
      {"letters and a line break", [](QClipboard* c) { c->setText(QStringLiteral("abc\n1.2.3")); },
       "abc\n1.2.3"},
      {"no GBK form", [](QClipboard* c) { c->setText(QString::fromUtf8("x\xF0\x9F\x98\x80")); },
       "x?"},
      {"zero byte ends the text",
       [](QClipboard* c) { c->setText(QStringLiteral("12") + QChar(0) + QStringLiteral("34")); },
       "12"},
      {"a picture and no text",
       [](QClipboard* c) {
         auto* data = new QMimeData;
         data->setImageData(QImage(4, 4, QImage::Format_RGB32));
         c->setMimeData(data);
       },
       ""},
      {"empty clipboard", [](QClipboard* c) { c->clear(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setState("7", "3", 0);
    c.put(QGuiApplication::clipboard());
    menuItem("粘贴")->trigger();
    EXPECT_EQ(window->calculator().state().entry, c.entry);
    EXPECT_EQ(entryLine()->text(), QString::fromStdString(gbkToUtf8(c.entry)));
    EXPECT_EQ(window->calculator().state().operand, "3");
    EXPECT_EQ(window->calculator().state().pendingOp, 0);
  }
}

// Half a character (after a backspace) shows as a replacement mark; the
// state keeps its bytes.
TEST_F(ShellTest, TextThatIsNotValidGbkIsShownWithAReplacementButKeptByteForByte) {
  setState("\xD6\xD0\xB0");  // 中 and half of another
  EXPECT_EQ(entryLine()->text(), QStringLiteral("中") + QChar(0xFFFD));
  EXPECT_EQ(window->calculator().state().entry, "\xD6\xD0\xB0");
}

// A read-only, borderless line edit with the font, palette and size of line
// and the text given, as the display lines were before.
std::unique_ptr<QLineEdit> lineEditLike(const DisplayLine& line, const QString& text) {
  auto edit = std::make_unique<QLineEdit>();
  edit->setReadOnly(true);
  edit->setFrame(false);
  edit->setAlignment(line.alignment() | Qt::AlignVCenter);
  edit->setFont(line.font());
  edit->setPalette(line.palette());
  edit->setFixedSize(line.size());
  edit->setText(text);
  return edit;
}

QImage look(QWidget& w) {
  return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The display lines draw their texts on the pixels a line edit uses, fresh
// from the empty text as the operator line is: short texts right- and
// left-aligned, and longer ones, whose end shows.
TEST_F(ShellTest, DisplayLinesLookLikeTheLineEditsTheyReplace) {
  const QString texts[] = {QStringLiteral("0"),
                           QStringLiteral("-12345.678"),
                           QStringLiteral("存在小数点"),
                           QStringLiteral("×"),
                           QString(),
                           QString(58, u'7') + QStringLiteral("98")};
  for (const char* name : {"编辑框1", "编辑框2", "编辑框4"}) {
    auto* line = control<DisplayLine>(name);
    for (const QString& text : texts) {
      SCOPED_TRACE(std::string(name) + " " + text.left(20).toStdString());
      line->setText(text);
      EXPECT_EQ(look(*line), look(*lineEditLike(*line, text)));
    }
  }
}

// Home shows the start of a long entry and End its end again, as in a line
// edit given the same keys; Escape still reaches the window.
TEST_F(ShellTest, HomeAndEndLookThroughALongEntry) {
  // Under 64 characters: the line lays out all of them, as the line edit does.
  const QString text = QStringLiteral("ABC") + QString(56, u'7') + QStringLiteral("98");
  setState(text.toStdString());
  DisplayLine* line = entryLine();
  const QImage atEnd = look(*line);
  auto edit = lineEditLike(*line, text);
  for (Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
    SCOPED_TRACE(key);
    QTest::keyClick(line, key);
    QTest::keyClick(edit.get(), key);
    EXPECT_EQ(look(*line), look(*edit));
  }
  EXPECT_EQ(look(*line), atEnd);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  line->setFocus();
  QTest::keyClick(line, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

class EventLoopTest : public ::testing::Test {
 protected:
  ModalWatchdog watchdog;
  QtEventLoop loop;
};

TEST_F(EventLoopTest, WaitHandlesEventsAsTheyArriveWhilePauseHandlesThemAfterwards) {
  bool ran = false;
  QTimer::singleShot(20, [&] { ran = true; });
  loop.waitHandlingEvents(150);
  EXPECT_TRUE(ran);

  ran = false;
  QTimer::singleShot(20, [&] { ran = true; });
  loop.pauseBlocking(150);
  EXPECT_FALSE(ran);
  loop.handlePendingEvents();
  EXPECT_TRUE(ran);
}

TEST_F(EventLoopTest, WaitLastsItsTimeAndZeroOrLessReturnsAtOnce) {
  QElapsedTimer clock;
  clock.start();
  loop.waitHandlingEvents(300);
  EXPECT_GE(clock.elapsed(), 300);
  clock.restart();
  loop.waitHandlingEvents(0);
  loop.waitHandlingEvents(-5);
  EXPECT_LT(clock.elapsed(), 300);
}

// The last window closed during a wait: the wait runs to its end, the
// handler goes on, and only then does the main loop end.
TEST_F(EventLoopTest, QuitDuringAWaitStaysPendingUntilTheHandlerHasReturned) {
  QElapsedTimer clock;
  clock.start();
  qint64 waitEnded = -1;
  bool handlerFinished = false;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(50, [] { QCoreApplication::quit(); });
    loop.waitHandlingEvents(400);
    waitEnded = clock.elapsed();
    handlerFinished = true;
  });
  QCoreApplication::exec();
  EXPECT_TRUE(handlerFinished);
  EXPECT_GE(waitEnded, 400);
}

TEST_F(EventLoopTest, MessageBoxWithoutATitleBearsTheDefaultOne) {
  watchdog.expect([](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("信息："));
    EXPECT_EQ(box->text(), QStringLiteral("你好"));
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(loop.showMessageBox(utf8ToGbk("你好"), kInformationBox, std::nullopt), 0);
}

}  // namespace
}  // namespace vantrel
