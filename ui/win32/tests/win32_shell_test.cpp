// The Win32 shell's pieces in the test process itself: the message-queue
// waits, the clipboard, and the main window's view operations. Under the
// cross build these run in Wine.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/gbk_wide.h"
#include "core/phrases.h"
#include "speech/fake/fake_speech_engine.h"
#include "ui/win32/main_window.h"
#include "ui/win32/own_window_keys.h"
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

// What another program finds on the clipboard in format, "" for none.
template <typename Char>
std::basic_string<Char> clipboardText(UINT format) {
  std::basic_string<Char> text;
  if (!OpenClipboard(nullptr))
    return text;
  if (HANDLE data = GetClipboardData(format)) {
    text = static_cast<const Char*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// Places texts the way another program does: an empty clipboard, then each
// text in its format as it is.
void placeForeign(const std::optional<Text>& bytes, const std::wstring& wide) {
  const auto put = [](UINT format, const void* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + sizeof(wchar_t));
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    SetClipboardData(format, block);
  };
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  if (bytes)
    put(CF_TEXT, bytes->data(), bytes->size());
  put(CF_UNICODETEXT, wide.data(), wide.size() * sizeof(wchar_t));
  CloseClipboard();
}

TEST(Win32Clipboard, CopyPlacesTheBytesAndTheirUnicodeText) {
  Win32Clipboard clipboard;
  const Text fullWidth = "\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5";  // １２．５
  const Text halfCharacter = "1\xA3";                         // backspace's leftover
  for (const Text& t : {Text("0"), fullWidth, halfCharacter, Text("a b\r\n.."), Text()}) {
    ASSERT_TRUE(clipboard.writeClipboardText(t));
    EXPECT_EQ(clipboardText<char>(CF_TEXT), t);
    EXPECT_EQ(clipboardText<wchar_t>(CF_UNICODETEXT), gbkToWide(t));
    EXPECT_EQ(clipboard.readClipboardText(), t);
  }
}

TEST(Win32Clipboard, PasteTakesTheUnicodeTextFirst) {
  Win32Clipboard clipboard;
  // A program on a code page without Chinese: its CF_TEXT has lost the
  // characters, its CF_UNICODETEXT has them.
  placeForeign("??", L"\u4E2D\u6587");
  EXPECT_EQ(clipboard.readClipboardText(), "\xD6\xD0\xCE\xC4");  // 中文 in GBK
  // Unicode text alone.
  placeForeign(std::nullopt, L"\uFF11.5");
  EXPECT_EQ(clipboard.readClipboardText(), "\xA3\xB1.5");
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

  static Text textOf(HWND w) {
    wchar_t buffer[256] = {};
    GetWindowTextW(w, buffer, 256);
    return wideToGbk(buffer);
  }
  Text textOf(const char* name) { return textOf(window.control(name)); }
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
  EXPECT_EQ(textOf(window.handle()), Text(phrases::kPointRefused));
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

// Width x height of a window or of an icon's picture, with its colour depth.
std::string sizeOf(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}
std::string shapeOf(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info))
    return "none";
  BITMAP colour{};
  GetObjectW(info.hbmColor, sizeof colour, &colour);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return std::to_string(colour.bmWidth) + "x" + std::to_string(colour.bmHeight) + "x" +
         std::to_string(colour.bmBitsPixel);
}

TEST_F(MainWindowTest, FollowsItsMonitorsDpi) {
  HWND w = window.handle();
  const auto icon = [w](WPARAM which) {
    return shapeOf(reinterpret_cast<HICON>(SendMessageW(w, WM_GETICON, which, 0)));
  };
  const auto fontHeight = [](HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font.lfHeight;
  };
  EXPECT_EQ(sizeOf(window.control("数字7")), "48x32");
  EXPECT_EQ(fontHeight(window.control("数字7")), -19);  // its character height, 19 pixels
  EXPECT_EQ(icon(ICON_BIG), "32x32x32");
  EXPECT_EQ(icon(ICON_SMALL), "16x16x32");

  // Moved to a monitor at 150 %: the window takes the rectangle the system
  // suggests, and everything in it grows by half.
  RECT suggested{10, 20, 10 + 414, 20 + 485};
  SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(sizeOf(w), "414x485");
  EXPECT_EQ(sizeOf(window.control("数字7")), "72x48");
  EXPECT_EQ(sizeOf(window.control("编辑框1")), "393x45");
  EXPECT_EQ(fontHeight(window.control("数字7")), -29);  // 28.5, rounded
  EXPECT_EQ(icon(ICON_BIG), "48x48x32");
  EXPECT_EQ(icon(ICON_SMALL), "24x24x32");
}

}  // namespace
}  // namespace vantrel::win32

namespace vantrel::win32 {
namespace {

// Which keys the program's own menus, message boxes and voice window take,
// by the filter code of the loop that shows the key.
TEST(OwnWindowKeys, MenusAndBoxesTakeReturnTheVoiceWindowEveryPolledKey) {
  struct Case {
    int code;
    UINT message;
    WPARAM key;
    bool taken;
  };
  const Case cases[] = {
      {MSGF_MENU, WM_KEYDOWN, VK_RETURN, true},
      {MSGF_DIALOGBOX, WM_KEYDOWN, VK_RETURN, true},
      {MSGF_DIALOGBOX, WM_KEYUP, VK_RETURN, false},
      {MSGF_DIALOGBOX, WM_KEYDOWN, VK_NUMPAD5, false},  // digits act while a box shows
      {MSGF_MENU, WM_KEYDOWN, VK_ADD, false},
      {MSGF_DIALOGBOX, WM_KEYDOWN, VK_BACK, false},
      {kVoiceWindowMessages, WM_KEYDOWN, VK_NUMPAD5, true},
      {kVoiceWindowMessages, WM_KEYDOWN, VK_BACK, true},
      {kVoiceWindowMessages, WM_KEYDOWN, VK_RETURN, true},
      {kVoiceWindowMessages, WM_KEYDOWN, 'A', false},  // not polled
      {MSGF_SCROLLBAR, WM_KEYDOWN, VK_RETURN, false},
  };
  for (const Case& c : cases) {
    MSG msg{};
    msg.message = c.message;
    msg.wParam = c.key;
    EXPECT_EQ(OwnWindowKeys::takes(c.code, msg), c.taken)
        << "code " << c.code << ", message " << c.message << ", key " << c.key;
  }
}

}  // namespace
}  // namespace vantrel::win32
