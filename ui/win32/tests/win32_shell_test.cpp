// The Win32 shell's pieces in the test process itself: the message-queue
// waits, the clipboard, and the main window's view operations. Under the
// cross build these run in Wine.

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "core/phrases.h"
#include "speech/fake/fake_speech_engine.h"
#include "ui/win32/main_window.h"
#include "ui/win32/win32_clipboard.h"
#include "ui/win32/win32_event_loop.h"

namespace vantrel::win32 {
namespace {

// A message-only window that records the messages it is handed.
class Recorder {
 public:
  Recorder() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Recorder::proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VantrelTestRecorder";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             wc.hInstance, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Recorder() { DestroyWindow(window); }
  void post(UINT message) { PostMessageA(window, message, 0, 0); }

  HWND window;
  std::vector<UINT> seen;

 private:
  static LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Recorder*>(GetWindowLongPtrA(w, GWLP_USERDATA));
    if (self != nullptr && m >= WM_APP)
      self->seen.push_back(m);
    return DefWindowProcA(w, m, wp, lp);
  }
};

// Takes the quit message out of the queue, if one is there.
bool takeQuit() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

TEST(Win32EventLoop, PauseHandlesNothingWaitAndPendingHandleAll) {
  Win32EventLoop loop;
  Recorder r;
  r.post(WM_APP + 1);
  loop.pauseBlocking(30);
  EXPECT_TRUE(r.seen.empty());
  loop.handlePendingEvents();
  EXPECT_EQ(r.seen, (std::vector<UINT>{WM_APP + 1}));
  r.post(WM_APP + 2);
  r.post(WM_APP + 3);
  loop.waitHandlingEvents(30);
  EXPECT_EQ(r.seen, (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_APP + 3}));
}

TEST(Win32EventLoop, QuitStaysQueuedThroughWaits) {
  Win32EventLoop loop;
  Recorder r;
  PostQuitMessage(0);
  loop.waitHandlingEvents(30);
  r.post(WM_APP + 4);
  loop.handlePendingEvents();
  // Posted messages go first; the quit message waits for the main loop.
  EXPECT_EQ(r.seen, (std::vector<UINT>{WM_APP + 4}));
  EXPECT_TRUE(takeQuit());
  EXPECT_FALSE(takeQuit());
}

TEST(Win32EventLoop, RunReturnsTheQuitCode) {
  Win32EventLoop loop;
  PostQuitMessage(3);
  EXPECT_EQ(loop.run(), 3);
}

TEST(Win32Clipboard, RoundTripsGbkTextAsItIs) {
  Win32Clipboard clipboard;
  const Text fullWidth = "\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5";  // １２．５
  for (const Text& t : {Text("0"), fullWidth, Text("a b\r\n.."), Text()}) {
    ASSERT_TRUE(clipboard.writeClipboardText(t));
    EXPECT_EQ(clipboard.readClipboardText(), t);
  }
}

TEST(Win32Clipboard, NoTextReadsAsEmpty) {
  Win32Clipboard clipboard;
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(clipboard.readClipboardText(), "");
}

struct NoKeys final : KeyStateSource {
  uint16_t asyncKeyState(int) override { return 0; }
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window.create()); }

  Text textOf(const char* name) {
    char buffer[256] = {};
    GetWindowTextA(window.control(name), buffer, sizeof buffer);
    return buffer;
  }
  bool checked(const char* name) {
    return SendMessageA(window.control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  Win32EventLoop loop;
  FakeSpeechEngine engine;
  NoKeys keys;
  Win32Clipboard clipboard;
  MainWindow window{loop, engine, keys, clipboard, [] {}};
};

TEST_F(MainWindowTest, StartsAsTheLayoutSays) {
  EXPECT_EQ(textOf("编辑框1"), "0");
  EXPECT_EQ(textOf("编辑框2"), "0");
  EXPECT_EQ(textOf("编辑框4"), "");
  EXPECT_EQ(textOf("除号"), Text(phrases::kDivisionSign));
  EXPECT_TRUE(checked("十进制"));
  EXPECT_FALSE(IsWindowEnabled(window.control("字母A")));
  EXPECT_FALSE(window.promptsOn());
  // Hidden holders are not windows: their values live in the calculator.
  EXPECT_EQ(window.control("编辑框3"), nullptr);
  RECT r;
  GetWindowRect(window.handle(), &r);
  EXPECT_EQ(r.right - r.left, 276);
  EXPECT_EQ(r.bottom - r.top, 323);
  EXPECT_EQ(GetWindowLongA(window.handle(), GWL_STYLE) & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
}

TEST_F(MainWindowTest, ViewOperationsShowAtOnce) {
  window.showEntry("\xA3\xB1");  // １
  window.showOperand("12");
  window.showOpMark(Text(phrases::kTimesSign));
  EXPECT_EQ(textOf("编辑框1"), "\xA3\xB1");
  EXPECT_EQ(textOf("编辑框2"), "12");
  EXPECT_EQ(textOf("编辑框4"), Text(phrases::kTimesSign));
  window.setKeyEnabled(Key::LetterA, true);
  window.setKeyEnabled(Key::Digit9, false);
  EXPECT_TRUE(IsWindowEnabled(window.control("字母A")));
  EXPECT_FALSE(IsWindowEnabled(window.control("数字9")));
  window.setCaption(Text(phrases::kPointRefused));
  char caption[64] = {};
  GetWindowTextA(window.handle(), caption, sizeof caption);
  EXPECT_EQ(Text(caption), Text(phrases::kPointRefused));
}

TEST_F(MainWindowTest, WritingOneRadioMarkLeavesTheOthers) {
  window.setRadioChecked(Radix::Hexadecimal, true);
  EXPECT_TRUE(checked("十六进制"));
  EXPECT_TRUE(checked("十进制"));
  window.setRadioChecked(Radix::Decimal, false);
  EXPECT_FALSE(checked("十进制"));
}

TEST_F(MainWindowTest, PromptSwitchIsTheMenuCheckMark) {
  window.setPromptsChecked(true);
  EXPECT_TRUE(window.promptsOn());
  window.setPromptsChecked(false);
  EXPECT_FALSE(window.promptsChecked());
}

TEST_F(MainWindowTest, ClickOnAKeyRunsItsOperation) {
  // BM_CLICK is what a mouse click on the button sends its parent.
  SendMessageA(window.control("数字7"), BM_CLICK, 0, 0);
  EXPECT_EQ(textOf("编辑框1"), "7");
  SendMessageA(window.control("十六进制"), BM_CLICK, 0, 0);
  EXPECT_EQ(textOf("编辑框1"), "7");
  EXPECT_FALSE(checked("十进制"));
  EXPECT_TRUE(IsWindowEnabled(window.control("字母A")));
}

}  // namespace
}  // namespace vantrel::win32
